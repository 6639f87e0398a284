// The receiving form driven through its controls on real record files: the invoice number's
// checks, the due date, the lines following the number, the amount check, the posting with its
// receiver and report question, and a posting whose write fails leaving everything as it was.

#include "data/compras.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/fallasdi.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "form_fixture.h"
#include "inventory/receiving/invoice_lines.h"
#include "inventory/receiving/recepcion.h"
#include "inventory/receiving/receiving_report.h"
#include "inventory/suppliers/suppliers.h"
#include "framework/reports/marking_preview.h"
#include "framework/reports/print_options.h"
#include "product_fixture.h"
#include "report/printing.h"
#include "store/store.h"
#include "store/testing/fault_injection.h"
#include "ui/list_control.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::inventory;
using namespace orv::inventory::recepcionControls;
using namespace orv::form::test;
using data::FAC;
using data::FFD;
using store::ErrorCode;
namespace testing = orv::ui::testing;

namespace {

// Works the receiving form as a cashier would, by keys and clicks, and then reads the record files
// to see what was stored. A test usually goes from openForm() through enter() for the header to
// processAs(), answers the report question and waits for the form's task to end before it checks
// the files. init() creates the files again for each test with one product, one supplier and the
// lines of two invoices, so expected stocks and counts start from known values. The helpers that
// read or change records open the file and close it again themselves. Since the form handles its
// events as a task of its own, results are awaited with QTRY or the wait functions before they are
// compared.
const QString receiving = QStringLiteral("Recepcion");

// Throws instead of using QCOMPARE, whose return would leave just this function and let the caller
// go on with a file that did not open. It also serves the helpers that return a value.
void check(ErrorCode code) {
    if (code != ErrorCode::None)
        throw std::runtime_error("store error " + std::to_string(int(code)));
}

// Two lines of one product under F-100 (100.00 in all) and one of another invoice.
void createInvoiceLines() {
    check(store::create(data::facitemsFile));
    check(store::open(data::facitemsFile));
    // The costs agree with the totals: 5 x 12.00 = 60.00 and 2 x 20.00 = 40.00. F-099's line is
    // added between the two of F-100, so the form has to pick lines by number and not by their
    // order of entry. The two differing costs show which one the posting leaves on the product.
    const struct {
        const char* number;
        int quantity;
        const char* cost;
        const char* total;
    } lines[] = {{"F-100", 5, "12.00", "60.00"}, {"F-099", 9, "1.00", "9.00"}, {"F-100", 2, "20.00", "40.00"}};
    for (const auto& line : lines) {
        store::clear(data::facitemsFile);
        FFD.NUMERO = QString::fromLatin1(line.number);
        FFD.CODIGO = QStringLiteral("A1");
        FFD.DESCRIPCION = QStringLiteral("AZUCAR");
        FFD.CANTIDAD = static_cast<std::int16_t>(line.quantity);
        FFD.CTO = Decimal::fromString(QString::fromLatin1(line.cost));
        FFD.PVP = Decimal::fromString(u"30");
        FFD.TOTCTO = Decimal::fromString(QString::fromLatin1(line.total));
        check(store::add(data::facitemsFile));
    }
    store::close(data::facitemsFile);
}

// "S" in `processed` makes a posted invoice, an empty string one that can still be continued.
// NOMBRE is left blank, so a name shown on the form comes from the supplier's record; REFERENCIA
// is filled for the test that a new number clears it.
void createInvoice(const char* number, const char* processed) {
    check(store::open(data::facturasFile));
    store::clear(data::facturasFile);
    FAC.NUMERO = QString::fromLatin1(number);
    FAC.PROVEEDOR = QStringLiteral("P1");
    FAC.REFERENCIA = QStringLiteral("PEDIDO 7");
    FAC.MONTO = Decimal::fromString(u"100.00");
    FAC.PROCESADA = QString::fromLatin1(processed);
    check(store::add(data::facturasFile));
    store::close(data::facturasFile);
}

// Returns a copy of the header stored under the number. Whatever error the read gives counts as
// not found, so an empty result means that no header could be read.
std::optional<data::FacturasRecord> invoice(const QString& number) {
    check(store::open(data::facturasFile));
    FAC.NUMERO = number;
    const bool found = store::get(data::FacturasRecord::NUMKEY) == ErrorCode::None;
    store::close(data::facturasFile);
    return found ? std::optional(FAC) : std::nullopt;
}

std::int64_t recordsOf(const store::FileDecl& file) {
    check(store::open(file));
    const std::int64_t count = store::records(file);
    store::close(file);
    return count;
}

// Throws when the form is not open, so callers can use the reference without a check of their own.
ui::Window& receivingWindow() {
    ui::Window* window = ui::findWindow(receiving);
    if (!window)
        throw std::runtime_error("no receiving form");
    return *window;
}

// Replaces what the entry holds and leaves it with Tab, which makes the form accept the value,
// then waits until the window has handled the events. Tests in which Tab brings up a message or
// another window type by hand instead, since they have to deal with that window before the form
// can go on.
void enterIn(const QString& procedure, int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, value);
    testing::keyClickFocused(Qt::Key_Tab);
    ui::Window* window = ui::findWindow(procedure);
    QVERIFY(window);
    QVERIFY(testing::waitForEventsHandled(*window));
}

