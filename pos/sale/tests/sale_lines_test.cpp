// The sale line form and its product list, called as a sale calls them: a header of `venta` with
// its lines of `detven` in a child list whose update procedure is RenglonesVta.

#include "data/compania.h"
#include "data/detven.h"
#include "data/venta.h"
#include "framework/form/record_form.h"
#include "framework/requests.h"
#include "pos/sale/sale_lines.h"
#include "product_fixture.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"

#include <QLineEdit>
#include <QTest>

#include <sqlite3.h>

using namespace orv;
using namespace orv::form;
using namespace orv::form::test;
using namespace orv::pos;
using data::DetvenRecord;
using data::DVT;
using data::VentaRecord;
using data::VTA;
using inventory::test::createProducts;
namespace testing = orv::ui::testing;
namespace line = orv::pos::renglonesvta;
namespace selection = orv::pos::seleccionainvvta;

namespace {

// Sells products through the real windows and compares what ends up in the detven file. A Sale
// object creates products, header and lines, then starts a task that loads the header and runs a
// small sale form; its buttons open the line form, and a code that is no product's opens the
// product list from there. The tests type and click in these windows and read the result back with
// storedLines. The environment has to exist before the Sale and outlive it, which the order of the
// two declarations in each test ensures.
const QString sale = QStringLiteral("PruebaCaja");
const QString lineForm = QStringLiteral("RenglonesVta");
const QString productList = QStringLiteral("SeleccionaInvVta");
// These numbers join the layout in saleWindow to the roles given in saleForm, and the tests click
// by them, so a change has to reach all three.
constexpr int Lines = 12, InsertLine = 19, ChangeLine = 20, DeleteLine = 21, SaleOk = 22, SaleCancel = 23;
constexpr std::int32_t Operation = 7;
constexpr std::int32_t WorkingDate = 81000;

// Buttons stand at y 110, below the list that ends at 104. Each is 50 wide, so the first three, at
// 4, 58 and 112, leave gaps of 4.
ui::ControlLayout button(int number, int x, const char* text) {
    return {.number = number, .kind = ui::ControlKind::Button, .at = {x, 110, 50, 14}, .text = text};
}

// The sale's window as far as its lines go: the list with the sale's columns and its buttons.
ui::WindowLayout saleWindow() {
    // The list format has five columns, in the order of the five fields under columns in saleForm;
    // a column added to one needs its counterpart in the other. The widths 115 + 23 + 45 + 39 + 60
    // make 282 of the list's 292.
    return {.caption = "Venta en Caja Registradora",
            .size = {300, 130},
            .controls = {
                {.number = Lines,
                 .kind = ui::ControlKind::List,
                 .at = {4, 4, 292, 100},
                 .format = "115L(2)|M~Descripción~@s40@23R(2)|M~Cant~@n-5@45R(2)|M~PVP~@n-12.2@"
                           "39R(2)|M~Descto.~@n-10.2@60R(2)|M~Neto~@n-12.2@"},
                button(InsertLine, 4, "&Incorporar"),
                button(ChangeLine, 58, "&Modificar"),
                button(DeleteLine, 112, "&Eliminar"),
                button(SaleOk, 190, "&Procesar"),
                button(SaleCancel, 244, "&Cancelar"),
            }};
}

// The settings are built at the first call and live until the program ends, so the reference stays
// valid while the form's coroutine is suspended. The child list is limited to lines whose
// OPERACION equals that of the header, and the same field is carried into new lines, which keeps
// them within that range.
const FormSettings& saleForm() {
    static const FormSettings settings{
        .procedure = sale,
        .window = saleWindow(),
        .files = {&data::detvenFile, &data::ventaFile},
        .file = &data::ventaFile,
        .firstButton = InsertLine,
        .okButton = SaleOk,
        .cancelButton = SaleCancel,
        .child = browse::BrowseSettings{
            .number = 6,
            .list = Lines,
            .file = &data::detvenFile,
            .orders = {{.key = &DetvenRecord::OPERKEY,
                        .field = &DetvenRecord::OPERACION,
                        .range = browse::Range{.field = &DetvenRecord::OPERACION,
                                               .value = browse::fieldSource(&VentaRecord::OPERACION)}}},
            .columns = {&DetvenRecord::DESCRIPCION, &DetvenRecord::CANTIDAD, &DetvenRecord::PVP,
                        &DetvenRecord::DESCUENTO, &DetvenRecord::NETO},
            .carried = {&DetvenRecord::OPERACION},
            .buttons = {.insert = InsertLine, .change = ChangeLine, .remove = DeleteLine},
            .update = &RenglonesVta}};
    return settings;
}

// One line of detven in a form that can be compared. Amounts are text with two decimals and a
// point, so "2.00" has to be written out in full in the expected values; neto is totitm less
// descuento, as in 33.33 - 3.00 = 30.33. The defaulted comparison lets whole vectors of lines be
// compared at once.
struct StoredLine {
    QString codigo;
    int cantidad = 0;
    QString pvp;
    QString totitm;
    QString descuento;
    QString neto;
    friend bool operator==(const StoredLine&, const StoredLine&) = default;
};

// On a mismatch QCOMPARE records the failure and, by default, returns from the function it stands
// in, here from check; the caller then continues with its next step.
void check(store::ErrorCode code) {
    QCOMPARE(code, store::ErrorCode::None);
}

// The sale (operation 7) and its lines, each line priced 2.00 a unit.
void createSale(const std::vector<StoredLine>& lines) {
    check(store::create(data::ventaFile));
    check(store::open(data::ventaFile));
    store::clear(data::ventaFile);
    VTA.OPERACION = Operation;
    // The header has the same value in both fields, and insertPrimesTheLine expects to find both
    // in a new line.
    VTA.CONSECUTIVO = Operation;
    check(store::add(data::ventaFile));
    store::close(data::ventaFile);
    check(store::create(data::detvenFile));
    check(store::open(data::detvenFile));
    for (const StoredLine& stored : lines) {
        store::clear(data::detvenFile);
        DVT.OPERACION = Operation;
        DVT.CONSECUTIVO = Operation;
        DVT.CODIGO = stored.codigo;
        // The description is the code itself, so a stored line reads "A1" where a line entered
        // through the form reads "ARROZ BLANCO".
        DVT.DESCRIPCION = stored.codigo;
        DVT.CANTIDAD = static_cast<std::int16_t>(stored.cantidad);
        DVT.PVP = Decimal::fromString(stored.pvp);
        DVT.TOTITM = Decimal::fromString(stored.totitm);
        DVT.DESCUENTO = Decimal::fromString(stored.descuento);
        DVT.NETO = Decimal::fromString(stored.neto);
        check(store::add(data::detvenFile));
    }
    store::close(data::detvenFile);
}

// The products every test sells from.
void createShop() {
    // The stocks cover the cases the tests need: some, none, below zero and plenty. The
    // descriptions are in alphabetical order, which the search by description relies on, and 33.33
    // makes percentages come out uneven.
    createProducts({{.codigo = "A1", .descripcion = "ARROZ BLANCO", .existencia = 5, .pvp = "2.00"},
                    {.codigo = "B2", .descripcion = "ARVEJAS", .existencia = 0, .pvp = "3.00"},
                    {.codigo = "C3", .descripcion = "AZUCAR", .existencia = -2, .pvp = "4.00"},
                    {.codigo = "D4", .descripcion = "CAFE", .existencia = 10, .pvp = "33.33"}});
}

// Returns the lines of the whole file in key order, whatever their operation; here they all belong
// to one sale. Reading goes through the DVT buffer.
std::vector<StoredLine> storedLines() {
    store::open(data::detvenFile);
    std::vector<StoredLine> lines;
    store::setToStart(DetvenRecord::OPERKEY);
    // Any result other than None ends the loop, a read error just as the end of the file.
    while (store::next(data::detvenFile) == store::ErrorCode::None)
        lines.push_back({DVT.CODIGO.text(), DVT.CANTIDAD, DVT.PVP.value().rounded(2).toString(),
                         DVT.TOTITM.value().rounded(2).toString(), DVT.DESCUENTO.value().rounded(2).toString(),
                         DVT.NETO.value().rounded(2).toString()});
    store::close(data::detvenFile);
    return lines;
}

// The sale as the cash register holds it: its header in the buffer, the working date in the
// company buffer.
Proc callSale() {
    co_await storage::useFile(data::ventaFile);
    data::COM.FECHA = WorkingDate;
    store::clear(data::ventaFile);
    // The key value has to be in the cleared buffer before get, which finds the header by it;
    // watch is set ahead of that read.
    VTA.OPERACION = Operation;
    store::watch(data::ventaFile);
    store::get(VentaRecord::OPERKEY);
    // runForm gets only the settings, so the request to change an existing header is passed
    // through this shared variable and must be set before the call.
    SharedRequest = RequestChange;
    co_await runForm(saleForm());
    storage::releaseFile(data::ventaFile);
}

// Leading and trailing blanks are dropped, so the comparisons do not depend on how a display
// format pads its value.
QString text(const QString& procedure, int control) {
    return testing::control(procedure, control).text().trimmed();
}

// Types into the entry and completes it with Enter, as the cashier does; what Enter starts (a
// message, another window) is left running.
void typeAndEnter(const QString& procedure, int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    // The focus change is handled completely before the text is selected, so that nothing it
    // causes can come between the selection and the keys.
    QVERIFY(testing::waitForEventsHandled(*ui::findWindow(procedure)));
    edit->selectAll();
    QTest::keyClicks(edit, value);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The same, once the window has handled what Enter caused.
void enter(const QString& procedure, int control, const QString& value) {
    // Meant for entries that Enter completes quietly. Where a message or another window is
    // expected, the tests call typeAndEnter and wait for that window themselves.
    typeAndEnter(procedure, control, value);
    QVERIFY(testing::waitForEventsHandled(*ui::findWindow(procedure)));
}

// A window that is not open counts as not focused, so QTRY_VERIFY can go on asking while messages
// and windows close.
bool focused(const QString& procedure, int control) {
    const ui::Window* window = ui::findWindow(procedure);
    return window && window->focusedControl() == control;
}

// Holds a running sale for the length of a test. The constructor creates the files before it
// starts the task that reads them. The destructor also runs when a failed check leaves the test
// early, so the windows are cancelled and the task is waited for before the environment goes.
class Sale {
public:
    explicit Sale(const std::vector<StoredLine>& lines = {}) {
        createShop();
        createSale(lines);
        task_ = startProcedure("Caja", &callSale);
        saleWindow_ = testing::waitForWindow(sale);
    }
    ~Sale() {
        // The line form was opened from the sale's window, so it is cancelled first and the sale's
        // own Cancel is clicked after it has closed.
        if (ui::findWindow(lineForm))
            testing::click(lineForm, line::CancelButton);
        testing::waitForWindowClosed(lineForm);
        testing::click(sale, SaleCancel);
        waitForTaskEnd(task_);
    }
    bool opened() const { return saleWindow_ != nullptr; }
    // For InsertLine and ChangeLine. DeleteLine opens no line form, so its test clicks the button
    // directly.
    bool openLine(int button) {
        testing::click(sale, button);
        return testing::waitForWindow(lineForm) != nullptr;
    }
    // Code and quantity entered, and confirmed.
    bool addLine(const QString& code, const QString& quantity) {
        if (!openLine(InsertLine))
            return false;
        // The code comes first, because the quantity is checked against the stock of the product
        // it names.
        enter(lineForm, line::Codigo, code);
        enter(lineForm, line::Cantidad, quantity);
        testing::click(lineForm, line::OkButton);
        // The result is false when the form stays open, as it does after a refused quantity.
        return testing::waitForWindowClosed(lineForm);
    }

private:
    TaskId task_ = 0;
    ui::Window* saleWindow_ = nullptr;
};

const StoredLine twoOfA1{"A1", 2, "2.00", "4.00", "0.00", "4.00"};

} // namespace

// Lets StoredLine be a column type of the test data in discount_data. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(StoredLine)

class SaleLinesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { store::testing::installFaultInjection(); }
    // A fault that an earlier test set up but did not use up would otherwise hit the next test.
    void init() { store::testing::clearFaults(); }

