// A form shaped like the sale: a header record of `venta`, its lines of `detven` in a child list
// that inserts, changes and deletes them through a line form of their own, and the header's
// subtotal recomputed by the form's hook after the first fill and after each completed line.

#include "data/detven.h"
#include "data/venta.h"
#include "form_fixture.h"
#include "framework/form/record_form.h"
#include "framework/requests.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/list_control.h"
#include "ui/testing/ui_testing.h"
#include "values/decimal.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace orv;
using namespace orv::form;
using namespace orv::form::test;
using data::DetvenRecord;
using data::DVT;
using data::VentaRecord;
using data::VTA;
namespace testing = orv::ui::testing;

namespace {

// The two procedure names tell the test helpers which open window to look in. Control numbers
// repeat between the windows: 2 is the customer in one and the code in the other.
const QString sale = QStringLiteral("PruebaVenta");
const QString line = QStringLiteral("PruebaLinea");
constexpr int Cliente = 2, Subtotal = 4, Lines = 5, InsertLine = 6, ChangeLine = 7, DeleteLine = 8,
              SaleOk = 9, SaleCancel = 10;
constexpr int Codigo = 2, Cantidad = 4, Pvp = 6, LineOk = 7, LineCancel = 8;
// The key of the sale under test. Lines stored under sale 8 are there to show that the list leaves
// other sales out.
constexpr int Operation = 7;

ui::ControlLayout button(int number, int x, int y, const char* text) {
    return {.number = number, .kind = ui::ControlKind::Button, .at = {x, y, 50, 14}, .text = text};
}

ui::WindowLayout saleWindow() {
    using ui::ControlKind;
    return {
        .caption = "Venta",
        .size = {280, 150},
        .controls = {
            {.number = 1, .kind = ControlKind::Prompt, .at = {4, 5, 40, 10}, .text = "Cliente"},
            {.number = Cliente, .kind = ControlKind::Entry, .at = {50, 4, 120, 11}, .picture = "s25"},
            {.number = 3, .kind = ControlKind::Prompt, .at = {180, 5, 40, 10}, .text = "Subtotal"},
            {.number = Subtotal, .kind = ControlKind::String, .at = {220, 5, 56, 10}, .picture = "n-14.2"},
            {.number = Lines,
             .kind = ControlKind::List,
             .at = {4, 20, 272, 90},
             .format = "48L(2)|M~Código~@s12@30R(2)|M~Cant~@n5@56R(2)|M~Neto~@n-14.2@"},
            button(InsertLine, 4, 114, "&Incorporar"),
            button(ChangeLine, 58, 114, "&Modificar"),
            button(DeleteLine, 112, 114, "&Eliminar"),
            button(SaleOk, 170, 132, "&OK"),
            button(SaleCancel, 224, 132, "&Cancelar"),
        }};
}

ui::WindowLayout lineWindow() {
    using ui::ControlKind;
    return {.caption = "Línea",
            .size = {160, 70},
            .controls = {
                {.number = 1, .kind = ControlKind::Prompt, .at = {4, 5, 40, 10}, .text = "Código"},
                {.number = Codigo, .kind = ControlKind::Entry, .at = {50, 4, 60, 11}, .picture = "s12"},
                {.number = 3, .kind = ControlKind::Prompt, .at = {4, 19, 40, 10}, .text = "Cantidad"},
                {.number = Cantidad, .kind = ControlKind::Entry, .at = {50, 18, 30, 11}, .picture = "n5"},
                {.number = 5, .kind = ControlKind::Prompt, .at = {4, 33, 40, 10}, .text = "Precio"},
                {.number = Pvp, .kind = ControlKind::Entry, .at = {50, 32, 60, 11}, .picture = "n-14.2"},
                button(LineOk, 50, 50, "&OK"),
                button(LineCancel, 104, 50, "&Cancelar"),
            }};
}

int totalsRun = 0; // the sale form's childChanged hook runs

// A new line belongs to the sale in the header buffer and comes after its last line; every
// completed field recomputes the line's net amount.
class LineHooks : public FormHooks {
public:
    // Works because the sale form is still open beneath the line form, with its header in the VTA
    // buffer. The counter rises even when the line is then cancelled.
    Task<bool> prime(RecordForm&) override {
        DVT.CONSECUTIVO = VTA.OPERACION;
        DVT.LINEA = static_cast<std::int16_t>(++lastLine);
        co_return true;
    }
    // The net amount is not a field of the line form, so it reaches the record only through this
    // step. It runs after each field, and the result is final once both quantity and price are in:
    // 3 at 4 gives 12.00.
    Task<bool> validate(RecordForm&, int) override {
        DVT.NETO = Decimal::fromUnits(DVT.CANTIDAD, 0) * DVT.PVP.value();
        co_return true;
    }
    // Static because a hooks object serves a single run of the form, while the numbering must go
    // on between runs. createSale() resets it.
    static inline int lastLine = 0;
};

// The header's subtotal: the sum of its lines' net amounts.
class SaleHooks : public FormHooks {
public:
    Task<> childChanged(RecordForm& form) override {
        Decimal sum = Decimal::fromUnits(0, 2);
        // forEachRecord() brings each listed line into the DVT buffer, from which this adds the
        // net amount: 10.00 and 20.00 make 30.00.
        const std::function<void()> add = [&sum] { sum += DVT.NETO.value(); };
        co_await form.child()->forEachRecord(add);
        VTA.SUBTOTAL = sum;
        // The sum is only in the header buffer until now; display() brings it to the window.
        // Storing it would take an OK on the sale, and these tests leave with Cancel.
        form.display();
        ++totalsRun;
    }
};

Proc Linea();

const FormSettings& lineForm() {
    // Static because the form keeps a reference to its settings, which must outlive the run.
    static const FormSettings settings{.procedure = line,
                                       .window = lineWindow(),
                                       .files = {&data::detvenFile},
                                       .file = &data::detvenFile,
                                       .fields = {{Codigo, &DetvenRecord::CODIGO},
                                                  {Cantidad, &DetvenRecord::CANTIDAD},
                                                  {Pvp, &DetvenRecord::PVP}},
                                       .firstButton = LineOk,
                                       .okButton = LineOk,
                                       .cancelButton = LineCancel,
                                       .confirmDelete = false,
                                       .hooks = makeFormHooks<LineHooks>()};
    return settings;
}

Proc Linea() {
    co_await runForm(lineForm());
}

const FormSettings& saleForm() {
    // The subtotal is marked display-only, so the validate-all pass skips it and never takes its
    // text back into the buffer. The list is limited to lines whose CONSECUTIVO equals the
    // OPERACION in the header buffer, so that buffer must hold the sale before the window opens.
    // The list's three buttons go through Linea, the procedure that runs the line form.
    static const FormSettings settings{
        .procedure = sale,
        .window = saleWindow(),
        .files = {&data::detvenFile, &data::ventaFile},
        .file = &data::ventaFile,
        .fields = {{Cliente, &VentaRecord::CLIENTE}, {Subtotal, &VentaRecord::SUBTOTAL, true}},
        .firstButton = InsertLine,
        .okButton = SaleOk,
        .cancelButton = SaleCancel,
        .child =
            browse::BrowseSettings{
                .number = 2,
                .list = Lines,
                .file = &data::detvenFile,
                .orders = {{.key = &DetvenRecord::CONKEY,
                            .field = &DetvenRecord::LINEA,
                            .range = browse::Range{.field = &DetvenRecord::CONSECUTIVO,
                                                   .value = browse::fieldSource(&VentaRecord::OPERACION)}}},
                .columns = {&DetvenRecord::CODIGO, &DetvenRecord::CANTIDAD, &DetvenRecord::NETO},
                .buttons = {.insert = InsertLine, .change = ChangeLine, .remove = DeleteLine},
                .update = &Linea},
        .hooks = makeFormHooks<SaleHooks>()};
    return settings;
}

// One detail record to store beforehand. The price is text with a decimal point, though the window
// shows amounts with a comma.
struct SaleLine {
    int sale;
    int number;
    const char* code;
    int quantity;
    const char* price;
};

// Stores the header and the given lines, closing both files again so that the form opens them
// itself. A failed QCOMPARE returns from this helper only; the calling test would run on and fail
// at a later check.
void createSale(const std::vector<SaleLine>& lines) {
    QCOMPARE(store::create(data::ventaFile), store::ErrorCode::None);
    QCOMPARE(store::open(data::ventaFile), store::ErrorCode::None);
    store::clear(data::ventaFile);
    VTA.OPERACION = Operation;
    VTA.CONSECUTIVO = Operation;
    VTA.CLIENTE = QStringLiteral("CONTADO");
    QCOMPARE(store::add(data::ventaFile), store::ErrorCode::None);
    store::close(data::ventaFile);
    QCOMPARE(store::create(data::detvenFile), store::ErrorCode::None);
    QCOMPARE(store::open(data::detvenFile), store::ErrorCode::None);
    for (const SaleLine& sold : lines) {
        // Cleared for each line so that nothing of the previous one remains in the fields not set
        // below.
        store::clear(data::detvenFile);
        DVT.CONSECUTIVO = sold.sale;
        DVT.LINEA = static_cast<std::int16_t>(sold.number);
        DVT.CODIGO = QString::fromLatin1(sold.code);
        DVT.CANTIDAD = static_cast<std::int16_t>(sold.quantity);
        DVT.PVP = Decimal::fromString(QString::fromLatin1(sold.price));
        // The same product as in LineHooks, so stored and newly entered lines add up alike.
        DVT.NETO = Decimal::fromUnits(sold.quantity, 0) * DVT.PVP.value();
        QCOMPARE(store::add(data::detvenFile), store::ErrorCode::None);
    }
    store::close(data::detvenFile);
    LineHooks::lastLine = 2;
}

// Counts the whole file, so the line of sale 8 is included.
std::int64_t storedLines() {
    store::open(data::detvenFile);
    const std::int64_t count = store::records(data::detvenFile);
    store::close(data::detvenFile);
    return count;
}

std::int32_t saleResponse = -1;

// Plays the part of the browse that would call the form: it reads the record, sets the request and
// runs the form. The file stays in use around the call, so the buffer is filled before the form
// starts.
Proc callSale() {
    co_await storage::useFile(data::ventaFile);
    store::clear(data::ventaFile);
    VTA.OPERACION = Operation;
    // The watch comes before the get, because framedUpdate() expects the record to have been read
    // under one.
    store::watch(data::ventaFile);
    store::get(VentaRecord::OPERKEY);
    SharedRequest = RequestChange;
    co_await runForm(saleForm());
    // Kept in a plain variable for the test to compare after the task has ended.
    saleResponse = SharedResponse;
    storage::releaseFile(data::ventaFile);
}

// Rows and columns count from 1: column 1 is the code and column 3 the net amount. Cells are
// trimmed because the pictures may pad them.
QStringList column(int number) {
    const ui::ListControl& list = testing::control(sale, Lines).window().list(Lines);
    QStringList cells;
    for (int row = 1; row <= list.rowCount(); ++row)
        cells.append(list.cell(row, number).trimmed());
    return cells;
}

QString subtotal() {
    return testing::control(sale, Subtotal).text().trimmed();
}

void type(const QString& procedure, int control, const QString& value) {
    auto* edit = qobject_cast<QLineEdit*>(testing::control(procedure, control).widget());
    QVERIFY(edit);
    edit->setFocus();
    // Selecting everything makes the typed text replace the old value, which matters when an
    // existing line is changed.
    edit->selectAll();
    QTest::keyClicks(edit, value);
}

// The counters are globals shared by all tests, so they are reset before each start.
TaskId openSale() {
    totalsRun = 0;
    saleResponse = -1;
    return startProcedure("Caller", &callSale);
}

} // namespace

