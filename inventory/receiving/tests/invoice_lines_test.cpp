// The invoice-line form and its product selection list driven through their controls: the look,
// the defaults a product and its line give, cost, margin and price derived from one another, a
// quantity of 0, the delete, Ctrl+', the lookup of an unknown code, the product form from the
// list, and the calculator.

#include "calculator/calculator.h"
#include "calculator/calculator_engine.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/inventar.h"
#include "data/proveedo.h"
#include "form_fixture.h"
#include "framework/requests.h"
#include "inventory/products/products.h"
#include "inventory/receiving/invoice_lines.h"
#include "product_fixture.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "ui/keys.h"
#include "ui/list_control.h"
#include "ui/testing/ui_testing.h"

#include <QLineEdit>
#include <QTest>

using namespace orv;
using namespace orv::inventory;
using namespace orv::inventory::actrengfacControls;
using namespace orv::form::test;
using orv::data::FFD;
using orv::inventory::test::Product;
namespace testing = orv::ui::testing;

namespace {

const QString lineForm = QStringLiteral("actrengfac");
const QString selection = QStringLiteral("SeleccInvFac");
const QString invoiceNumber = QStringLiteral("F-100");
const QString supplierCode = QStringLiteral("P1");
// 40 characters: the line keeps the first 30.
const QString supplierName = QStringLiteral("DISTRIBUIDORA EL LLANO DE MARACAY C.A. X");
// The invoice's date as a day number. A saved line has to carry it, because Item compares the date
// too.
constexpr int invoiceDate = 82000;

// A taxed product on a line with a margin of 25, an exempt one on a line without margin.
const Product taxed{.codigo = "A1", .descripcion = "AZUCAR REFINADA", .linea = "VIVERES"};
const Product exempt{.codigo = "B2", .descripcion = "CAFE MOLIDO", .linea = "CAFE"};
// Another supplier's product: its form reads that supplier when it is confirmed.
const Product other{.codigo = "C3",
                    .descripcion = "HARINA PAN",
                    .linea = "VIVERES",
                    .proveedor = "P2",
                    .existencia = 4,
                    .pvp = "9.50"};

// A line as plain values, in the order that lineInBuffer() fills by position, so a member added or
// moved here must be matched there. Amounts are texts: "100.00" and "100" count as different.
struct Item {
    QString codigo;
    QString descripcion;
    int cantidad = 0;
    QString totcto;
    QString cto;
    QString margen;
    QString pvp;
    QString igv;
    QString proveedor;
    QString pronombre;
    QString numero = invoiceNumber;
    int fecha = invoiceDate;
    friend bool operator==(const Item&, const Item&) = default;
};

// Throws, because QVERIFY would return only from the helper that calls it and let the test run on,
// and it cannot be used in a helper that returns a value.
void check(store::ErrorCode code) {
    if (code != store::ErrorCode::None)
        throw std::runtime_error("store error " + std::to_string(int(code)));
}

// Needs the product on file: the record is read by its code first, so that writing it back changes
// the tax rate and keeps the other fields.
void setTax(const QString& code, const char* rate) {
    check(store::open(data::inventarFile));
    store::clear(data::inventarFile);
    data::INV.CODIGO = code;
    check(store::get(data::InventarRecord::CODKEY));
    data::INV.IGV = Decimal::fromString(QString::fromLatin1(rate));
    check(store::put(data::inventarFile));
    store::close(data::inventarFile);
}

// Fills the buffer only; the caller decides whether to add the record or read the stored one.
// Clearing first keeps values of a previous line out of fields not set here.
void putLine(const Item& line) {
    store::clear(data::facitemsFile);
    FFD.NUMERO = line.numero;
    FFD.FECHA = line.fecha;
    FFD.CODIGO = line.codigo;
    FFD.DESCRIPCION = line.descripcion;
    FFD.CANTIDAD = static_cast<std::int16_t>(line.cantidad);
    FFD.TOTCTO = Decimal::fromString(line.totcto);
    FFD.CTO = Decimal::fromString(line.cto);
    FFD.MARGEN = Decimal::fromString(line.margen);
    FFD.PVP = Decimal::fromString(line.pvp);
    FFD.IGV = Decimal::fromString(line.igv);
    FFD.PROVEEDOR = line.proveedor;
    FFD.PRONOMBRE = line.pronombre;
}

// Listed in the order of Item's members. The amounts come out as text with the decimals of their
// fields, which is why the expected values are written as "100.00".
Item lineInBuffer() {
    return {FFD.CODIGO.text(),          FFD.DESCRIPCION.text(),   FFD.CANTIDAD,
            FFD.TOTCTO.value().toString(), FFD.CTO.value().toString(), FFD.MARGEN.value().toString(),
            FFD.PVP.value().toString(),    FFD.IGV.value().toString(), FFD.PROVEEDOR.text(),
            FFD.PRONOMBRE.text(),          FFD.NUMERO.text(),         FFD.FECHA};
}

// Creates the file even when there are no lines. init() makes an empty one, and a test that needs
// lines calls this again before it opens the form.
void createItems(const std::vector<Item>& lines) {
    check(store::create(data::facitemsFile));
    check(store::open(data::facitemsFile));
    for (const Item& line : lines) {
        putLine(line);
        check(store::add(data::facitemsFile));
    }
    store::close(data::facitemsFile);
}

// Reads the file itself, not the form, in NUMKEY order, so expected lists must be written in that
// order. The loop ends at the first read that gives no record.
std::vector<Item> storedLines() {
    std::vector<Item> lines;
    check(store::open(data::facitemsFile));
    store::setToStart(data::FacitemsRecord::NUMKEY);
    while (store::next(data::facitemsFile) == store::ErrorCode::None)
        lines.push_back(lineInBuffer());
    store::close(data::facitemsFile);
    return lines;
}

// The receiving form as the line list calls the form: the invoice and its supplier in their
// buffers, a new line cleared and numbered, an existing one read again under a change watch.
struct LineCall {
    // The caller's requests and results. The procedure writes through a pointer to it, so it has
    // to outlive the task; the tests keep it as a local and wait for the task to end.
    std::int32_t request = RequestInsert;
    std::optional<Item> existing;
    // Not a response yet: -1 stays until the form has returned.
    std::int32_t response = -1;
    QString supplierAfter; // PRO:NOMBRE when the form returned
};

Proc callLineForm(LineCall* call) {
    co_await storage::useFile(data::facitemsFile);
    // The form takes invoice number, date and supplier from these buffers, so they are filled
    // before it starts. The supplier's name is set here by hand, not read from the file.
    data::FAC.NUMERO = invoiceNumber;
    data::FAC.FECHA = invoiceDate;
    data::FAC.PROVEEDOR = supplierCode;
    data::PRO.CODIGO = supplierCode;
    data::PRO.NOMBRE = supplierName;
    store::clear(data::facitemsFile);
    FFD.NUMERO = invoiceNumber;
    if (call->existing) {
        putLine(*call->existing);
        // The watch is set before the read it is meant for; the order must stay as it is.
        store::watch(data::facitemsFile);
        store::get(data::FacitemsRecord::NUMKEY);
    }
    SharedRequest = call->request;
    co_await actrengfac();
    call->response = SharedResponse;
    // Read straight after the form returns, to show whether a lookup inside it left another
    // supplier in the buffer.
    call->supplierAfter = data::PRO.NOMBRE.text();
    storage::releaseFile(data::facitemsFile);
}

TaskId openLineForm(LineCall& call) {
    return startProcedure(QStringLiteral("Caller"), [&call] { return callLineForm(&call); });
}

// Types into the real line edit key by key. Selecting the old text first makes the typing replace
// it; without that "5" typed over "0" would be added to it.
void type(const QString& procedure, int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
}

// Leaves the entry that has the focus for the next one, so that it is accepted.
void leave() {
    // The key goes to whatever has the focus, so this must follow type() directly.
    testing::keyClickFocused(Qt::Key_Tab);
}

// Types into the entry, leaves it and waits until the form has taken it (its redisplay would
// otherwise overwrite what is typed next).
void enter(int control, const QString& value) {
    type(lineForm, control, value);
    leave();
    ui::Window* window = ui::findWindow(lineForm);
    QVERIFY(window);
    QVERIFY(testing::waitForEventsHandled(*window));
}

// The entry's amount as text, for comparison with literals such as "143.00".
QString value(int control) {
    return testing::control(lineForm, control).decimal().toString();
}

QString text(const QString& procedure, int control) {
    return testing::control(procedure, control).text().trimmed();
}

// The cells of one column for the rows the list holds at that moment. Rows count from 1. As the
// list may fill after its window appears, the tests compare this with QTRY_COMPARE.
QStringList column(const QString& procedure, int list, int number) {
    const ui::ListControl& shown = testing::control(procedure, list).window().list(list);
    QStringList cells;
    for (int row = 1; row <= shown.rowCount(); ++row)
        cells.append(shown.cell(row, number).trimmed());
    return cells;
}

const Item taxedLine{.codigo = "A1",
                     .descripcion = "AZUCAR REFINADA",
                     .cantidad = 1,
                     .totcto = "100.00",
                     .cto = "100.00",
                     .margen = "30.07",
                     .pvp = "143.00",
                     .igv = "12.00",
                     .proveedor = "P1",
                     .pronombre = supplierName.left(30)};

} // namespace