    // The stock on file of the product bounds the quantity; the line's amounts follow it.
    void quantityAgainstStock_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("totitm");
        QTest::newRow("all of the stock") << "A1" << "5" << true << "10.00";
        QTest::newRow("one above the stock") << "A1" << "6" << false << "";
        QTest::newRow("quantity 0") << "A1" << "0" << true << "0.00";
        QTest::newRow("a return") << "A1" << "-1" << true << "-2.00";
        // The rows follow one rule, that a quantity above the stock is refused. With a stock of
        // -2, 1 is above it and refused, while -3 is below it and accepted, for -3 x 4.00 =
        // -12.00.
        QTest::newRow("negative stock, one unit") << "C3" << "1" << false << "";
        QTest::newRow("negative stock, a return") << "C3" << "-3" << true << "-12.00";
    }
    // A refused quantity is tried twice, by completing the entry and then by OK, and each time the
    // message appears, the focus returns to the quantity and nothing is stored. An accepted one is
    // saved, and its net equals its subtotal as no discount is typed.
    void quantityAgainstStock() {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(bool, accepted);
        QFETCH(QString, totitm);
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.opened());
        QVERIFY(selling.openLine(InsertLine));
        enter(lineForm, line::Codigo, code);
        if (!accepted) {
            const QString refusal = shown(QString::fromUtf8(NotEnoughStockText));
            typeAndEnter(lineForm, line::Cantidad, quantity);
            QCOMPARE(answerMessage(QString(), ui::ButtonOk), refusal);
            QTRY_VERIFY(focused(lineForm, line::Cantidad));
            // The refused value is still in the entry, so OK has to check it again instead of
            // relying on the entry's own check.
            testing::click(lineForm, line::OkButton);
            QCOMPARE(answerMessage(QString(), ui::ButtonOk), refusal);
            QTRY_VERIFY(focused(lineForm, line::Cantidad));
            QVERIFY(ui::findWindow(lineForm));
            QCOMPARE(storedLines().size(), std::size_t(0));
            return;
        }
        enter(lineForm, line::Cantidad, quantity);
        testing::click(lineForm, line::OkButton);
        QVERIFY(testing::waitForWindowClosed(lineForm));
        const std::vector<StoredLine> lines = storedLines();
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].cantidad, quantity.toInt());
        QCOMPARE(lines[0].totitm, totitm);
        QCOMPARE(lines[0].neto, totitm);
    }

    // As the cashier types: the code, Tab, the quantity, Tab. The quantity replaces the 1 shown,
    // though the code's lookup showed the line again after the focus came to the quantity.
    void quantityTypedAfterTheCodeReplacesTheOneShown() {
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.openLine(InsertLine));
        QTRY_VERIFY(focused(lineForm, line::Codigo));
        // Typed without enter(), which selects the old text itself and would hide whether the form
        // does so.
        testing::keyClicks(lineForm, line::Codigo, "d4");
        testing::keyClick(lineForm, line::Codigo, Qt::Key_Tab);
        QVERIFY(testing::waitForEventsHandled(*ui::findWindow(lineForm)));
        QCOMPARE(text(lineForm, line::Descripcion), QStringLiteral("CAFE"));
        QVERIFY(focused(lineForm, line::Cantidad));
        // If the 1 shown were not selected, this key would be added to it and the entry would read
        // 13 or 31.
        testing::keyClicks(lineForm, line::Cantidad, "3");
        testing::keyClick(lineForm, line::Cantidad, Qt::Key_Tab);
        QVERIFY(testing::waitForEventsHandled(*ui::findWindow(lineForm)));
        QCOMPARE(text(lineForm, line::Cantidad), QStringLiteral("3"));
    }

    // Two lines of the whole stock each: the check compares with the stock on file only.
    void eachLineIsCheckedAlone() {
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.addLine("A1", "5"));
        // The two lines together take 10 of a stock of 5. The second passes because storing the
        // first does not lower the stock the check reads.
        QVERIFY(selling.addLine("A1", "5"));
        QCOMPARE(storedLines().size(), std::size_t(2));
    }

    // A new line belongs to the sale of the header and to the working date.
    void insertPrimesTheLine() {
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.openLine(InsertLine));
        QCOMPARE(text(lineForm, line::ActionText), QStringLiteral("Incorporar Renglón"));
        QCOMPARE(text(lineForm, line::Cantidad), QStringLiteral("1"));
        // A code typed in small letters finds the product, and the line is stored under D4.
        enter(lineForm, line::Codigo, "d4");
        QCOMPARE(text(lineForm, line::Descripcion), QStringLiteral("CAFE"));
        QCOMPARE(text(lineForm, line::Pvp), QStringLiteral("33,33"));
        snapshot(lineForm, QStringLiteral("renglonesvta"));
        testing::click(lineForm, line::OkButton);
        QVERIFY(testing::waitForWindowClosed(lineForm));
        QCOMPARE(storedLines(), (std::vector<StoredLine>{{"D4", 1, "33.33", "33.33", "0.00", "33.33"}}));
        // Read once more for the fields that StoredLine does not have: the operation, the date,
        // the seller and the description.
        store::open(data::detvenFile);
        store::setToStart(DetvenRecord::OPERKEY);
        QCOMPARE(store::next(data::detvenFile), store::ErrorCode::None);
        QCOMPARE(DVT.OPERACION, Operation);
        QCOMPARE(DVT.CONSECUTIVO, Operation);
        QCOMPARE(DVT.FECHA, WorkingDate);
        QCOMPARE(int(DVT.VENDEDOR), 1);
        QCOMPARE(DVT.DESCRIPCION.text(), QStringLiteral("CAFE"));
        store::close(data::detvenFile);
        // Column 5 is the net amount. The list is filled again some time after the form closes, so
        // the comparison is repeated until it holds.
        QTRY_COMPARE(testing::control(sale, Lines).window().list(Lines).cell(1, 5).trimmed(), QStringLiteral("33,33"));
    }

    // The discount from a percentage is a whole amount and shows the effective percentage; an
    // amount typed first wins over a percentage typed after it; a typed amount keeps its decimals.
    void discount_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount"); // typed before the percentage; empty: none
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<QString>("shownPercentage");
        QTest::addColumn<StoredLine>("stored");
        // 10 % of 33.33 is 3.333, which becomes 3.00. The percentage is then worked out from that
        // amount: 3 / 33.33 is 9,00 %.
        QTest::newRow("10 % of 33.33") << "1" << "" << "10" << "9,00"
                                       << StoredLine{"D4", 1, "33.33", "33.33", "3.00", "30.33"};
        // The amount stays at 5.00, although 20 % would be 6.666, and the percentage remains as
        // typed instead of being worked out again.
        QTest::newRow("amount 5, then 20 %") << "1" << "5" << "20" << "20,00"
                                             << StoredLine{"D4", 1, "33.33", "33.33", "5.00", "28.33"};
        QTest::newRow("amount with decimals") << "1" << "5,50" << "" << "0,00"
                                              << StoredLine{"D4", 1, "33.33", "33.33", "5.50", "27.83"};
        // 15 % of 66.66 is 9.999 and gives 9.00, so decimals are cut off, not rounded to 10. The
        // percentage shown is 9 / 66.66, or 13,50.
        QTest::newRow("15 % of 66.66") << "2" << "" << "15" << "13,50"
                                       << StoredLine{"D4", 2, "33.33", "66.66", "9.00", "57.66"};
        // A subtotal of zero allows no division, so the typed percentage stays and the discount is
        // zero.
        QTest::newRow("percentage of a zero subtotal") << "0" << "" << "10" << "10,00"
                                                       << StoredLine{"D4", 0, "33.33", "0.00", "0.00", "0.00"};
    }
    void discount() {
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, percentage);
        QFETCH(QString, shownPercentage);
        QFETCH(StoredLine, stored);
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.openLine(InsertLine));
        enter(lineForm, line::Codigo, "D4");
        enter(lineForm, line::Cantidad, quantity);
        if (!amount.isEmpty())
            enter(lineForm, line::Descuento, amount);
        if (!percentage.isEmpty())
            enter(lineForm, line::Percentage, percentage);
        QCOMPARE(text(lineForm, line::Percentage), shownPercentage);
        // The screen shows a decimal comma. The replacement works on a copy, since stored is
        // compared unchanged with the file below.
        QCOMPARE(text(lineForm, line::Neto), QString(stored.neto).replace('.', ','));
        testing::click(lineForm, line::OkButton);
        QVERIFY(testing::waitForWindowClosed(lineForm));
        QCOMPARE(storedLines(), std::vector<StoredLine>{stored});
    }

    // A code that is no product's opens the product list at the first description from the text
    // typed; the product chosen prices the line, one without stock is refused, closing the list
    // leaves the code to be typed again.
    void productChosenFromTheList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<bool>("inStock");
        QTest::newRow("ARROZ") << "ARROZ" << "ARROZ BLANCO" << true;
        QTest::newRow("ARV: no stock") << "ARV" << "ARVEJAS" << false;
        // The search ignores case. A stock of -2 can be chosen here, unlike a stock of 0; the
        // quantity entered afterwards still meets the form's own check.
        QTest::newRow("AZ: negative stock") << "az" << "AZUCAR" << true;
        // No description begins with BA, so the highlight goes to the first one after it in the
        // alphabet, CAFE.
        QTest::newRow("BA: the next description") << "BA" << "CAFE" << true;
    }
    void productChosenFromTheList() {
        QFETCH(QString, typed);
        QFETCH(QString, highlighted);
        QFETCH(bool, inStock);
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.openLine(InsertLine));
        typeAndEnter(lineForm, line::Codigo, typed);
        QVERIFY(testing::waitForWindow(productList));
        const ui::ListControl& list = testing::control(productList, selection::List).window().list(selection::List);
        // The window opens before its list is filled, so the highlighted row is asked for until it
        // has the expected description.
        QTRY_COMPARE(list.cell(list.choice(), 1).trimmed(), highlighted);
        QCOMPARE(text(productList, selection::Codigo), typed);
        snapshot(productList, QStringLiteral("seleccionainvvta-") + typed);
        QVERIFY(testing::control(productList, selection::DeleteButton).hidden());
        testing::click(productList, selection::SelectButton);
        // After the refusal the list stays open with the focus on it. Closing it without a choice
        // brings the focus back to the code and leaves the description empty, so no product has
        // been taken over.
        if (!inStock) {
            QCOMPARE(answerMessage(QString(), ui::ButtonOk), QString::fromUtf8(NoStockText));
            QTRY_VERIFY(focused(productList, selection::List));
            testing::click(productList, selection::CloseButton);
            QVERIFY(testing::waitForWindowClosed(productList));
            QTRY_VERIFY(focused(lineForm, line::Codigo));
            QCOMPARE(text(lineForm, line::Descripcion), QString());
            return;
        }
        QVERIFY(testing::waitForWindowClosed(productList));
        QTRY_COMPARE(text(lineForm, line::Descripcion), highlighted);
        QVERIFY(!text(lineForm, line::Codigo).isEmpty());
        QCOMPARE(text(lineForm, line::Descripcion), highlighted);
    }

    // A double click on a product selects it.
    void doubleClickSelects() {
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.openLine(InsertLine));
        typeAndEnter(lineForm, line::Codigo, "ARR");
        QVERIFY(testing::waitForWindow(productList));
        const ui::ListControl& list = testing::control(productList, selection::List).window().list(selection::List);
        // Waits for the first row, since a double click on a list still empty would have no
        // product to select.
        QTRY_COMPARE(list.cell(1, 1).trimmed(), QStringLiteral("ARROZ BLANCO"));
        testing::doubleClick(productList, selection::List);
        QVERIFY(testing::waitForWindowClosed(productList));
        QTRY_COMPARE(text(lineForm, line::Codigo), QStringLiteral("A1"));
    }

    // A line opened for change starts at quantity 1 without discount; OK saves it so.
    void changeStartsAtOneUnit() {
        FormEnvironment world;
        // The stored line has 3 units and a discount of 1.00. Saved without any typing it becomes
        // 1 x 2.00 with no discount, so merely confirming a change rewrites the amounts.
        Sale selling({{"A1", 3, "2.00", "6.00", "1.00", "5.00"}});
        QVERIFY(selling.openLine(ChangeLine));
        QCOMPARE(text(lineForm, line::ActionText), QStringLiteral("Modificar Renglón"));
        QCOMPARE(text(lineForm, line::Cantidad), QStringLiteral("1"));
        QCOMPARE(text(lineForm, line::Descuento), QStringLiteral("0,00"));
        testing::click(lineForm, line::OkButton);
        QVERIFY(testing::waitForWindowClosed(lineForm));
        QCOMPARE(storedLines(), (std::vector<StoredLine>{{"A1", 1, "2.00", "2.00", "0.00", "2.00"}}));
    }

    // Delete removes the highlighted line at once, without a window; a refused delete is reported
    // (message 17) and offered again (message 18).
    void deleteWithoutWindow_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("answer");
        QTest::addColumn<std::size_t>("left");
        QTest::newRow("deleted") << 0 << 0 << std::size_t(0);
        QTest::newRow("refused, tried again") << 1 << int(ui::ButtonYes) << std::size_t(0);
        QTest::newRow("refused, given up") << 1 << int(ui::ButtonNo) << std::size_t(1);
    }
    void deleteWithoutWindow() {
        QFETCH(int, failures);
        QFETCH(int, answer);
        QFETCH(std::size_t, left);
        FormEnvironment world;
        Sale selling({twoOfA1});
        // Delete works on the highlighted line, so the line has to be in the list before the
        // button is clicked.
        QTRY_COMPARE(testing::control(sale, Lines).window().list(Lines).rowCount(), 1);
        // Set up only after the Sale has written its files, so that the single failure meets the
        // delete. It is then used up, and a second try succeeds.
        if (failures > 0)
            store::testing::failNext(store::testing::Fault::Write, failures, {store::ErrorCode::FileSystemError, 5, "I/O error"});
        testing::click(sale, DeleteLine);
        if (failures > 0) {
            QVERIFY(!answerMessage(QStringLiteral("Delete Operation Error"), ui::ButtonOk).isEmpty());
            QVERIFY(!answerMessage(QStringLiteral("Record Update Error"), answer).isEmpty());
        }
        QTRY_COMPARE(std::size_t(testing::control(sale, Lines).window().list(Lines).rowCount()), left);
        QVERIFY(!ui::findWindow(lineForm));
        QCOMPARE(storedLines().size(), left);
    }

    // Ctrl+' recalls a field from the line saved last.
    void dittoRecallsTheLastLine() {
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.addLine("A1", "2"));
        QVERIFY(selling.openLine(InsertLine));
        // The code starts empty, so the A1 that appears afterwards can only come from the recall.
        QCOMPARE(text(lineForm, line::Codigo), QString());
        testing::keyClick(lineForm, line::Codigo, Qt::Key_Apostrophe, Qt::ControlModifier);
        QTRY_COMPARE(text(lineForm, line::Codigo), QStringLiteral("A1"));
    }

    // A refused add: message 14, the form stays open, and OK again adds the line once.
    void refusedAddKeepsTheForm() {
        FormEnvironment world;
        Sale selling;
        QVERIFY(selling.openLine(InsertLine));
        enter(lineForm, line::Codigo, "A1");
        // One write fails, the one that OK causes. The code is entered before this, and the second
        // OK finds no fault left.
        store::testing::failNext(store::testing::Fault::Write, 1, {store::ErrorCode::FileSystemError, 28, "No space left on device"});
        testing::click(lineForm, line::OkButton);
        QVERIFY(!answerMessage(QStringLiteral("Record Insert Error"), ui::ButtonOk).isEmpty());
        QVERIFY(ui::findWindow(lineForm));
        // Nothing may be stored by the refused try; otherwise the second OK would leave two lines,
        // not one.
        QCOMPARE(storedLines().size(), std::size_t(0));
        testing::click(lineForm, line::OkButton);
        QVERIFY(testing::waitForWindowClosed(lineForm));
        QCOMPARE(storedLines().size(), std::size_t(1));
    }

    // A line another station changed while it was open: message 38 and that station's line shown.
    void lineChangedByAnotherStation() {
        FormEnvironment world;
        Sale selling({twoOfA1});
        QVERIFY(selling.openLine(ChangeLine));
        // A connection of its own plays the other station: the change goes past the store, and the
        // open form still holds the line as it read it. The statement has no WHERE clause, which
        // is enough because the file has a single line.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(world.databasePath().toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "UPDATE detven SET DESCRIPCION = 'OTRA'", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        testing::click(lineForm, line::OkButton);
        QVERIFY(!answerMessage(QStringLiteral("Record Was Not Updated"), ui::ButtonOk).isEmpty());
        // The form opened with "A1" as the description, so OTRA shows that the line was read again
        // from the file.
        QTRY_COMPARE(text(lineForm, line::Descripcion), QStringLiteral("OTRA"));
        QVERIFY(ui::findWindow(lineForm));
    }
};

// Supplies main with the application object that widgets need. The class with Q_OBJECT is defined
// in this source file, so its moc output has to be included after it.
QTEST_MAIN(SaleLinesTest)
#include "sale_lines_test.moc"