class ChildListTest : public QObject {
    Q_OBJECT

private slots:
    // The first fill shows this sale's lines only and runs the totals once.
    void firstFillRunsTheTotals() {
        FormEnvironment world;
        createSale(
            {{Operation, 1, "A1", 2, "5.00"}, {Operation, 2, "B2", 1, "20.00"}, {8, 1, "C3", 9, "1.00"}});
        const TaskId task = openSale();
        QVERIFY(testing::waitForWindow(sale));
        // The task fills the window while events are processed, so the checks retry instead of
        // comparing once.
        QTRY_COMPARE(column(1), (QStringList{"A1", "B2"}));
        QTRY_COMPARE(subtotal(), QStringLiteral("30,00"));
        testing::click(sale, SaleCancel);
        QVERIFY(waitForTaskEnd(task));
        // Compared after the task has ended, so a late extra run of the hook would be counted as
        // well.
        QCOMPARE(totalsRun, 1);
        QCOMPARE(saleResponse, ResponseCancelled);
    }

    // Each completed line request: the line written through the line form, the list showing it,
    // the subtotal recomputed.
    void completedLineRecomputesTheTotals_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("nets");
        QTest::addColumn<QString>("total");
        QTest::addColumn<std::int64_t>("stored");
        // The new line is worth 3 at 4.00, so 30.00 becomes 42.00. The stored count is one higher
        // than the list's three rows because of the line of sale 8.
        QTest::newRow("insert") << InsertLine << QStringList{"A1", "B2", "N9"}
                                << QStringList{"10,00", "20,00", "12,00"} << "42,00" << std::int64_t(4);
        // Change acts on the first line, which the list has selected after opening: A1 at 10.00
        // becomes N9 at 12.00, and the total is 32.00.
        QTest::newRow("change") << ChangeLine << QStringList{"N9", "B2"} << QStringList{"12,00", "20,00"}
                                << "32,00" << std::int64_t(3);
        // Delete removes the same first line, leaving B2 at 20.00, with that line and the one of
        // sale 8 in the file.
        QTest::newRow("delete") << DeleteLine << QStringList{"B2"} << QStringList{"20,00"} << "20,00"
                                << std::int64_t(2);
    }

    void completedLineRecomputesTheTotals() {
        QFETCH(int, button);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, nets);
        QFETCH(QString, total);
        QFETCH(std::int64_t, stored);
        FormEnvironment world;
        createSale(
            {{Operation, 1, "A1", 2, "5.00"}, {Operation, 2, "B2", 1, "20.00"}, {8, 1, "C3", 9, "1.00"}});
        const TaskId task = openSale();
        QVERIFY(testing::waitForWindow(sale));
        // Waiting for the first total makes sure the opening run of the hook is over before the
        // button is clicked.
        QTRY_COMPARE(subtotal(), QStringLiteral("30,00"));
        testing::click(sale, button);
        // A delete never opens the line window, so only insert and change have something to fill
        // in.
        if (button != DeleteLine) {
            QVERIFY(testing::waitForWindow(line));
            type(line, Codigo, "N9");
            type(line, Cantidad, "3");
            type(line, Pvp, "4");
            // OK accepts the three entries in turn, so the price is taken and the net amount
            // computed even though the focus never left the last entry.
            testing::click(line, LineOk);
            QVERIFY(testing::waitForWindowClosed(line));
        }
        QTRY_COMPARE(column(1), codes);
        QTRY_COMPARE(column(3), nets);
        QTRY_COMPARE(subtotal(), total);
        // One run for the first fill and one for the completed request; a third would mean the
        // hook ran twice for one line.
        QCOMPARE(totalsRun, 2);
        QCOMPARE(storedLines(), stored);
        testing::click(sale, SaleCancel);
        QVERIFY(waitForTaskEnd(task));
    }

    // A line form left with Cancel completes nothing: the totals do not run again.
    void cancelledLineLeavesTheTotals() {
        FormEnvironment world;
        createSale({{Operation, 1, "A1", 2, "5.00"}});
        const TaskId task = openSale();
        QVERIFY(testing::waitForWindow(sale));
        QTRY_COMPARE(subtotal(), QStringLiteral("10,00"));
        // The line form primes a new record in the buffer, but Cancel leaves before anything is
        // added to the file.
        testing::click(sale, InsertLine);
        QVERIFY(testing::waitForWindow(line));
        testing::click(line, LineCancel);
        QVERIFY(testing::waitForWindowClosed(line));
        testing::click(sale, SaleCancel);
        QVERIFY(waitForTaskEnd(task));
        // The single run is the one of the first fill, and the file still holds just the line
        // stored at the start.
        QCOMPARE(totalsRun, 1);
        QCOMPARE(storedLines(), std::int64_t(1));
    }
};

// Supplies main() with the Qt application object that the windows need. The include after it
// brings in the meta-object code for the test class, which is declared in a source file instead of
// a header.
QTEST_MAIN(ChildListTest)
#include "child_list_test.moc"