// Lets an Item travel as a column of test data, as "saved" does below.
Q_DECLARE_METATYPE(Item)

class InvoiceLinesTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once for the whole run; a test arms a failure when it needs one.
    void initTestCase() { store::testing::installFaultInjection(); }
    // Builds fresh files for each test and data row. The tax rate is set after the products exist,
    // because setTax() reads the record it changes.
    void init() {
        environment = std::make_unique<FormEnvironment>();
        test::createProducts({taxed, exempt, other});
        setTax(taxed.codigo, "12.00");
        createLines({{.linea = "VIVERES", .descripcion = "Viveres", .margen = "25.00"},
                     {.linea = "CAFE", .descripcion = "Cafe", .margen = "0.00"}});
        createItems({});
        // Only P2 is on file. The name of the invoice's supplier P1 can therefore come only from
        // the buffer filled by callLineForm(), and a form that lost it could not read it back.
        createSuppliers({{.codigo = "P2", .nombre = "OTRO PROVEEDOR"}});
    }
    // Clears the faults first, so that a failure armed but never reached cannot hit the next test.
    void cleanup() {
        store::testing::clearFaults();
        environment.reset();
    }

    void looksAsDesigned() {
        LineCall call;
        const TaskId task = openLineForm(call);
        ui::Window* window = testing::waitForWindow(lineForm);
        QVERIFY(window);
        QCOMPARE(window->caption(), QStringLiteral("Actualizar Renglón Factura de Compra"));
        QCOMPARE(text(lineForm, ActionText), QStringLiteral("Incorporar Renglón"));
        for (int highlighted : {Cantidad, Margen, OkButton}) {
            QCOMPARE(testing::control(lineForm, highlighted).background(), QColor(255, 128, 64));
            QCOMPARE(testing::control(lineForm, highlighted).textColour(), QColor(Qt::black));
        }
        QCOMPARE(testing::control(lineForm, actrengfacControls::CalculatorButton).text(), QStringLiteral("Ca&lculadora"));
        // The first choice is the exempt one, as the product rows below show: 1 with a tax of
        // 0.00, 2 with a tax of 12.00.
        QCOMPARE(testing::control(lineForm, StatusFiscal).choice(), 1);
        QVERIFY(testing::control(lineForm, Producto).hasFocus());
        // Taken while the form is untouched, with the new line's starting values.
        snapshot(lineForm, "actrengfac");
        testing::click(lineForm, CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCancelled);
        // Cancelling a new line must leave no record behind.
        QVERIFY(storedLines().empty());
    }

    // The product gives the description, the tax rate and the status; the receiving form's
    // supplier its code and name; the product line the margin, unless the line has one.
    void productGivesTheDefaults_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("margin"); // on the line before the product is typed
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("defaultMargin");
        QTest::addColumn<int>("status");
        // A1 belongs to VIVERES, whose margin is 25.00, and its tax rate was set to 12.00 in
        // init(), hence status 2.
        QTest::newRow("taxed, line margin") << "A1" << "0.00" << "AZUCAR REFINADA" << "25.00" << 2;
        QTest::newRow("margin already set is kept") << "A1" << "10.00" << "AZUCAR REFINADA" << "10.00" << 2;
        // CAFE has a margin of 0.00, so the line's margin stays 0.00; without a tax rate the
        // status is 1.
        QTest::newRow("exempt, line without margin") << "B2" << "0.00" << "CAFE MOLIDO" << "0.00" << 1;
        QTest::newRow("typed in lower case") << "b2" << "0.00" << "CAFE MOLIDO" << "0.00" << 1;
    }
    void productGivesTheDefaults() {
        QFETCH(QString, code);
        QFETCH(QString, margin);
        QFETCH(QString, description);
        QFETCH(QString, defaultMargin);
        QFETCH(int, status);
        // The line starts with C3, a product that no row types, so description and code have to
        // change for the test to pass. Its supplier fields are left empty to show that the form
        // fills them.
        Item existing{.codigo = "C3", .descripcion = "HARINA PAN", .cantidad = 2, .margen = margin};
        createItems({existing});
        LineCall call{.request = RequestChange, .existing = existing};
        const TaskId task = openLineForm(call);
        QVERIFY(testing::waitForWindow(lineForm));
        QCOMPARE(text(lineForm, ActionText), QStringLiteral("Modificar Renglón"));
        type(lineForm, Producto, code);
        leave();
        // Waits for the lookup that follows leaving the entry; the checks after it rely on the
        // lookup being finished.
        QTRY_COMPARE(text(lineForm, Descripcion), description);
        QCOMPARE(text(lineForm, Producto), code.toUpper());
        QCOMPARE(value(Margen), defaultMargin);
        QCOMPARE(testing::control(lineForm, StatusFiscal).choice(), status);
        testing::click(lineForm, OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        const std::vector<Item> lines = storedLines();
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].codigo, code.toUpper());
        // The rate saved follows the status: 2 keeps the product's 12.00, 1 saves 0.00.
        QCOMPARE(lines[0].igv, status == 2 ? QStringLiteral("12.00") : QStringLiteral("0.00"));
        QCOMPARE(lines[0].proveedor, supplierCode);
        QCOMPARE(lines[0].pronombre, supplierName.left(30));
    }

    // Each entry typed and left in turn, then OK: what the form shows on the way and what it saves.
    void costMarginAndPriceFollowEachOther_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("totalCost");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shownFinal"); // before OK
        QTest::addColumn<Item>("saved");
        // The price of 143.00 plus 12 percent tax gives the final 160.16; taxedLine explains the
        // price and the margin.
        QTest::newRow("cost 100 margin 30") << "A1" << "1" << "100" << "30" << "" << "160.16" << taxedLine;
        // Without a cost it is worked back from the price: 150 × (1 - 0.20) = 120.00 a unit, times
        // 10 = 1200.00. B2 is exempt, so the final price equals the price.
        QTest::newRow("price 150 margin 20 quantity 10, no cost")
            << "B2" << "10" << "" << "20" << "150" << "150.00"
            << Item{.codigo = "B2", .descripcion = "CAFE MOLIDO", .cantidad = 10, .totcto = "1200.00",
                    .cto = "120.00", .margen = "20.00", .pvp = "150.00", .igv = "0.00", .proveedor = "P1",
                    .pronombre = supplierName.left(30)};
        // The typed price with cents gives its margin; OK applies the price rule to the cost and that
        // margin: the whole number next to it (80 / (1 - 0.2012) = 100.15 → 100, margin 20.00).
        QTest::newRow("typed price with cents")
            << "B2" << "4" << "320" << "" << "100.15" << "100.15"
            << Item{.codigo = "B2", .descripcion = "CAFE MOLIDO", .cantidad = 4, .totcto = "320.00",
                    .cto = "80.00", .margen = "20.00", .pvp = "100.00", .igv = "0.00", .proveedor = "P1",
                    .pronombre = supplierName.left(30)};
    }
    // Product and quantity go in first, since the cost per unit depends on the quantity. Then
    // cost, margin and price follow in that order, and the order decides which value is derived
    // from which.
    void costMarginAndPriceFollowEachOther() {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, totalCost);
        QFETCH(QString, margin);
        QFETCH(QString, price);
        QFETCH(QString, shownFinal);
        QFETCH(Item, saved);
        LineCall call;
        const TaskId task = openLineForm(call);
        QVERIFY(testing::waitForWindow(lineForm));
        enter(Producto, code);
        enter(Cantidad, quantity);
        for (const auto& [control, typed] :
             {std::pair{TotalCost, totalCost}, std::pair{Margen, margin}, std::pair{Pvp, price}}) {
            // An empty column means the entry is not visited at all, so its value has to come from
            // the others.
            if (!typed.isEmpty())
                enter(control, typed);
        }
        // Checked before OK because confirming can still change the price, as the row with cents
        // shows: 100.15 on the form, 100.00 saved.
        QTRY_COMPARE(value(FinalPrice), shownFinal);
        testing::click(lineForm, OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.response, ResponseCompleted);
        // Compares the whole line, including the supplier, invoice number and date that the form
        // takes from the receiving form's buffers.
        QCOMPARE(storedLines(), std::vector<Item>{saved});
    }

    // A quantity of 0, and a margin of 100 or more beside a total cost (no price gives it), beep and
    // stop the OK pass on their field; nothing is saved until the value is corrected.
    void refusedEntryStopsTheConfirmation_data() {
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<int>("corrected");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<QString>("price");
        // After the correction the rows agree: a total of 50 for 5 units is 10.00 each, and 10 /
        // (1 - 0.20) = 12.50, which becomes the whole price 13.00.
        QTest::newRow("quantity 0") << Cantidad << "0" << "20" << Cantidad << "5" << "13.00";
        QTest::newRow("margin 100") << Margen << "5" << "100" << Margen << "20" << "13.00";
        QTest::newRow("margin above 100") << Margen << "5" << "150" << Margen << "20" << "13.00";
    }
    void refusedEntryStopsTheConfirmation() {
        QFETCH(int, refused);
        QFETCH(QString, quantity);
        QFETCH(QString, margin);
        QFETCH(int, corrected);
        QFETCH(QString, correction);
        QFETCH(QString, price);
        LineCall call;
        const TaskId task = openLineForm(call);
        ui::Window* window = testing::waitForWindow(lineForm);
        QVERIFY(window);
        enter(Producto, "B2");
        enter(Cantidad, quantity);
        enter(TotalCost, "50");
        enter(Margen, margin);
        testing::click(lineForm, OkButton);
        // The focus shows which field stopped the confirmation.
        QTRY_VERIFY(testing::control(lineForm, refused).hasFocus());
        // Lets the window finish its pending events first; otherwise the next two checks could
        // pass simply because a save had not happened yet.
        QVERIFY(testing::waitForEventsHandled(*window));
        QVERIFY(storedLines().empty());
        QVERIFY(ui::findWindow(lineForm));
        // The other entries keep what was typed, so correcting this one field is enough for OK to
        // go through.
        enter(corrected, correction);
        testing::click(lineForm, OkButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(storedLines().size(), std::size_t(1));
        QCOMPARE(storedLines()[0].cto, QStringLiteral("10.00"));
        QCOMPARE(storedLines()[0].pvp, price);
    }

    // A delete asks nothing; a refused one says so (17), offers to try again (18), and Yes does.
    void deleteAsksNothing_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("deleted at once") << false;
        QTest::newRow("refused, then tried again") << true;
    }
    void deleteAsksNothing() {
        QFETCH(bool, refused);
        // A line of another invoice, there to show that the delete removes only the line it was
        // called for.
        const Item kept{.codigo = "B2",
                        .descripcion = "CAFE MOLIDO",
                        .cantidad = 1,
                        .totcto = "5.00",
                        .cto = "5.00",
                        .margen = "0.00",
                        .pvp = "7.00",
                        .igv = "0.00",
                        .proveedor = "P1",
                        .pronombre = "OTRO",
                        .numero = "F-200"};
        createItems({taxedLine, kept});
        // Armed after createItems(), whose own writes would otherwise use up the failure. It is
        // set for one write, so the second attempt succeeds.
        if (refused)
            store::testing::failNext(store::testing::Fault::Write, 1, {store::ErrorCode::FileSystemError, 13, "disk full"});
        LineCall call{.request = RequestDelete, .existing = taxedLine};
        const TaskId task = openLineForm(call);
        if (refused) {
            // The messages come one after the other: the first is acknowledged before the second
            // asks whether to try again.
            QVERIFY(!answerMessage(QStringLiteral("Delete Operation Error"), ui::ButtonOk).isEmpty());
            QCOMPARE(answerMessage(QStringLiteral("Record Update Error"), ui::ButtonYes),
                     QStringLiteral("An error was experienced deleting this record.  Do you want to try to save "
                                    "again?"));
        }
        QVERIFY(waitForTaskEnd(task));
        // Deleting after a failed first attempt still ends as completed, the same as a delete that
        // works at once.
        QCOMPARE(call.response, ResponseCompleted);
        QVERIFY(!ui::findWindow(lineForm));
        QCOMPARE(storedLines(), std::vector<Item>{kept});
    }

    // Ctrl+' recalls product, quantity, total cost, margin and price of the last confirmed line.
    void dittoRecallsTheLastLine() {
        // The first call only serves to confirm a line, from which the second call then recalls.
        LineCall first;
        TaskId task = openLineForm(first);
        QVERIFY(testing::waitForWindow(lineForm));
        enter(Producto, "A1");
        enter(Cantidad, "1");
        enter(TotalCost, "100");
        enter(Margen, "30");
        testing::click(lineForm, OkButton);
        QVERIFY(waitForTaskEnd(task));
        LineCall second;
        task = openLineForm(second);
        QVERIFY(testing::waitForWindow(lineForm));
        // Each entry recalls its own field, so the key is pressed on every one of the five.
        for (int control : {Producto, Cantidad, TotalCost, Margen, Pvp}) {
            testing::control(lineForm, control).focus();
            testing::keyClick(lineForm, control, Qt::Key_Apostrophe, Qt::ControlModifier);
        }
        QTRY_COMPARE(text(lineForm, Producto), QStringLiteral("A1"));
        QCOMPARE(value(Cantidad), QStringLiteral("1"));
        QCOMPARE(value(TotalCost), QStringLiteral("100.00"));
        // 30.07, not the 30 typed: the recall gives the line as it was confirmed, after the margin
        // was derived again from the whole price.
        QCOMPARE(value(Margen), QStringLiteral("30.07"));
        QCOMPARE(value(Pvp), QStringLiteral("143.00"));
        testing::click(lineForm, OkButton);
        QVERIFY(waitForTaskEnd(task));
        // The same product may stand twice on one invoice, so the second line is added beside the
        // first.
        QCOMPARE(storedLines(), (std::vector<Item>{taxedLine, taxedLine}));
    }

    // An unknown code opens the selection list at the first description not below it; the product
    // chosen there is taken, and the receiving form's supplier is still in its buffer.
    void unknownCodeOpensTheList() {
        LineCall call;
        const TaskId task = openLineForm(call);
        QVERIFY(testing::waitForWindow(lineForm));
        // No product has the code CAF, so the typed text is used as a place in the descriptions.
        type(lineForm, Producto, "CAF");
        leave();
        ui::Window* list = testing::waitForWindow(selection);
        QVERIFY(list);
        QCOMPARE(list->caption(), QStringLiteral("Seleccionar Producto"));
        QTRY_COMPARE(column(selection, seleccInvFac::List, 1),
                     (QStringList{"AZUCAR REFINADA", "CAFE MOLIDO", "HARINA PAN"}));
        // In order of description AZUCAR REFINADA comes before "CAF" and CAFE MOLIDO is the first
        // that does not, so row 2 is highlighted.
        QCOMPARE(testing::control(selection, seleccInvFac::List).choice(), 2);
        // The second column is the stock; only C3 was created with some, 4 units.
        QCOMPARE(column(selection, seleccInvFac::List, 2), (QStringList{"0", "0", "4"}));
        snapshot(selection, "SeleccInvFac");
        // Moves off the highlighted row, so the product taken can only be the one chosen, not the
        // one the list opened on.
        testing::keyClick(selection, seleccInvFac::List, Qt::Key_Down);
        testing::click(selection, seleccInvFac::SelectButton);
        QVERIFY(testing::waitForWindowClosed(selection));
        QTRY_COMPARE(text(lineForm, Descripcion), QStringLiteral("HARINA PAN"));
        QCOMPARE(text(lineForm, Producto), QStringLiteral("C3"));
        // The margin of VIVERES, the product line of C3: a product chosen from the list gives the
        // same defaults as a typed code.
        QCOMPARE(value(Margen), QStringLiteral("25.00"));
        testing::click(lineForm, CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(call.supplierAfter, supplierName);
    }

    // The product form confirmed from the list reads the product's own supplier; the line still
    // takes the receiving form's, and that one is back in its buffer afterwards.
    void productFormKeepsTheInvoiceSupplier() {
        LineCall call;
        const TaskId task = openLineForm(call);
        QVERIFY(testing::waitForWindow(lineForm));
        type(lineForm, Producto, "HAR");
        leave();
        QVERIFY(testing::waitForWindow(selection));
        // "HAR" leads to HARINA PAN in row 3, whose supplier is P2 and not the invoice's P1.
        QTRY_COMPARE(testing::control(selection, seleccInvFac::List).choice(), 3);
        testing::click(selection, seleccInvFac::ChangeButton);
        QVERIFY(testing::waitForWindow(QStringLiteral("Updateinventar")));
        // Confirming reads P2 into the supplier buffer, the one that holds P1 for the receiving
        // form.
        testing::click(QStringLiteral("Updateinventar"), updateinventar::OkButton);
        QVERIFY(testing::waitForWindowClosed(QStringLiteral("Updateinventar")));
        testing::click(selection, seleccInvFac::SelectButton);
        QVERIFY(testing::waitForWindowClosed(selection));
        QTRY_COMPARE(text(lineForm, Descripcion), QStringLiteral("HARINA PAN"));
        enter(Cantidad, "1");
        testing::click(lineForm, OkButton);
        QVERIFY(waitForTaskEnd(task));
        // Were P1 not put back, this would be "OTRO PROVEEDOR", the name on file for P2.
        QCOMPARE(call.supplierAfter, supplierName);
        const std::vector<Item> lines = storedLines();
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].proveedor, supplierCode);
        QCOMPARE(lines[0].pronombre, supplierName.left(30));
    }

    // Leaving the list without a choice copies nothing and puts the focus back on the product; OK
    // cannot save a code that names no product.
    void listLeftWithoutAChoice() {
        LineCall call;
        const TaskId task = openLineForm(call);
        QVERIFY(testing::waitForWindow(lineForm));
        // ZZ is neither a code nor the start of a description in the test data.
        type(lineForm, Producto, "ZZ");
        leave();
        QVERIFY(testing::waitForWindow(selection));
        testing::click(selection, seleccInvFac::CloseButton);
        QVERIFY(testing::waitForWindowClosed(selection));
        // Waits for the focus, which comes back only after the list's window has closed and the
        // form goes on.
        QTRY_VERIFY(testing::control(lineForm, Producto).hasFocus());
        QCOMPARE(text(lineForm, Descripcion), QString());
        // OK checks the product again, so the unknown code opens the list a second time in place
        // of a save.
        testing::click(lineForm, OkButton);
        QVERIFY(testing::waitForWindow(selection));
        testing::click(selection, seleccInvFac::CloseButton);
        QVERIFY(testing::waitForWindowClosed(selection));
        testing::click(lineForm, CancelButton);
        QVERIFY(waitForTaskEnd(task));
        QVERIFY(storedLines().empty());
    }

    // "&Incorporar" and "&Modificar" of the list open the product form for a new product and for
    // the highlighted one; there is no delete.
    void listOpensTheProductForm_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        // A new product has no description yet, so the caption ends in "(New)"; a change shows the
        // description of the highlighted row.
        QTest::newRow("insert") << int(seleccInvFac::InsertButton) << "Incorporar Producto  (New)";
        QTest::newRow("change") << int(seleccInvFac::ChangeButton) << "Modificar Datos de Producto  (CAFE MOLIDO)";
    }
    void listOpensTheProductForm() {
        QFETCH(int, button);
        QFETCH(QString, caption);
        LineCall call;
        const TaskId task = openLineForm(call);
        QVERIFY(testing::waitForWindow(lineForm));
        type(lineForm, Producto, "CAF");
        leave();
        QVERIFY(testing::waitForWindow(selection));
        // Waits until CAFE MOLIDO is highlighted, as the change button works on the highlighted
        // row and the expected caption names it.
        QTRY_COMPARE(testing::control(selection, seleccInvFac::List).choice(), 2);
        QCOMPARE(testing::control(selection, seleccInvFac::SelectButton).tip(),
                 QStringLiteral("Selecciona el Producto de la Lista"));
        testing::click(selection, button);
        ui::Window* product = testing::waitForWindow(QStringLiteral("Updateinventar"));
        QVERIFY(product);
        QCOMPARE(product->caption(), caption);
        testing::click(QStringLiteral("Updateinventar"), updateinventar::CancelButton);
        QVERIFY(testing::waitForWindowClosed(QStringLiteral("Updateinventar")));
        // The Delete key must do nothing here. The events are let through first, so that a product
        // form or a question would have had time to appear.
        testing::keyClick(selection, seleccInvFac::List, Qt::Key_Delete);
        ui::Window* list = ui::findWindow(selection);
        QVERIFY(list);
        QVERIFY(testing::waitForEventsHandled(*list));
        QVERIFY(!ui::findWindow(QStringLiteral("Updateinventar")));
        // No waiting time: the events are already handled, so a message would be open by now.
        QVERIFY(!testing::waitForMessage({}, 0));
        testing::click(selection, seleccInvFac::CloseButton);
        QVERIFY(testing::waitForWindowClosed(selection));
        testing::click(lineForm, CancelButton);
        QVERIFY(waitForTaskEnd(task));
    }

    // The calculator opens on the price, by its button or a double click on the price, and its
    // result becomes the price.
    void calculatorSetsThePrice_data() {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("button") << false;
        QTest::newRow("double click on the price") << true;
    }
    void calculatorSetsThePrice() {
        QFETCH(bool, doubleClick);
        LineCall call;
        const TaskId task = openLineForm(call);
        QVERIFY(testing::waitForWindow(lineForm));
        enter(Producto, "A1");
        enter(Cantidad, "1");
        enter(TotalCost, "100");
        enter(Margen, "30");
        // The calculator starts from the price, so the price has to be derived before it is
        // opened.
        QTRY_COMPARE(value(Pvp), QStringLiteral("143.00"));
        if (doubleClick)
            testing::doubleClick(lineForm, Pvp);
        else
            testing::click(lineForm, actrengfacControls::CalculatorButton);
        ui::Window* calculator = testing::waitForWindow(QStringLiteral("Calculator"));
        QVERIFY(calculator);
        QCOMPARE(calculator->caption(), QStringLiteral("Calculadora"));
        // The calculator shows 143.00 without its empty decimals.
        QTRY_COMPARE(calculator->control(CalcDisplay).text().trimmed(), QStringLiteral("143"));
        // The digit buttons are numbered on from CalcDigit0. Pressing 7 adds to the number carried
        // over, not to an empty display, so 143 becomes 1437.
        testing::click(QStringLiteral("Calculator"), CalcDigit0 + 7);
        testing::click(QStringLiteral("Calculator"), CalcSelect);
        QVERIFY(testing::waitForWindowClosed(QStringLiteral("Calculator")));
        QTRY_COMPARE(value(Pvp), QStringLiteral("1437.00"));
        // The result is treated like a typed price and the tax follows it: 1437.00 × 1.12 =
        // 1609.44.
        QCOMPARE(value(FinalPrice), QStringLiteral("1609.44"));
        testing::click(lineForm, CancelButton);
        QVERIFY(waitForTaskEnd(task));
    }

private:
    // Made by init() and released by cleanup(), so that each test starts from its own files.
    std::unique_ptr<FormEnvironment> environment;
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(InvoiceLinesTest)
#include "invoice_lines_test.moc"