void enter(int control, const QString& value) {
    enterIn(receiving, control, value);
}

QString shownText(int control) {
    return testing::control(receiving, control).text().trimmed();
}

int lineRows() {
    return receivingWindow().list(Lines).rowCount();
}

// Returns the task so that the test can wait for its end after cancelling or posting. The window's
// absence is not reported here; the next access to the form fails on it.
TaskId openForm() {
    const TaskId task = startProcedure(QStringLiteral("Menu"), &Recepcion);
    testing::waitForWindow(receiving);
    return task;
}

// "&Procesar" with the receiver typed and the report declined.
void processAs(const QString& receiver, const std::function<void()>& beforeReceiverOk = {}) {
    testing::click(receiving, Procesar);
    ui::Window* asked = testing::waitForWindow(recibidoName);
    QVERIFY(asked);
    auto* edit = qobject_cast<QLineEdit*>(asked->control(recibidoControls::Name).widget());
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, receiver);
    // Runs with the receiver typed and the posting not yet started. A fault set here is therefore
    // met by the posting and not used up by an earlier step.
    if (beforeReceiverOk)
        beforeReceiverOk();
    testing::click(recibidoName, recibidoControls::OkButton);
}

// The comparison operator lets a test compare a whole vector of lines in one QCOMPARE, order
// included. The total is kept as text, so 30.00 has to match with its decimals.
struct StoredLine {
    int quantity;
    QString totalCost;
    friend bool operator==(const StoredLine&, const StoredLine&) = default;
};

// The lines on file under the invoice number, in their key order.
std::vector<StoredLine> storedLines(const QString& number) {
    std::vector<StoredLine> lines;
    check(store::open(data::facitemsFile));
    // With the rest of the record cleared, the position set is ahead of the first line of this
    // number. The loop then reads forward until a line of another number or an error, the end of
    // the file included. The number is compared exactly, so pass it in the case in which it is
    // stored.
    store::clear(data::facitemsFile);
    FFD.NUMERO = number;
    check(store::setToValue(data::FacitemsRecord::NUMKEY));
    while (store::next(data::facitemsFile) == ErrorCode::None && FFD.NUMERO.text() == number)
        lines.push_back({FFD.CANTIDAD, FFD.TOTCTO.value().toString()});
    store::close(data::facitemsFile);
    return lines;
}

// Another station's sale or adjustment: the product's stock rewritten on file.
void setStockOnFile(const QString& code, int stock) {
    check(store::open(data::inventarFile));
    data::INV.CODIGO = code;
    // The record is read before it is written back, so the product's other fields keep their
    // values and the stock alone changes.
    check(store::get(data::InventarRecord::CODKEY));
    data::INV.EXISTENCIA = static_cast<std::int16_t>(stock);
    check(store::put(data::inventarFile));
    store::close(data::inventarFile);
}

const QString lineForm = QStringLiteral("actrengfac");

// The line form opened by one of the list's buttons, its quantity and total cost typed, confirmed.
void confirmLine(int button, const QString& code, const QString& quantity, const QString& totalCost) {
    // An empty code leaves the product entry as the form shows it. The unit cost is not typed:
    // with quantity 4 and total 40 the test that posts such a line expects 10.00 on the product.
    // The wait for the window to close keeps the caller from going back to the receiving form too
    // early.
    testing::click(receiving, button);
    QVERIFY(testing::waitForWindow(lineForm));
    if (!code.isEmpty())
        enterIn(lineForm, actrengfacControls::Producto, code);
    enterIn(lineForm, actrengfacControls::Cantidad, quantity);
    enterIn(lineForm, actrengfacControls::TotalCost, totalCost);
    testing::click(lineForm, actrengfacControls::OkButton);
    QVERIFY(testing::waitForWindowClosed(lineForm));
}

QString shownTotal() {
    return testing::control(receiving, LineCostTotal).decimal().toString();
}

// From the line highlighted now, as the cashier moves with the arrow keys.
void highlightLine(int row) {
    // Rows count from 1. Going from row 1 to row 2 sends one Down, from 2 to 1 one Up, and nothing
    // is sent if the row is already highlighted. The direction is fixed by the starting row, so
    // the loop ends exactly on `row`.
    const int from = testing::control(receiving, Lines).choice();
    for (int step = from; step != row; step += from < row ? 1 : -1)
        testing::keyClick(receiving, Lines, from < row ? Qt::Key_Down : Qt::Key_Up);
    QTRY_COMPARE(testing::control(receiving, Lines).choice(), row);
}

// Sends the key without waiting for its effect, because recalling a posted invoice number brings
// up a message that the test must answer first.
void recall(int control) {
    testing::keyClick(receiving, control, Qt::Key_Apostrophe, Qt::ControlModifier);
}

// Travels through the test's data table as an int and is cast back in the test.
enum class SupplierChoice { Chosen, Added, Closed };

// "&Incorporar" of the open supplier list: the supplier's form filled and confirmed, the list
// highlighting the new supplier.
void addSupplierInTheList(const QString& code, const QString& name) {
    const QString supplierForm = QStringLiteral("Updateproveedo");
    testing::click(QStringLiteral("Proveedores"), proveedores::InsertButton);
    QVERIFY(testing::waitForWindow(supplierForm));
    enterIn(supplierForm, updateproveedo::Codigo, code);
    enterIn(supplierForm, updateproveedo::Nombre, name);
    testing::click(supplierForm, updateproveedo::OkButton);
    QVERIFY(testing::waitForWindowClosed(supplierForm));
    // Row 2 fits a list in name order: CASA NUEVA comes after ALIMENTOS DEL SUR and before
    // DISTRIBUIDORA EL LLANO. By code, P3 would be third. The number depends on the suppliers the
    // calling test created, so change them together.
    QTRY_COMPARE(testing::control(QStringLiteral("Proveedores"), proveedores::List).choice(), 2);
}

} // namespace

class RecepcionTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once, ahead of the first test; the single faults are set by the tests that need
    // them.
    void initTestCase() { store::testing::installFaultInjection(); }
    void init() {
        environment = std::make_unique<FormEnvironment>();
        // A negative stock shows that the posting adds to what is there: F-100's 5 and 2 units
        // must give -2 + 5 + 2 = 5, not 7.
        test::createProducts({{.codigo = "A1", .descripcion = "AZUCAR", .existencia = -2}});
        createSuppliers({{.codigo = "P1", .nombre = "DISTRIBUIDORA EL LLANO"}});
        createLines({});
        createInvoiceLines();
        for (const store::FileDecl* file : {&data::facturasFile, &data::comprasFile, &data::transaFile,
                                            &data::fallasdiFile})
            check(store::create(*file));
        // One record for product A1, which the posting of a line of A1 is expected to remove. An
        // invoice without lines must leave it.
        check(store::open(data::fallasdiFile));
        store::clear(data::fallasdiFile);
        data::FAL.CODIGO = QStringLiteral("A1");
        check(store::add(data::fallasdiFile));
        store::close(data::fallasdiFile);
    }
    void cleanup() {
        // Faults go first, so that one a test set and did not use up cannot strike while the
        // environment is taken down or in the next test.
        store::testing::clearFaults();
        environment.reset();
    }

    void aBlankNumberKeepsTheFocus() {
        const TaskId task = openForm();
        QCOMPARE(receivingWindow().caption(), QStringLiteral("Incorporar Recepción por Factura de Proveedor"));
        for (int highlighted : {Monto, Procesar}) // the focused entry shows the focus colour
            QCOMPARE(testing::control(receiving, highlighted).background(), QColor(255, 128, 64));
        QVERIFY(testing::control(receiving, Progress).widget()->isHidden());
        // Typing nothing and pressing Tab tries to leave the entry. The focus comes back through
        // an event, which is why the check after it retries.
        enter(Factura, QString());
        QTRY_VERIFY(receivingWindow().focusedControl() == Factura);
        snapshot(receiving, "recepcion");
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    // "&Procesar" pressed before a number was typed: refused as a blank number is, nothing posted.
    void aBlankNumberIsNotPosted() {
        const TaskId task = openForm();
        testing::click(receiving, Procesar);
        // The checks below look for things that must not happen, so they mean something only once
        // the click has been handled.
        QVERIFY(testing::waitForEventsHandled(receivingWindow()));
        QVERIFY(!ui::findWindow(recibidoName));
        QTRY_VERIFY(receivingWindow().focusedControl() == Factura);
        QCOMPARE(recordsOf(data::facturasFile), 0);
        QCOMPARE(recordsOf(data::comprasFile), 0);
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    void aProcessedInvoiceIsRefused() {
        createInvoice("F-090", "S");
        const TaskId task = openForm();
        // Typed by hand because Tab brings up the refusal, and the message has to be answered
        // before the form can empty the entry and take the focus back.
        auto* edit = qobject_cast<QLineEdit*>(testing::control(receiving, Factura).widget());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("F-090"));
        testing::keyClickFocused(Qt::Key_Tab);
        QCOMPARE(answerMessage(QString(), ui::ButtonOk), shown(QString::fromUtf8(processedInvoiceText)));
        QTRY_COMPARE(shownText(Factura), QString());
        QTRY_VERIFY(receivingWindow().focusedControl() == Factura);
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    // The stored header comes into the form with the number, and the lines saved under it show.
    void anUnprocessedInvoiceContinues() {
        createInvoice("F-100", "");
        const TaskId task = openForm();
        // Typed in lower case, yet the header and lines stored as F-100 must be found.
        enter(Factura, QStringLiteral("f-100"));
        QTRY_COMPARE(lineRows(), 2);
        QCOMPARE(testing::control(receiving, Monto).decimal().toString(), QStringLiteral("100.00"));
        QCOMPARE(shownText(Proveedor), QStringLiteral("P1"));
        QCOMPARE(shownText(Nombre), QStringLiteral("DISTRIBUIDORA EL LLANO"));
        QCOMPARE(testing::control(receiving, LineCostTotal).decimal().toString(), QStringLiteral("100.00"));
        snapshot(receiving, "recepcion-lines");
        // F-099 has a line on file but no header. The list and the total must follow the number
        // all the same, with 9.00 in place of 60.00 + 40.00 = 100.00 and nothing left from F-100.
        enter(Factura, QStringLiteral("F-099"));
        QTRY_COMPARE(lineRows(), 1);
        QCOMPARE(testing::control(receiving, LineCostTotal).decimal().toString(), QStringLiteral("9.00"));
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    void dueDateAsDaysOrDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("due");
        // Counted from 1 March 2026: 30 days later is 31 March, and 199 days later is 16
        // September. 199 is the highest count the rows expect to be taken as days.
        QTest::newRow("30 days") << "30" << "31/03/26";
        QTest::newRow("199 days") << "199" << "16/09/26";
        QTest::newRow("a date") << "15/04/26" << "15/04/26";
        QTest::newRow("200 is no number of days") << "200" << ""; // not taken: the due date stays today
    }
    void dueDateAsDaysOrDate() {
        QFETCH(QString, typed);
        QFETCH(QString, due);
        const TaskId task = openForm();
        // The invoice date goes in first, since a number of days typed as the due date is counted
        // from it.
        enter(Fecha, QStringLiteral("01/03/26"));
        enter(Vence, typed);
        // An empty `due` stands for today, formatted with the same picture so that the text can be
        // compared.
        const QString expected = due.isEmpty() ? Picture::parse(u"d5").formatDate(today()) : due;
        QTRY_COMPARE(shownText(Vence), expected);
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    // F-100's lines add up to 100.00; F-400 has none, so it posts its header and purchase record
    // alone, moving no stock.
    void amountWithinThreePosts_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("posts");
        // The limit of 3.00 is inclusive on both sides. Against lines of 100.00, an amount of
        // 97.00 differs by 3.00 and posts, while 96.99 differs by 3.01 and is refused. For F-400
        // the lines add up to 0.00, so -3.00 and 3.00 pass and 3.01 does not.
        QTest::newRow("100.00") << "F-100" << "100.00" << true;
        QTest::newRow("97.00") << "F-100" << "97.00" << true;
        QTest::newRow("103.00") << "F-100" << "103.00" << true;
        QTest::newRow("96.99") << "F-100" << "96.99" << false;
        QTest::newRow("103.01") << "F-100" << "103.01" << false;
        QTest::newRow("no lines, 3.00") << "F-400" << "3.00" << true;
        QTest::newRow("no lines, -3.00") << "F-400" << "-3.00" << true;
        QTest::newRow("no lines, 3.01") << "F-400" << "3.01" << false;
    }
    void amountWithinThreePosts() {
        QFETCH(QString, number);
        QFETCH(QString, amount);
        QFETCH(bool, posts);
        const bool hasLines = number == QLatin1String("F-100");
        const TaskId task = openForm();
        enter(Factura, number);
        enter(Proveedor, QStringLiteral("P1"));
        enter(Monto, amount);
        // The amount is checked against the lines, so they have to be in the list before the form
        // is processed.
        QTRY_COMPARE(lineRows(), hasLines ? 2 : 0);
        // A refused amount sends the focus to the lines and asks for no receiver. Neither a header
        // nor a purchase record may exist afterwards, and the form is still open to be cancelled.
        if (!posts) {
            testing::click(receiving, Procesar);
            QCOMPARE(answerMessage(QStringLiteral("Error...."), ui::ButtonOk), shown(QString::fromUtf8(amountMismatchText)));
            QTRY_VERIFY(receivingWindow().focusedControl() == Lines);
            QVERIFY(!invoice(number));
            QCOMPARE(recordsOf(data::comprasFile), 0);
            testing::click(receiving, Cancelar);
            QVERIFY(waitForTaskEnd(task));
            return;
        }
        processAs(QStringLiteral("JOSEFINA"));
        QCOMPARE(answerMessage(QStringLiteral("Seleccione..."), ui::ButtonNo), QStringLiteral("Imprimir Recepción"));
        // A posted form closes by itself once the report question is answered, so nothing is
        // clicked here. The files are read after its task has ended.
        QVERIFY(waitForTaskEnd(task));
        const std::optional<data::FacturasRecord> posted = invoice(number);
        QVERIFY(posted);
        QCOMPARE(posted->PROCESADA.text(), QStringLiteral("S"));
        QCOMPARE(posted->RECIBIDA.text(), QStringLiteral("JOSEFINA"));
        QCOMPARE(posted->NOMBRE.text(), QStringLiteral("DISTRIBUIDORA EL LLANO"));
        QCOMPARE(posted->MONTO.value(), Decimal::fromString(amount));
        // Both MONTO and SALDO hold the typed amount, not the sum of the lines: with 97.00 typed,
        // both are 97.00 although the lines make 100.00.
        QCOMPARE(posted->SALDO.value(), Decimal::fromString(amount));
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, hasLines ? 5 : -2); // -2 + 5 + 2
        // The product takes the cost of the invoice's last line, 20.00, not an average, which
        // would be 100.00 / 7 = 14.29. Without lines the cost stays as it was.
        QCOMPARE(test::product(QStringLiteral("A1"))->cto, hasLines ? QStringLiteral("20.00") : QStringLiteral("0.00"));
        // One stock movement for each line, even though both lines are of the same product,
        // against one purchase record for the invoice.
        QCOMPARE(recordsOf(data::transaFile), hasLines ? 2 : 0);
        QCOMPARE(recordsOf(data::comprasFile), 1);
        QCOMPARE(recordsOf(data::fallasdiFile), hasLines ? 0 : 1);
    }

    // A line added through the list's insert button belongs to the typed invoice and is posted.
    void aLineAddedOnTheFormIsPosted() {
        const TaskId task = openForm();
        enter(Factura, QStringLiteral("F-300"));
        enter(Proveedor, QStringLiteral("P1"));
        QTRY_COMPARE(lineRows(), 0);
        confirmLine(InsertLine, QStringLiteral("A1"), QStringLiteral("4"), QStringLiteral("40"));
        QTRY_COMPARE(lineRows(), 1);
        QTRY_COMPARE(testing::control(receiving, LineCostTotal).decimal().toString(), QStringLiteral("40.00"));
        // Must agree with the line just added, or the amount check would stop the posting.
        enter(Monto, QStringLiteral("40"));
        processAs(QStringLiteral("ANA"));
        QCOMPARE(answerMessage(QStringLiteral("Seleccione..."), ui::ButtonNo), QStringLiteral("Imprimir Recepción"));
        QVERIFY(waitForTaskEnd(task));
        // -2 + 4 = 2 units, and 40.00 / 4 = 10.00 as the new cost. F-300 had no header on file, so
        // the posting also has to add one.
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, 2);
        QCOMPARE(test::product(QStringLiteral("A1"))->cto, QStringLiteral("10.00"));
        QCOMPARE(invoice(QStringLiteral("F-300"))->PROCESADA.text(), QStringLiteral("S"));
    }

    // A line changed through "&Modificar" and another deleted through "&Eliminar" (without a
    // question): the list, the total and the file follow; cancelled, the lines stay for the number.
    void linesChangedAndDeletedFromTheForm() {
        TaskId task = openForm();
        enter(Factura, QStringLiteral("F-100"));
        QTRY_COMPARE(lineRows(), 2);
        // Row 2 is the line of 2 units, which comes after the one of 5 in the key order that
        // storedLines() reads.
        highlightLine(2);
        testing::click(receiving, ChangeLine);
        QVERIFY(testing::waitForWindow(lineForm));
        QCOMPARE(testing::control(lineForm, actrengfacControls::ActionText).text(), QStringLiteral("Modificar Renglón"));
        QCOMPARE(testing::control(lineForm, actrengfacControls::Cantidad).text().trimmed(), QStringLiteral("2"));
        // 3 units for 30.00 in place of 2 for 40.00, so the total goes from 100.00 to 60.00 +
        // 30.00 = 90.00. The file is checked at once: a confirmed line is stored without waiting
        // for the posting.
        enterIn(lineForm, actrengfacControls::Cantidad, QStringLiteral("3"));
        enterIn(lineForm, actrengfacControls::TotalCost, QStringLiteral("30"));
        testing::click(lineForm, actrengfacControls::OkButton);
        QVERIFY(testing::waitForWindowClosed(lineForm));
        QTRY_COMPARE(shownTotal(), QStringLiteral("90.00"));
        QCOMPARE(storedLines(QStringLiteral("F-100")), (std::vector<StoredLine>{{5, "60.00"}, {3, "30.00"}}));
        QCOMPARE(testing::control(receiving, Lines).choice(), 2); // the changed line stays highlighted
        highlightLine(1);
        testing::click(receiving, DeleteLine);
        QTRY_COMPARE(lineRows(), 1);
        QTRY_COMPARE(shownTotal(), QStringLiteral("30.00"));
        // Does not wait for a message: by now the list and the total have followed the deletion,
        // so a question would have had to come before.
        QVERIFY(!testing::waitForMessage(QString(), 0));
        QCOMPARE(storedLines(QStringLiteral("F-100")), (std::vector<StoredLine>{{3, "30.00"}}));
        // Cancelling gives up the header but not the line changes, which are already on file. The
        // form opened next must show the one line left under the number.
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
        QVERIFY(!invoice(QStringLiteral("F-100")));
        task = openForm();
        enter(Factura, QStringLiteral("F-100"));
        QTRY_COMPARE(lineRows(), 1);
        QCOMPARE(shownTotal(), QStringLiteral("30.00"));
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    // An unknown supplier code opens the supplier list: the supplier chosen there (or added there
    // and chosen) is the invoice's, with its name, the rest of the header as typed; the list closed
    // without a choice leaves the code as typed.
    void anUnknownSupplierIsChosenFromTheList_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("chosen") << int(SupplierChoice::Chosen) << "P2" << "ALIMENTOS DEL SUR";
        QTest::newRow("added in the list") << int(SupplierChoice::Added) << "P3" << "CASA NUEVA";
        QTest::newRow("list closed") << int(SupplierChoice::Closed) << "P9" << "";
    }
    void anUnknownSupplierIsChosenFromTheList() {
        QFETCH(int, way);
        QFETCH(QString, code);
        QFETCH(QString, name);
        // Replaces the single supplier from init(). By name, ALIMENTOS DEL SUR comes first
        // although its code is P2, and it is the one the "chosen" row expects from pressing the
        // select button without moving the highlight.
        createSuppliers({{.codigo = "P1", .nombre = "DISTRIBUIDORA EL LLANO"}, {.codigo = "P2", .nombre = "ALIMENTOS DEL SUR"}});
        const TaskId task = openForm();
        enter(Factura, QStringLiteral("F-100"));
        auto* edit = qobject_cast<QLineEdit*>(testing::control(receiving, Proveedor).widget());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("P9"));
        testing::keyClickFocused(Qt::Key_Tab);
        const QString suppliersList = QStringLiteral("Proveedores");
        ui::Window* list = testing::waitForWindow(suppliersList);
        QVERIFY(list);
        // The select button must be showing, as the list was opened to choose a supplier for the
        // invoice.
        QVERIFY(!list->control(proveedores::SelectButton).hidden());
        // The window can be there before its rows are, and a choice made too early would have no
        // supplier to take.
        QVERIFY(testing::waitUntil([list] { return list->list(proveedores::List).rowCount() == 2; }));
        if (SupplierChoice(way) == SupplierChoice::Added)
            addSupplierInTheList(QStringLiteral("P3"), QStringLiteral("CASA NUEVA"));
        testing::click(suppliersList, SupplierChoice(way) == SupplierChoice::Closed ? proveedores::CloseButton
                                                                                    : proveedores::SelectButton);
        QVERIFY(testing::waitForWindowClosed(suppliersList));
        QTRY_COMPARE(shownText(Proveedor), code);
        QCOMPARE(shownText(Nombre), name);
        // Coming back from the list must not disturb the rest of the header: the number stays as
        // typed and the date is still today's.
        QCOMPARE(shownText(Factura), QStringLiteral("F-100"));
        QCOMPARE(shownText(Fecha), Picture::parse(u"d5").formatDate(today()));
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    // Ctrl+' on a header entry recalls that field of the invoice posted last in the run, as if typed.
    void theHeaderIsRecalledFromTheLastPosting() {
        TaskId task = openForm();
        enter(Factura, QStringLiteral("F-100"));
        enter(Proveedor, QStringLiteral("P1"));
        enter(Fecha, QStringLiteral("01/03/26"));
        enter(Vence, QStringLiteral("30"));
        // Differs from the lines' 100.00 but is within the limit. The recall must therefore bring
        // back 99.50 as it was posted, not the sum of the lines.
        enter(Monto, QStringLiteral("99.50"));
        QTRY_COMPARE(lineRows(), 2);
        processAs(QStringLiteral("ANA"));
        QCOMPARE(answerMessage(QStringLiteral("Seleccione..."), ui::ButtonNo), QStringLiteral("Imprimir Recepción"));
        QVERIFY(waitForTaskEnd(task));
        task = openForm();
        // Each recall is handled before the next key is sent. The due date was typed as 30 but
        // comes back as the date it stood for, 31/03/26.
        for (int control : {Proveedor, Fecha, Vence, Monto}) {
            recall(control);
            QVERIFY(testing::waitForEventsHandled(receivingWindow()));
        }
        QCOMPARE(shownText(Proveedor), QStringLiteral("P1"));
        QCOMPARE(shownText(Nombre), QStringLiteral("DISTRIBUIDORA EL LLANO"));
        QCOMPARE(shownText(Fecha), QStringLiteral("1/03/26"));
        QCOMPARE(shownText(Vence), QStringLiteral("31/03/26"));
        QCOMPARE(testing::control(receiving, Monto).decimal().toString(), QStringLiteral("99.50"));
        recall(Factura); // the posted number: refused as processed
        QCOMPARE(answerMessage(QString(), ui::ButtonOk), shown(QString::fromUtf8(processedInvoiceText)));
        QTRY_COMPARE(shownText(Factura), QString());
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    // A product gone, or a stock that would pass 32767: the message names the product, nothing is
    // posted, the form stays with its lines.
    void aRefusedPostingNamesTheProduct_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QString>("message");
        // 32761 + 5 = 32766 still fits, and 2 more would make 32768. The refusal thus comes at the
        // second line, and the stock must still be 32761 afterwards, with nothing kept from the
        // first.
        QTest::newRow("stock past 32767") << "A1" << 32761 << "La Existencia de A1 AZUCAR pasaría de 32767|La Factura no fue Procesada";
        // B2 takes the place of A1 in the products, while the lines on file still name A1.
        QTest::newRow("product gone") << "B2" << 0 << "El Producto A1 ya no Existe|La Factura no fue Procesada";
    }
    void aRefusedPostingNamesTheProduct() {
        QFETCH(QString, code);
        QFETCH(int, stock);
        QFETCH(QString, message);
        // Held in a variable because constData() points into it, and the bytes must still be there
        // when createProducts() runs.
        const QByteArray codeText = code.toLatin1();
        test::createProducts({{.codigo = codeText.constData(), .descripcion = "AZUCAR", .existencia = stock}});
        const TaskId task = openForm();
        enter(Factura, QStringLiteral("F-100"));
        enter(Proveedor, QStringLiteral("P1"));
        enter(Monto, QStringLiteral("100"));
        QTRY_COMPARE(lineRows(), 2);
        processAs(QStringLiteral("ANA"));
        QCOMPARE(answerMessage(QStringLiteral("Error...."), ui::ButtonOk), shown(message));
        QVERIFY(testing::waitForEventsHandled(receivingWindow()));
        QCOMPARE(lineRows(), 2);
        QVERIFY(!invoice(QStringLiteral("F-100")));
        QCOMPARE(recordsOf(data::transaFile), 0);
        QCOMPARE(recordsOf(data::comprasFile), 0);
        QCOMPARE(test::product(code)->existencia, stock);
        // The refusal leaves the form open, so it has to be cancelled for its task to end.
        testing::click(receiving, Cancelar);
        QVERIFY(waitForTaskEnd(task));
    }

    // A sale made on another station after the line was entered: the posting adds to the stock
    // on file, not to the stock the line form read.
    void thePostingAddsToTheStockOnFile() {
        const TaskId task = openForm();
        enter(Factura, QStringLiteral("F-300"));
        enter(Proveedor, QStringLiteral("P1"));
        QTRY_COMPARE(lineRows(), 0);
        confirmLine(InsertLine, QStringLiteral("A1"), QStringLiteral("4"), QStringLiteral("40"));
        QTRY_COMPARE(shownTotal(), QStringLiteral("40.00"));
        // Changed after the line form has closed, when that form had seen a stock of -2. The
        // posting must give 10 + 4 = 14; working from the earlier stock would give 2.
        setStockOnFile(QStringLiteral("A1"), 10);
        enter(Monto, QStringLiteral("40"));
        processAs(QStringLiteral("ANA"));
        QCOMPARE(answerMessage(QStringLiteral("Seleccione..."), ui::ButtonNo), QStringLiteral("Imprimir Recepción"));
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, 14);
    }

    // "Imprimir Recepción" answered Yes prints the posted invoice with its receiver.
    void theReportAfterThePostingNamesTheReceiver() {
        QTemporaryDir pdfFolder;
        // Sends the print to a PDF in this test's own folder, so the one file found there later is
        // this report.
        report::setPrintSettings({.pdfFolder = pdfFolder.path(), .alwaysPdf = true});
        const TaskId task = openForm();
        enter(Factura, QStringLiteral("F-100"));
        enter(Proveedor, QStringLiteral("P1"));
        enter(Monto, QStringLiteral("100"));
        QTRY_COMPARE(lineRows(), 2);
        processAs(QStringLiteral("JOSEFINA"));
        QCOMPARE(answerMessage(QStringLiteral("Seleccione..."), ui::ButtonYes), QStringLiteral("Imprimir Recepción"));
        ui::Window* preview = testing::waitForWindow(reports::markingPreviewName, 20000);
        QVERIFY(preview);
        preview->clientWidget()->findChild<QAction*>(QStringLiteral("print"))->trigger();
        QVERIFY(testing::waitForWindow(reports::printOptionsName));
        testing::click(reports::printOptionsName, reports::PrintOkButton);
        // The report runs before the form's task ends, so after this wait the PDF can be listed
        // and read.
        QVERIFY(waitForTaskEnd(task));
        const QStringList written = QDir(pdfFolder.path()).entryList({QStringLiteral("*.pdf")});
        QCOMPARE(written.size(), 1);
        QProcess text;
        // Needs the pdftotext program on the path. The last argument, a dash, sends the text to
        // standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFolder.filePath(written.front()),
                                                 QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        // Runs of blanks and line breaks become single blanks, so the searches do not depend on
        // the page layout. The totals are 5 + 2 = 7 units and 60.00 + 40.00 = 100.00.
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY(printed.contains(QStringLiteral("Factura: F-100")));
        QVERIFY(printed.contains(QStringLiteral("Totales: 7 100,00")));
        QVERIFY(printed.contains(QStringLiteral("Recibido por: JOSEFINA")));
    }

    // A new number clears what the invoice read before had and the form does not set.
    void aNewNumberClearsTheLastInvoicesFields() {
        createInvoice("F-099", "");
        const TaskId task = openForm();
        // Reads a stored header whose REFERENCIA is "PEDIDO 7". F-200 has neither header nor
        // lines, so a reference found in its posted record could only have stayed behind from
        // F-099.
        enter(Factura, QStringLiteral("F-099"));
        QTRY_COMPARE(lineRows(), 1);
        enter(Factura, QStringLiteral("F-200"));
        QTRY_COMPARE(lineRows(), 0);
        // F-099's header came with an amount of 100.00. F-200 has no lines, so its amount has to
        // be within 3.00 of zero to post.
        enter(Monto, QStringLiteral("0"));
        processAs(QStringLiteral("ANA"));
        QCOMPARE(answerMessage(QStringLiteral("Seleccione..."), ui::ButtonNo), QStringLiteral("Imprimir Recepción"));
        QVERIFY(waitForTaskEnd(task));
        const std::optional<data::FacturasRecord> posted = invoice(QStringLiteral("F-200"));
        QVERIFY(posted);
        QCOMPARE(posted->REFERENCIA.text(), QString());
        QCOMPARE(posted->PROVEEDOR.text(), QStringLiteral("P1")); // typed on the form, kept
        // The invoice read first must not be marked as processed by the posting of the second.
        QVERIFY(invoice(QStringLiteral("F-099"))->PROCESADA.isBlank());
    }

    // A write refused during the posting: nothing is posted, the form stays with its lines, and
    // processing again posts it.
    void aFailedPostingPostsNothing() {
        const TaskId task = openForm();
        enter(Factura, QStringLiteral("F-100"));
        enter(Proveedor, QStringLiteral("P1"));
        enter(Monto, QStringLiteral("100.00"));
        QTRY_COMPARE(lineRows(), 2);
        processAs(QStringLiteral("ANA"), [] {
            // One write fails and those after it go through, so the same form can post when it is
            // processed again below.
            store::testing::failNext(store::testing::Fault::Write, 1,
                                     {ErrorCode::FileSystemError, 13, "disk full"});
        });
        QVERIFY(!answerMessage(QString(), ui::ButtonOk).isEmpty());
        QVERIFY(testing::waitForEventsHandled(receivingWindow()));
        QVERIFY(!invoice(QStringLiteral("F-100")));
        QCOMPARE(recordsOf(data::transaFile), 0);
        QCOMPARE(recordsOf(data::comprasFile), 0);
        // Whatever the posting had done before the refused write must be undone, the stock
        // included. The second attempt then starts again from -2 and reaches 5; units kept from
        // the first would show as more.
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, -2);
        QCOMPARE(lineRows(), 2);
        processAs(QStringLiteral("ANA"));
        QCOMPARE(answerMessage(QStringLiteral("Seleccione..."), ui::ButtonNo), QStringLiteral("Imprimir Recepción"));
        QVERIFY(waitForTaskEnd(task));
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, 5);
    }

    // A line's read refused once the list shows the typed number's lines, while they are totalled:
    // message 35 names the lines' file over no total, the form closes and nothing is posted; the
    // lines stay on file.
    void aRefusedReadWhileTotallingCloses_data() {
        QTest::addColumn<int>("passing"); // reads let through after the number is typed
        // The first five reads come before the list shows the two lines; every read from there to
        // the end of the totals is refused in turn.
        for (int passing = 5; passing <= 9; ++passing)
            QTest::addRow("read %d", passing + 1) << passing;
    }
    void aRefusedReadWhileTotallingCloses() {
        QFETCH(int, passing);
        const TaskId task = openForm();
        auto* edit = qobject_cast<QLineEdit*>(testing::control(receiving, Factura).widget());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("F-100"));
        // Set after the typing and before Tab, so that the count starts with the reads that
        // leaving the entry causes.
        store::testing::failAfter(store::testing::Fault::Read, passing, 1,
                                  {ErrorCode::FileSystemError, 5, "Input/output error"});
        testing::keyClickFocused(Qt::Key_Tab);
        // The box is fetched without being answered, so that the list and the total can be
        // examined while the form stands still behind it.
        QMessageBox* box = testing::waitForMessage(QStringLiteral("Record Retrieval Error"));
        QVERIFY(box);
        QVERIFY(testing::messageBoxText(box).contains(QStringLiteral("from the facitems file")));
        QCOMPARE(lineRows(), 2);
        QCOMPARE(shownTotal(), QStringLiteral("0.00"));
        testing::answerMessage(box, ui::ButtonOk);
        // Nobody presses Cancelar here: the form has to close by itself once the message is
        // answered.
        QVERIFY(waitForTaskEnd(task));
        QVERIFY(!ui::findWindow(receiving));
        QVERIFY(!invoice(QStringLiteral("F-100")));
        QCOMPARE(recordsOf(data::transaFile), 0);
        QCOMPARE(test::product(QStringLiteral("A1"))->existencia, -2);
        QCOMPARE(storedLines(QStringLiteral("F-100")).size(), std::size_t(2));
    }

private:
    // Made anew by init() and destroyed by cleanup(), so each test has an environment of its own.
    std::unique_ptr<FormEnvironment> environment;
};

QTEST_MAIN(RecepcionTest)
#include "recepcion_test.moc"
