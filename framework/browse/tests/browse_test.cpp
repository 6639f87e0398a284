// The paged browse on a real record file, driven through its window: a small supplier list over
// `proveedo` by name, with an update procedure that writes what the test tells it.

#include "../../tests/framework_fixture.h"

#include "data/facturas.h"
#include "data/proveedo.h"
#include "framework/browse/browse.h"
#include "profile/folders.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/list_control.h"
#include "ui/testing/ui_testing.h"
#include "ui/window.h"
#include "values/list_format.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

using namespace orv;
using orv::data::PRO;
using orv::framework::testing::Environment;
namespace uitest = orv::ui::testing;

namespace {

// The name does three jobs: it is the procedure's name, the one the helpers wait for when a window
// should open or close, and the profile section where this browse's list formats are read and
// written.
const QString Name = QStringLiteral("Proveedores");
constexpr int List = 1;
constexpr int SelectButton = 2;
constexpr int InsertButton = 3;
constexpr int ChangeButton = 4;
constexpr int DeleteButton = 5;
constexpr int CloseButton = 8;
// Four columns of widths 44, 137, 80 and 52, in the order of `list.columns`. Several tests compare
// this text character by character with what the list reports, so it has to be spelled the way the
// list writes a format.
const QString DesignedFormat =
    QStringLiteral("44L(2)|M~CODIGO~@s10@137L(2)|M~NOMBRE~@s40@80L(2)|M~CIUDAD~@s20@52L(2)|M~TLF~@s12@");
// A leading ~ marks an item that cannot be chosen. With no record there is nothing to change,
// delete or select, which leaves the insert item.
const QString EmptyPopup = QStringLiteral("&Incorporar|~&Modificar|~&Eliminar|-|~&Seleccionar");

// What the update procedure does when it is called, and what it was asked.
struct FakeForm {
    // Used for an insert; a change writes just the name, so the record keeps its code.
    QString code;
    QString name;
    // With another response the form leaves the file as it is.
    std::int32_t response = ResponseCompleted;
    // One entry per call, in call order. An empty list shows that the form was not called at all.
    std::vector<std::int32_t> requests;
};
// The browse calls the form as a function without arguments, so test and form share this global.
// init() sets it anew.
FakeForm form;

// Acts as the update form without opening a window. It takes the request and resets it before
// anything else, records it, then works on the PRO buffer. For a change or a delete it reads
// nothing itself, so the browse must have the highlighted record in the buffer by then. The
// response is set last, for the browse to act on.
Proc Updateproveedo() {
    const std::int32_t request = SharedRequest;
    SharedRequest = RequestNone;
    form.requests.push_back(request);
    if (form.response == ResponseCompleted) {
        if (request == RequestInsert) {
            PRO.CODIGO = form.code;
            PRO.NOMBRE = form.name;
            store::add(data::proveedoFile);
        } else if (request == RequestChange) {
            PRO.NOMBRE = form.name;
            store::put(data::proveedoFile);
        } else if (request == RequestDelete) {
            store::remove(data::proveedoFile);
        }
    }
    SharedResponse = form.response;
    co_return;
}

browse::Browse* running = nullptr; // the browse of the open window

constexpr int CloseTheFile = 9; // a posted event that takes the file away from under the list

class NoteBrowse : public browse::BrowseHooks {
public:
    Task<bool> event(browse::Browse& browse, const ui::Event& event) override {
        // The tests know the browse from its first event on, because the pointer is set here;
        // Opened::settle() waits for that.
        running = &browse;
        // False hands the event on to the browse, so this hook takes nothing but the one posted
        // value.
        if (!event.is(ui::EventKind::Posted) || event.value != CloseTheFile)
            co_return false;
        store::close(data::proveedoFile);
        co_return true;
    }
};

// The list has one order, by name, with an incremental locator, and offers its actions on buttons
// as well as in the popup. badFilterBrowse() starts from this result, so a change here reaches
// that list too.
browse::BrowseProcedure supplierBrowse() {
    using ui::ControlKind;
    browse::BrowseProcedure procedure;
    procedure.procedure = Name;
    procedure.window = {
        .caption = "Actualizar Proveedores",
        .size = {340, 190},
        .controls = {
            {.number = List,
             .kind = ControlKind::List,
             .at = {4, 4, 332, 150},
             .format = DesignedFormat,
             .anchors = ui::AnchorAll},
            {.number = SelectButton,
             .kind = ControlKind::Button,
             .at = {4, 160, 50, 14},
             .text = "&Seleccionar"},
            {.number = InsertButton,
             .kind = ControlKind::Button,
             .at = {60, 160, 50, 14},
             .text = "&Incorporar"},
            {.number = ChangeButton,
             .kind = ControlKind::Button,
             .at = {116, 160, 50, 14},
             .text = "&Modificar"},
            {.number = DeleteButton,
             .kind = ControlKind::Button,
             .at = {172, 160, 50, 14},
             .text = "&Eliminar"},
            {.number = CloseButton, .kind = ControlKind::Button, .at = {228, 160, 50, 14}, .text = "&Cerrar"},
        }};
    procedure.files = {&data::proveedoFile};
    browse::BrowseSettings& list = procedure.browse;
    list.file = &data::proveedoFile;
    list.orders = {{.key = &data::ProveedoRecord::NOMKEY,
                    .field = &data::ProveedoRecord::NOMBRE,
                    .locator = browse::LocatorKind::Incremental,
                    .locatorLength = 30}};
    list.columns = {&data::ProveedoRecord::CODIGO, &data::ProveedoRecord::NOMBRE,
                    &data::ProveedoRecord::CIUDAD, &data::ProveedoRecord::TLF};
    list.buttons = {.select = SelectButton,
                    .insert = InsertButton,
                    .change = ChangeButton,
                    .remove = DeleteButton,
                    .close = CloseButton};
    list.update = &Updateproveedo;
    list.popup = {{"&Incorporar", browse::Action::Insert},
                  {"&Modificar", browse::Action::Change},
                  {"&Eliminar", browse::Action::Delete},
                  {"-"},
                  {"&Seleccionar", browse::Action::Select}};
    // Turns on stored list formats, which the tests find in the profile as "?Browse:1:ORIG" and
    // "?Browse:1:USER".
    list.listFormats = settings::ListLayoutKeys::Browse;
    list.hooks = browse::makeHooks<NoteBrowse>();
    return procedure;
}

// runBrowse() is a coroutine that takes its settings by reference, so they have to outlive the
// task; a function static does.
const browse::BrowseProcedure& instance() {
    static const browse::BrowseProcedure procedure = supplierBrowse();
    return procedure;
}

// ---- a child list: the invoices of the supplier in the PRO buffer ----------------------------------

const QString InvoicesName = QStringLiteral("FacturasProveedor");
const QString RangeOnlyName = QStringLiteral("FacturasRango"); // the same list without its filter
QString nextSupplier;     // the parent record a posted event 1 moves the list to
int counted = -1;         // the records a posted event 2 counts through the view
QString bufferAfterCount; // FAC:NUMERO in the task's record buffer after the count
constexpr int MoveToNextSupplier = 1;
constexpr int CountRecords = 2;

class InvoiceEvents : public browse::BrowseHooks {
public:
    Task<bool> event(browse::Browse& browse, const ui::Event& event) override {
        running = &browse;
        if (event.is(ui::EventKind::Posted) && event.value == MoveToNextSupplier) {
            // The range takes its value from PRO.CODIGO, so changing the buffer and refreshing is
            // enough to move the list to another supplier.
            PRO.CODIGO = nextSupplier;
            co_await browse.refreshWindow();
            co_return true;
        }
        if (event.is(ui::EventKind::Posted) && event.value == CountRecords) {
            int records = 0;
            // As a named variable the counter lives in the coroutine's frame for as long as the
            // awaited read calls it.
            const std::function<void()> count = [&records] { ++records; };
            const bool read = co_await browse.forEachRecord(count);
            // -1 separates a read that failed from a range without records, which gives 0.
            counted = read ? records : -1;
            bufferAfterCount = data::FAC.NUMERO.text();
            co_return true;
        }
        co_return false;
    }
};

// Chooses between a range with a filter on top and the range alone. The filter refers to the range
// value by the name given in `resetName`, so the two spellings must agree. The procedure names
// differ so that the helpers wait for the right window.
browse::BrowseProcedure invoiceBrowse(bool filtered) {
    browse::BrowseProcedure procedure;
    procedure.procedure = filtered ? InvoicesName : RangeOnlyName;
    procedure.window = {
        .caption = "Facturas",
        .size = {200, 160},
        .controls = {{.number = List,
                      .kind = ui::ControlKind::List,
                      .at = {4, 4, 192, 150},
                      .format = "44L(2)|_M~Número~@s10@64R(2)|_M~Fecha~C(0)@d5@68R(2)|_M~Monto~C@n-15.2@"}}};
    procedure.files = {&data::facturasFile};
    browse::BrowseSettings& list = procedure.browse;
    // The number becomes part of the queue-field names, as in BRW6::FAC:NUMERO.
    list.number = 6;
    list.file = &data::facturasFile;
    list.orders = {{.key = &data::FacturasRecord::PROKEY,
                    .field = &data::FacturasRecord::NUMERO,
                    .locator = browse::LocatorKind::Step,
                    .range = browse::Range{.field = &data::FacturasRecord::PROVEEDOR,
                                           .value = browse::fieldSource(&data::ProveedoRecord::CODIGO),
                                           .resetName = "BRW6::Sort1:Reset:pro:CODIGO"},
                    .filter = filtered ? "UPPER(fac:PROVEEDOR) = UPPER(BRW6::Sort1:Reset:pro:CODIGO)" : ""}};
    list.columns = {&data::FacturasRecord::NUMERO, &data::FacturasRecord::FECHA,
                    &data::FacturasRecord::MONTO};
    // No column shows the supplier. As a carried field it is still copied into each entry, after
    // the three shown ones.
    list.carried = {&data::FacturasRecord::PROVEEDOR};
    list.hooks = browse::makeHooks<InvoiceEvents>();
    return procedure;
}

// ---- a selection list whose sheet chooses the order --------------------------------------------------

const QString SelectName = QStringLiteral("Selectproveedo");
constexpr int SelectSheet = 3;

// Two orders on one sheet: the first tab goes with the code order and the second with the name
// order, so the tabs and `orders` must stay in the same sequence.
browse::BrowseProcedure selectBrowse() {
    using ui::ControlKind;
    browse::BrowseProcedure procedure;
    procedure.procedure = SelectName;
    procedure.window = {
        .caption = "Select a proveedo Record",
        .size = {340, 200},
        .controls = {
            {.number = List, .kind = ControlKind::List, .at = {4, 20, 332, 150}, .format = DesignedFormat},
            {.number = 2, .kind = ControlKind::Button, .at = {4, 180, 50, 14}, .text = "&Select"},
            {.number = SelectSheet, .kind = ControlKind::Sheet, .at = {4, 2, 332, 16}},
            {.number = 4, .kind = ControlKind::Tab, .text = "pro:CODKEY", .parent = SelectSheet},
            {.number = 5, .kind = ControlKind::Tab, .text = "pro:NOMKEY", .parent = SelectSheet},
            {.number = 6, .kind = ControlKind::Button, .at = {60, 180, 50, 14}, .text = "Close"},
        }};
    procedure.files = {&data::proveedoFile};
    browse::BrowseSettings& list = procedure.browse;
    list.file = &data::proveedoFile;
    list.orders = {{.key = &data::ProveedoRecord::CODKEY,
                    .field = &data::ProveedoRecord::CODIGO,
                    .locator = browse::LocatorKind::Step},
                   {.key = &data::ProveedoRecord::NOMKEY,
                    .field = &data::ProveedoRecord::NOMBRE,
                    .locator = browse::LocatorKind::Step}};
    list.sheet = SelectSheet;
    list.columns = {&data::ProveedoRecord::CODIGO, &data::ProveedoRecord::NOMBRE,
                    &data::ProveedoRecord::CIUDAD, &data::ProveedoRecord::TLF};
    list.buttons = {.select = 2, .close = 6};
    list.popup = {{"&Select", browse::Action::Select}};
    list.hooks = browse::makeHooks<NoteBrowse>();
    return procedure;
}

// The supplier list with a filter text that does not parse.
const QString BadFilterName = QStringLiteral("FiltroMalo");

browse::BrowseProcedure badFilterBrowse() {
    browse::BrowseProcedure procedure = supplierBrowse();
    procedure.procedure = BadFilterName;
    // The parenthesis of UPPER is not closed, which is what stops the parse. Key, field and
    // locator stay those of the supplier list.
    procedure.browse.orders.front().filter = QStringLiteral("UPPER(pro:NOMBRE = 'A'");
    procedure.browse.listFormats.reset();
    return procedure;
}

// A name that matches none of the others falls through to the supplier list, which is also what
// Caller asks for by default.
const browse::BrowseProcedure& procedureNamed(const QString& name) {
    static const browse::BrowseProcedure badFilter = badFilterBrowse();
    if (name == BadFilterName)
        return badFilter;
    static const browse::BrowseProcedure invoices = invoiceBrowse(true);
    static const browse::BrowseProcedure rangeOnly = invoiceBrowse(false);
    static const browse::BrowseProcedure select = selectBrowse();
    if (name == InvoicesName)
        return invoices;
    if (name == RangeOnlyName)
        return rangeOnly;
    return name == SelectName ? select : instance();
}

// The procedure that calls the browse, and what it got back.
struct Caller {
    QString procedure = Name;
    std::int32_t request = RequestNone;
    QString code;
    QString name;
    std::int32_t response = 0;
    QString chosen;
};
// callBrowse() takes the supplier and the request from here and puts the response and the chosen
// code back, so a test fills it before the task starts and reads it after the task has ended.
Caller caller;

// Plays the calling procedure. The code and name go into the PRO buffer first because the browse
// starts from them: a selection list opens at that supplier, and the invoice list takes its range
// from the code. The results are copied out once runBrowse() has returned.
Proc callBrowse() {
    PRO.CODIGO = caller.code;
    PRO.NOMBRE = caller.name;
    SharedRequest = caller.request;
    co_await browse::runBrowse(procedureNamed(caller.procedure));
    caller.response = SharedResponse;
    caller.chosen = PRO.CODIGO.text();
}

// Padding to five digits makes text order equal number order: code(7) is P00007 and code(77) is
// P00077.
QString code(int index) {
    return QStringLiteral("P%1").arg(index, 5, 10, QLatin1Char('0'));
}

// `count` names in key order, spread over the alphabet.
QStringList spreadNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // The letter never goes down as i rises, and the padded number separates names of one
        // letter, so the names come out sorted. Five names get A, F, K, P and U; of 200 names,
        // number 77 gets 77 * 26 / 200 = 10, a K.
        const int letter = i * 26 / std::max(count, 1);
        names.append(
            QStringLiteral("%1 PROVEEDOR %2").arg(QChar(u'A' + letter)).arg(i, 5, 10, QLatin1Char('0')));
    }
    return names;
}

// The file with one supplier per name, codes in the order given.
void makeSuppliers(const QStringList& names) {
    const store::FileDecl& file = data::proveedoFile;
    QCOMPARE(store::create(file), store::ErrorCode::None);
    QCOMPARE(store::open(file), store::ErrorCode::None);
    store::stream(file);
    for (int i = 0; i < names.size(); ++i) {
        // Starting from a cleared buffer keeps the previous record's values out of fields this
        // loop does not set, such as TLF, which tests expect to be blank.
        store::clear(file);
        PRO.CODIGO = code(i);
        PRO.NOMBRE = names[i];
        PRO.CIUDAD = QStringLiteral("CARACAS");
        QCOMPARE(store::add(file), store::ErrorCode::None);
    }
    store::flush(file);
    // Closed again so that the browse opens the file itself, from its procedure's `files`.
    store::close(file);
}

// The texts of the menu's items that can be chosen.
QStringList enabledItems(const QMenu& menu) {
    QStringList enabled;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->isEnabled())
            enabled.append(action->text());
    }
    return enabled;
}

// The open browse's window, once it has handled every event it was given.
class Opened {
public:
    explicit Opened(const QString& procedure = Name)
        : procedure_(procedure), window_(uitest::waitForWindow(procedure)) {
        // Throwing stops the test function as well; a QVERIFY here would return from the
        // constructor alone.
        if (!window_)
            throw std::runtime_error("the browse did not open");
        settle();
    }

    ui::Window& window() const { return *window_; }
    ui::ListControl& list() const { return window_->list(List); }
    browse::Browse& engine() const { return *running; }
    int rows() const { return list().visibleRows(); }
    // Column 2 is the name in the supplier lists. The invoice test reads column 1 itself.
    QString highlighted() const { return list().cell(list().choice(), 2); }
    QStringList shown() const {
        QStringList names;
        for (int row = 1; row <= list().rowCount(); ++row)
            names.append(list().cell(row, 2));
        return names;
    }
    // Two waits are needed. The first lasts until the browse has shown itself through `running`,
    // has chosen an order and the window's queue is empty. The second covers an event already
    // taken off the queue whose handling has not finished; without it a test could read a page
    // that is still being filled.
    void settle() const {
        uitest::waitUntil(
            [this] { return running && running->sortOrder() != 0 && !window_->hasPendingEvent(); });
        uitest::waitForEventsHandled(*window_);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        uitest::keyClick(procedure_, List, key, modifiers);
        settle();
    }
    // Each character is settled before the next is sent, so a test sees one search per character,
    // each on the page the last one left.
    void type(const QString& text) const {
        for (const QChar c : text) {
            uitest::keyClicks(procedure_, List, QString(c));
            settle();
        }
    }
    // Pressing, moving and releasing the slider makes the scroll bar report a complete drag.
    // Setting the position without the press would look like an ordinary change of value.
    void drag(int position) const {
        QScrollBar* bar = list().widget()->findChild<QScrollBar*>();
        bar->setSliderDown(true);
        bar->setSliderPosition(position);
        bar->setSliderDown(false);
        settle();
    }
    void close() const {
        window_->post(ui::EventKind::CloseDown);
        uitest::waitForWindowClosed(procedure_);
    }
    // The popup once it shows; null when none came.
    QMenu* popup() const {
        QMenu* menu = nullptr;
        uitest::waitUntil([&] {
            menu = window_->clientWidget()->findChild<QMenu*>();
            return menu && menu->isVisible();
        });
        // The wait can run out with a menu found but still hidden, so the condition is tested
        // again.
        return menu && menu->isVisible() ? menu : nullptr;
    }

private:
    QString procedure_;
    ui::Window* window_;
};

// The order matters: `running` is cleared first so that settle() cannot mistake an earlier browse
// for the new one, and `caller` is filled before the task that reads it starts. Tests that begin
// at a given supplier set `caller.code` before this call.
TaskId startBrowse(std::int32_t request = RequestNone, const QString& procedure = Name) {
    running = nullptr;
    caller.request = request;
    caller.procedure = procedure;
    return startTask(procedure, [] { return callBrowse(); });
}

struct Invoice {
    const char* supplier;
    QString number;
};

void makeInvoices(const std::vector<Invoice>& invoices) {
    const store::FileDecl& file = data::facturasFile;
    QCOMPARE(store::create(file), store::ErrorCode::None);
    QCOMPARE(store::open(file), store::ErrorCode::None);
    for (const Invoice& invoice : invoices) {
        store::clear(file);
        data::FAC.PROVEEDOR = QString::fromLatin1(invoice.supplier);
        data::FAC.NUMERO = invoice.number;
        data::FAC.FECHA = 80000;
        QCOMPARE(store::add(file), store::ErrorCode::None);
    }
    store::close(file);
}

QStringList slice(const QStringList& names, qsizetype from, qsizetype count) {
    return names.mid(from, count);
}

} // namespace

// Each test builds its own Environment and files, starts a browse as a task and drives it from
// outside through an Opened object, by keys, mouse or posted events. Expected pages are mostly
// slices of the stored names, worked out from the row count the window really has. A function
// ending in _data supplies the rows for the test of the same name.
class BrowseTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void emptyFile();
    void rightClickBelowTheRows_data();
    void rightClickBelowTheRows();
    void locatorShownUntilTheHighlightMoves();
    void fewerRecordsThanRows();
    void lineDownAtTheEnd();
    void pageUpNearTheTop();
    void scrollPastAChangedEntry_data();
    void scrollPastAChangedEntry();
    void deleteEntry_data();
    void deleteEntry();
    void changeRebuildsAroundTheChangedRecord();
    void focusRegainKeepsTheHighlightAmongEqualKeys();
    void incrementalLocator();
    void thumbDrag_data();
    void thumbDrag();
    void thumbDragToTheMiddle();
    void selection_data();
    void selection();
    void listFormatsWithF8();
    void movedColumnsSurviveReopening();
    void damagedUserFormatShowsTheDesign_data();
    void damagedUserFormatShowsTheDesign();
    void resizeChangesTheRows();
    void widerColumnsTakeARow();
    void filterThatDoesNotParse();
    void readFailureClosesTheList();
    void childListReadsOnlyItsRange_data();
    void childListReadsOnlyItsRange();
    void sheetChoosesTheOrder();
};

// Qt runs this before each test function and each data row. Without it, requests recorded by one
// row would still be in `form` for the next.
void BrowseTest::init() {
    form = {.code = QStringLiteral("N0001"), .name = QStringLiteral("NUEVO")};
    caller = {};
}

void BrowseTest::emptyFile() {
    Environment environment;
    makeSuppliers({});
    startBrowse();
    Opened browse;
    QCOMPARE(browse.list().rowCount(), 0);
    // Changing and deleting need a record, inserting does not. The select button is hidden for
    // another reason: this browse was not called to select.
    QVERIFY(!browse.window().control(ChangeButton).enabled());
    QVERIFY(!browse.window().control(DeleteButton).enabled());
    QVERIFY(browse.window().control(InsertButton).enabled());
    QVERIFY(browse.window().control(SelectButton).hidden());
    QCOMPARE(running->popupText(), EmptyPopup);
    // No locator acts and no scroll request is served.
    browse.type(QStringLiteral("a"));
    browse.key(Qt::Key_PageDown);
    QCOMPARE(running->locatorLength(), 0);
    QCOMPARE(browse.list().rowCount(), 0);
    QVERIFY(form.requests.empty());

    // The menu as it opens: only "&Incorporar" can be chosen; choosing it inserts.
    browse.window().post(
        ui::Event{.kind = ui::EventKind::NewSelection, .control = List, .key = ui::MouseRight});
    QMenu* menu = browse.popup();
    QVERIFY(menu);
    QCOMPARE(enabledItems(*menu), QStringList{QStringLiteral("&Incorporar")});
    menu->actions().first()->trigger();
    browse.settle();
    QCOMPARE(form.requests, std::vector<std::int32_t>{RequestInsert});
    QCOMPARE(browse.shown(), QStringList{QStringLiteral("NUEVO")});
    QVERIFY(browse.window().control(ChangeButton).enabled());
    QVERIFY(browse.window().control(DeleteButton).enabled());

    // The Insert key inserts as well.
    form.code = QStringLiteral("N0002");
    form.name = QStringLiteral("ALFA");
    browse.key(Qt::Key_Insert);
    // ALFA is added second but sorts before NUEVO, so the new record has to appear above the old
    // one and take the highlight.
    QCOMPARE(browse.shown(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("NUEVO")}));
    QCOMPARE(browse.highlighted(), QStringLiteral("ALFA"));
    browse.close();
}

// A right click where no row is (an empty list, the blank area below the last row) opens the
// popup too, with the items that cannot run greyed; the highlight stays where it was.
void BrowseTest::rightClickBelowTheRows_data() {
    QTest::addColumn<int>("suppliers");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("empty list") << 0 << QStringList{"&Incorporar"};
    // Three suppliers leave blank area below the last row. The select item is missing from both
    // expectations because this browse is not called to select.
    QTest::newRow("below three rows") << 3 << QStringList{"&Incorporar", "&Modificar", "&Eliminar"};
}

void BrowseTest::rightClickBelowTheRows() {
    QFETCH(int, suppliers);
    QFETCH(QStringList, enabled);
    Environment environment;
    makeSuppliers(spreadNames(suppliers));
    startBrowse();
    Opened browse;
    const int highlighted = browse.list().choice();
    auto* table = browse.list().widget()->findChild<QTableWidget*>();
    QVERIFY(table);
    QWidget* area = table->viewport();
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(area->width() / 2, area->height() - 4));
    QMenu* menu = browse.popup();
    QVERIFY(menu);
    QCOMPARE(enabledItems(*menu), enabled);
    menu->close();
    browse.settle();
    QCOMPARE(browse.list().choice(), highlighted);
    QVERIFY(form.requests.empty());
    browse.close();
}

void BrowseTest::fewerRecordsThanRows() {
    Environment environment;
    const QStringList names = spreadNames(3);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    QVERIFY(browse.rows() > 3);
    QCOMPARE(browse.shown(), names);
    QVERIFY(!browse.list().scrollBarShown());
    QCOMPARE(browse.list().choice(), 1);
    // There is no further page to read, so Page Down moves the highlight to the last of the three
    // rows instead.
    browse.key(Qt::Key_PageDown);
    QCOMPARE(browse.shown(), names);
    QCOMPARE(browse.list().choice(), 3);
    browse.close();
}

void BrowseTest::lineDownAtTheEnd() {
    Environment environment;
    const QStringList names = spreadNames(200);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    const int rows = browse.rows();
    QVERIFY(browse.list().scrollBarShown());
    // Ctrl+End goes to the last page with the highlight on its last row; with 10 rows that is
    // names 190 to 199. The Down that follows finds nothing to read and must change neither page
    // nor highlight.
    browse.key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(browse.shown(), slice(names, names.size() - rows, rows));
    QCOMPARE(browse.list().choice(), rows);
    browse.key(Qt::Key_Down);
    QCOMPARE(browse.shown(), slice(names, names.size() - rows, rows));
    QCOMPARE(browse.list().choice(), rows);
    browse.close();
}

void BrowseTest::pageUpNearTheTop() {
    Environment environment;
    makeSuppliers(spreadNames(200));
    startBrowse();
    Opened browse;
    const int rows = browse.rows();
    const QStringList names = spreadNames(200);
    // Down to the last row, then three more: the page starts after three earlier records.
    for (int i = 0; i < rows - 1 + 3; ++i)
        browse.key(Qt::Key_Down);
    QCOMPARE(browse.shown(), slice(names, 3, rows));
    QCOMPARE(browse.list().choice(), rows);
    // With 10 rows the page holds names 3 to 12, and just 3 records come before it. The page
    // becomes names 0 to 9, and the expected row is 10 less the 7 rows the view did not have,
    // which is 3.
    browse.key(Qt::Key_PageUp);
    QCOMPARE(browse.shown(), slice(names, 0, rows));
    QCOMPARE(browse.list().choice(), 3);
    browse.close();
}

// Another station deletes or renames the record of the entry a scroll reads on from: the scroll
// reads what follows that entry's old place, and the page keeps the entry as it was read.
void BrowseTest::scrollPastAChangedEntry_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("lastEntry"); // the entry changed: the page's last one, or its first
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("firstShown"); // the shown page afterwards: names from this one on
    for (const char* change : {"delete", "rename"}) {
        const QString what = QString::fromLatin1(change);
        QTest::addRow("line down, last entry: %s", change) << int(Qt::Key_Down) << true << what << 4;
        // -1 stands for rows + 3, the page right after the one the test sets up, since the number
        // of rows is unknown until the window is open. Page up expects 0 because just three
        // records come before that page.
        QTest::addRow("page down, last entry: %s", change) << int(Qt::Key_PageDown) << true << what << -1;
        QTest::addRow("line up, first entry: %s", change) << int(Qt::Key_Up) << false << what << 2;
        QTest::addRow("page up, first entry: %s", change) << int(Qt::Key_PageUp) << false << what << 0;
    }
}

void BrowseTest::scrollPastAChangedEntry() {
    QFETCH(int, key);
    QFETCH(bool, lastEntry);
    QFETCH(QString, change);
    QFETCH(int, firstShown);
    Environment environment;
    const QStringList names = spreadNames(200);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    const int rows = browse.rows();
    // The page from the fourth record on, the highlight on its edge row in the scroll's direction.
    for (int i = 0; i < rows - 1 + 3; ++i)
        browse.key(Qt::Key_Down);
    // For the first entry the highlight walks back up inside the page, rows - 1 steps from the
    // last row to row 1, so the page itself does not move.
    for (int i = 0; !lastEntry && i < rows - 1; ++i)
        browse.key(Qt::Key_Up);
    QCOMPARE(browse.shown(), slice(names, 3, rows));

    // The test opens the file for itself, outside the browse's task, so the record changes without
    // the browse being told.
    QCOMPARE(store::open(data::proveedoFile), store::ErrorCode::None);
    // The page holds names 3 to rows + 2: with 10 rows the last entry is name 12 and the first is
    // name 3.
    PRO.NOMBRE = names[lastEntry ? rows + 2 : 3];
    QCOMPARE(store::get(data::ProveedoRecord::NOMKEY), store::ErrorCode::None);
    if (change == QLatin1String("delete")) {
        QCOMPARE(store::remove(data::proveedoFile), store::ErrorCode::None);
    } else {
        // The new name sorts after the whole file. A scroll down that went on from the record's
        // new place would find nothing there, and a scroll up would show names from the end, so
        // the expected page proves that the old place was used.
        PRO.NOMBRE = QStringLiteral("ZZ RENOMBRADO");
        QCOMPARE(store::put(data::proveedoFile), store::ErrorCode::None);
    }
    store::close(data::proveedoFile);

    browse.key(static_cast<Qt::Key>(key));
    QCOMPARE(browse.shown(), slice(names, firstShown < 0 ? rows + 3 : firstShown, rows));
    browse.close();
}

void BrowseTest::deleteEntry_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("expectedName");
    // These are the names before the deletion. Deleting row 2 brings names[2] up to that row,
    // while row 5 has no follower, so names[3] on row 4 is expected.
    const QStringList names = spreadNames(5);
    QTest::newRow("the last entry: the new last one") << 5 << 4 << names[3];
    QTest::newRow("a middle entry: the one that followed") << 2 << 2 << names[2];
    QTest::newRow("the first entry: the one that followed") << 1 << 1 << names[1];
}

void BrowseTest::deleteEntry() {
    QFETCH(int, row);
    QFETCH(int, expectedRow);
    QFETCH(QString, expectedName);
    Environment environment;
    QStringList names = spreadNames(5);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    for (int i = 1; i < row; ++i)
        browse.key(Qt::Key_Down);
    QCOMPARE(browse.list().choice(), row);
    browse.key(Qt::Key_Delete);
    QCOMPARE(form.requests, std::vector<std::int32_t>{RequestDelete});
    names.removeAt(row - 1);
    QCOMPARE(browse.shown(), names);
    QCOMPARE(browse.list().choice(), expectedRow);
    QCOMPARE(browse.highlighted(), expectedName);
    browse.close();
}

void BrowseTest::changeRebuildsAroundTheChangedRecord() {
    Environment environment;
    const QStringList names = spreadNames(200);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    // The new name moves the first record into the middle of the file: of 200 names, 93 to 99
    // begin with M, and this one sorts after them. The page has to follow the record there, so the
    // old first name must be gone from it.
    form.name = QStringLiteral("M RENOMBRADO");
    browse.key(Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(form.requests, std::vector<std::int32_t>{RequestChange});
    QCOMPARE(browse.highlighted(), QStringLiteral("M RENOMBRADO"));
    QVERIFY(!browse.shown().contains(names[0]));
    browse.close();
}

// Suppliers of one name share their key value: the list read again when the window regains the
// focus stays on the one that was highlighted, not on the first of that name.
void BrowseTest::focusRegainKeepsTheHighlightAmongEqualKeys() {
    Environment environment;
    makeSuppliers({"ALFA", "MISMO", "MISMO", "MISMO", "ZETA"});
    startBrowse();
    Opened browse;
    // Three steps lead to row 4, the last of the equal names. Its code, P00003, identifies it,
    // since the names in column 2 are the same.
    for (int row = 1; row < 4; ++row)
        browse.key(Qt::Key_Down);
    QCOMPARE(browse.list().cell(browse.list().choice(), 1), code(3));
    browse.window().post(ui::EventKind::FocusRegained);
    browse.settle();
    QCOMPARE(browse.list().cell(browse.list().choice(), 1), code(3));
    QCOMPARE(browse.shown(), (QStringList{"ALFA", "MISMO", "MISMO", "MISMO", "ZETA"}));
    browse.close();
}

void BrowseTest::incrementalLocator() {
    Environment environment;
    QStringList names{"ALVAREZ", "BLANCO", "GA", "GABRIEL", "GARCIA", "GARZA", "GOMEZ", "HERNANDEZ"};
    // The J to Z part of 60 spread names, 39 of them, follows HERNANDEZ in order. It makes the
    // file longer without adding another name that begins with G.
    names += spreadNames(60).filter(QRegularExpression(QStringLiteral("^[J-Z]")));
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    // The locator keeps "gar" as typed, while the search ignores case and stops at GARCIA, the
    // first name not below GAR.
    browse.type(QStringLiteral("gar"));
    QCOMPARE(browse.highlighted(), QStringLiteral("GARCIA"));
    QCOMPARE(running->locatorText(), QStringLiteral("gar"));
    // Taking off the r searches again with "ga". The highlight has to go back up for this, since
    // GA lies above GARCIA.
    browse.key(Qt::Key_Backspace);
    QCOMPARE(running->locatorText(), QStringLiteral("ga"));
    QCOMPARE(browse.highlighted(), QStringLiteral("GA"));
    // A scroll event clears the locator.
    browse.key(Qt::Key_PageDown);
    QCOMPARE(running->locatorLength(), 0);
    QCOMPARE(running->locatorText(), QString());
    browse.close();
}

// The typed text shows in the status bar while the locator holds it; moving the highlight within
// the page clears it, so that what is typed next starts a new search.
void BrowseTest::locatorShownUntilTheHighlightMoves() {
    Environment environment;
    makeSuppliers({"ALVAREZ", "BLANCO", "CARLOS", "CASTRO", "DANIEL", "DAVID", "ELENA"});
    QStatusBar status;
    // The frame is given a pointer to this local bar, so the last step of the test takes it away
    // again.
    ui::setFrameStatusBar(&status);
    startBrowse();
    Opened browse;
    browse.key(Qt::Key_Home);
    browse.type(QStringLiteral("c"));
    QCOMPARE(browse.highlighted(), QStringLiteral("CARLOS"));
    QCOMPARE(status.currentMessage(), QStringLiteral("c"));
    browse.key(Qt::Key_Down);
    QCOMPARE(browse.highlighted(), QStringLiteral("CASTRO"));
    QCOMPARE(running->locatorText(), QString());
    QCOMPARE(status.currentMessage(), QString());
    // Moving the highlight emptied the locator, so the d starts a new text. Had the c been kept,
    // the text would now be "cd".
    browse.type(QStringLiteral("d"));
    QCOMPARE(running->locatorText(), QStringLiteral("d"));
    QCOMPARE(browse.highlighted(), QStringLiteral("DANIEL"));
    browse.close();
    ui::setFrameStatusBar(nullptr);
}

void BrowseTest::thumbDrag_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("firstPage");
    // thumbPosition() gives 0 for the top and never 1, but a drag can stop at either, so both must
    // lead to the first page.
    QTest::newRow("to 0: the first page") << 0 << true;
    QTest::newRow("to 1: the first page") << 1 << true;
    QTest::newRow("to 100: the last page") << 100 << false;
}

void BrowseTest::thumbDrag() {
    QFETCH(int, position);
    QFETCH(bool, firstPage);
    Environment environment;
    const QStringList names = spreadNames(300);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    const int rows = browse.rows();
    // Two pages down first, so that a drag to the top has to move the list.
    browse.key(Qt::Key_PageDown);
    browse.key(Qt::Key_PageDown);
    browse.drag(position);
    QCOMPARE(browse.shown(), firstPage ? slice(names, 0, rows) : slice(names, names.size() - rows, rows));
    QCOMPARE(browse.list().choice(), firstPage ? 1 : rows);
    // The first record sorts at or just above stop 1, the last one near stop 100.
    if (firstPage)
        QVERIFY(browse.list().thumb() <= 2);
    else
        QVERIFY(browse.list().thumb() >= 90);
    browse.close();
}

void BrowseTest::thumbDragToTheMiddle() {
    Environment environment;
    const QStringList names = spreadNames(300);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    const browse::Distribution* stops = running->distribution();
    QVERIFY(stops);
    // Element 49 is stop 50. The lowest and highest of these 300 names begin with "A PR" and "Z
    // PR", which read as 39816 and 531891. The step is therefore 4970 and stop 50 the number
    // 283346, written NJRH. The padding is trimmed for the comparisons below.
    const QString stop50 = QString::fromLatin1((*stops)[49]).trimmed();
    browse.drag(50);
    const QString found = browse.highlighted();
    QVERIFY2(found >= stop50, qPrintable(found + " / " + stop50));
    const qsizetype index = names.indexOf(found);
    QVERIFY(index > 0);
    // The name before must lie below the stop, which proves that the first match was taken. The N
    // names are still below NJRH because a blank sorts before J, so the search ends at name 162,
    // the first O.
    QVERIFY(names[index - 1] < stop50);
    // The thumb is the first stop not below the record found: stop 50 or a later one.
    const int thumb = browse.list().thumb();
    QVERIFY2(thumb >= 50 && thumb <= 100, qPrintable(QString::number(thumb)));
    // Element thumb - 2 is the stop before the thumb's. For name 162 thumbPosition() gives 53, the
    // first stop that begins with O, and stop 52 still begins with N.
    QVERIFY(QString::fromLatin1((*stops)[static_cast<std::size_t>(thumb - 2)]) < found);
    browse.close();
}

void BrowseTest::selection_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("a double click chooses the highlighted record") << true;
    QTest::newRow("the close button cancels") << false;
}

void BrowseTest::selection() {
    QFETCH(bool, choose);
    Environment environment;
    const QStringList names = spreadNames(200);
    makeSuppliers(names);
    // The caller's buffer holds supplier 77. A browse called to select opens with that record on
    // its first row instead of at the start of the file.
    caller.code = code(77);
    caller.name = names[77];
    startBrowse(RequestSelect);
    Opened browse;
    QCOMPARE(browse.highlighted(), names[77]);
    QCOMPARE(browse.list().choice(), 1);
    QVERIFY(!browse.window().control(SelectButton).hidden());
    QVERIFY(browse.window().control(SelectButton).enabled());
    // No item carries a ~ here: there is a record to act on, and the browse was called to select.
    QCOMPARE(running->popupText(), QStringLiteral("&Incorporar|&Modificar|&Eliminar|-|&Seleccionar"));
    if (choose)
        uitest::doubleClick(Name, List);
    else
        uitest::click(Name, CloseButton);
    QVERIFY(uitest::waitForWindowClosed(Name));
    // Waiting for the window is not enough, because callBrowse() copies the response and the
    // chosen code after runBrowse() has returned.
    QVERIFY(uitest::waitForAllTasksEnded());
    QCOMPARE(caller.response, choose ? ResponseCompleted : ResponseCancelled);
    if (choose)
        QCOMPARE(caller.chosen, code(77));
    QVERIFY(form.requests.empty());
}

void BrowseTest::listFormatsWithF8() {
    Environment environment;
    makeSuppliers(spreadNames(20));
    const QString user =
        QStringLiteral("44L(2)|M~CODIGO~@s10@100L(2)|M~NOMBRE~@s40@80L(2)|M~CIUDAD~@s20@52L(2)|M~TLF~@s12@");
    programProfile().write(Name, u"?Browse:1:USER", user);
    startBrowse();
    Opened browse;
    // The width is read back from the list's own format text. The checks allow a difference of 1,
    // since the header holds its widths in pixels and the format does not.
    const auto nameWidth = [&browse] {
        return ListFormat::parse(browse.list().formatText())->columns[1].width;
    };
    const QString opened = browse.list().formatText();
    QVERIFY(std::abs(nameWidth() - 100) <= 1);
    auto* table = browse.list().widget()->findChild<QTableWidget*>();
    table->horizontalHeader()->resizeSection(1, table->horizontalHeader()->sectionSize(1) + 60);
    QVERIFY(nameWidth() > 110);
    // F8 does not bring back the drag just made: the first press shows the designed layout, the
    // second the user format as it was when the list opened, with about 100 for the name column.
    browse.key(Qt::Key_F8);
    QVERIFY(std::abs(nameWidth() - 137) <= 1);
    browse.key(Qt::Key_F8);
    QCOMPARE(browse.list().formatText(), opened);
    QCOMPARE(browse.list().rowCount(), browse.rows());
    browse.close();
    QCOMPARE(programProfile().read(Name, u"?Browse:1:ORIG"), DesignedFormat);
    QCOMPARE(programProfile().read(Name, u"?Browse:1:USER"), opened);
}

// The headings from left to right, each with the text of the first row under it.
QStringList shownColumns(const ui::ListControl& list) {
    const QHeaderView* header = list.widget()->findChild<QTableWidget*>()->horizontalHeader();
    QStringList shown;
    for (int place = 0; place < header->count(); ++place) {
        // The header knows each column by its designed index wherever it has been dragged. The
        // list's format and cells keep the designed order too, so one index serves both; cell()
        // counts columns from 1.
        const int designed = header->logicalIndex(place);
        shown.append(list.format().columns[static_cast<std::size_t>(designed)].header + u'=' +
                     list.cell(1, designed + 1));
    }
    return shown;
}

void BrowseTest::movedColumnsSurviveReopening() {
    Environment environment;
    const QStringList names = spreadNames(20);
    makeSuppliers(names);
    // A column that has left its designed place carries that place between # signs. CIUDAD,
    // designed third, is now first, while TLF is still fourth and has no mark.
    const QString moved = QStringLiteral(
        "80L(2)|M#3#~CIUDAD~@s20@44L(2)|M#1#~CODIGO~@s10@137L(2)|M#2#~NOMBRE~@s40@52L(2)|M~TLF~@s12@");
    const QStringList movedColumns{"CIUDAD=CARACAS", "CODIGO=" + code(0), "NOMBRE=" + names[0], "TLF="};
    const QStringList designedColumns{"CODIGO=" + code(0), "NOMBRE=" + names[0], "CIUDAD=CARACAS", "TLF="};
    startBrowse();
    {
        Opened browse;
        browse.list().widget()->findChild<QTableWidget*>()->horizontalHeader()->moveSection(2, 0);
        QCOMPARE(browse.list().formatText(), moved);
        QCOMPARE(shownColumns(browse.list()), movedColumns);
        browse.close();
    }
    QCOMPARE(programProfile().read(Name, u"?Browse:1:USER"), moved);
    // The second browse has just the profile to go by, so it shows whether closing the first one
    // stored the moved order.
    startBrowse();
    Opened browse;
    QCOMPARE(browse.list().formatText(), moved);
    QCOMPARE(shownColumns(browse.list()), movedColumns);
    browse.key(Qt::Key_F8);
    QCOMPARE(browse.list().formatText(), DesignedFormat);
    QCOMPARE(shownColumns(browse.list()), designedColumns);
    browse.key(Qt::Key_F8);
    QCOMPARE(shownColumns(browse.list()), movedColumns);
    browse.close();
    QCOMPARE(programProfile().read(Name, u"?Browse:1:ORIG"), DesignedFormat);
    QCOMPARE(programProfile().read(Name, u"?Browse:1:USER"), moved);
}

void BrowseTest::damagedUserFormatShowsTheDesign_data() {
    QTest::addColumn<QString>("user");
    // The first 30 characters end after "137L(2)|M", so the second column has neither heading nor
    // picture and the other two are gone.
    QTest::newRow("cut") << DesignedFormat.left(30);
    QTest::newRow("designed places of fewer columns")
        << QStringLiteral("137L(2)|M#2#~NOMBRE~@s40@44L(2)|M#1#~CODIGO~@s10@");
    // CIUDAD and CODIGO both claim place 3, which leaves place 1 to no column.
    QTest::newRow("designed place repeated") << QStringLiteral(
        "80L(2)|M#3#~CIUDAD~@s20@44L(2)|M#3#~CODIGO~@s10@137L(2)|M#2#~NOMBRE~@s40@52L(2)|M~TLF~@s12@");
}

// The designed layout is shown, and stored as the user's when the list closes.
void BrowseTest::damagedUserFormatShowsTheDesign() {
    QFETCH(QString, user);
    Environment environment;
    const QStringList names = spreadNames(20);
    makeSuppliers(names);
    programProfile().write(Name, u"?Browse:1:USER", user);
    startBrowse();
    Opened browse;
    QCOMPARE(browse.list().formatText(), DesignedFormat);
    QCOMPARE(shownColumns(browse.list()),
             (QStringList{"CODIGO=" + code(0), "NOMBRE=" + names[0], "CIUDAD=CARACAS", "TLF="}));
    browse.close();
    QCOMPARE(programProfile().read(Name, u"?Browse:1:USER"), DesignedFormat);
}

void BrowseTest::resizeChangesTheRows() {
    Environment environment;
    const QStringList names = spreadNames(300);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    const int before = browse.rows();
    // Leaving the first page puts records on both sides of the page, so the larger list can be
    // filled from either end.
    browse.key(Qt::Key_PageDown);
    browse.key(Qt::Key_Down);
    const QString highlighted = browse.highlighted();
    QWidget* frame = browse.window().frameWidget();
    // The list is anchored on every side, so it grows with the window and has room for more rows.
    frame->resize(frame->width(), frame->height() + 200);
    QVERIFY(uitest::waitUntil([&] { return browse.rows() > before; }));
    browse.settle();
    const int after = browse.rows();
    QCOMPARE(browse.list().rowCount(), after);
    QCOMPARE(browse.highlighted(), highlighted);
    // Where the longer page begins is left open. It must be an unbroken run of records that still
    // holds the highlighted one.
    const qsizetype first = names.indexOf(browse.list().cell(1, 2));
    QCOMPARE(browse.shown(), slice(names, first, after));
    browse.close();
}

// Columns dragged wider than the list bring its horizontal scroll bar, which takes the height of
// a row: the next page has one entry less.
void BrowseTest::widerColumnsTakeARow() {
    Environment environment;
    const QStringList names = spreadNames(300);
    makeSuppliers(names);
    startBrowse();
    Opened browse;
    const int before = browse.rows();
    QCOMPARE(browse.shown(), slice(names, 0, before));
    auto* table = browse.list().widget()->findChild<QTableWidget*>();
    table->horizontalHeader()->resizeSection(1, table->horizontalHeader()->sectionSize(1) + 600);
    QVERIFY(browse.list().horizontalScrollBarShown());
    const int after = browse.rows();
    QCOMPARE(after, before - 1);
    // Page Down goes on from the last entry the page held before the scroll bar took its row. With
    // 10 rows before and 9 after, names 10 to 18 are expected, so no record is skipped.
    browse.key(Qt::Key_PageDown);
    QCOMPARE(browse.shown(), slice(names, before, after));
    browse.close();
}

void BrowseTest::filterThatDoesNotParse() {
    Environment environment;
    const QStringList names = spreadNames(5);
    makeSuppliers(names);
    startBrowse(RequestNone, BadFilterName);
    // The box appears before the list is ready, so it must be answered before an Opened object can
    // settle.
    const framework::testing::AnsweredBox box =
        framework::testing::answerMessage(ui::ButtonOk, "View Open Error");
    QVERIFY(box.shown);
    QVERIFY2(box.text.endsWith(
                 QStringLiteral("attempting to open the current VIEW. Filter and Range Limits ignored.")),
             qPrintable(box.text));
    Opened list(BadFilterName);
    QCOMPARE(list.shown(), names);
    list.close();
}

void BrowseTest::readFailureClosesTheList() {
    Environment environment;
    makeSuppliers(spreadNames(200));
    startBrowse();
    Opened list;
    list.window().post(ui::EventKind::Posted, 0, CloseTheFile);
    list.settle();
    // Posted directly instead of through key(), whose settle() would wait for an event that cannot
    // finish until the message boxes are answered.
    list.window().post(ui::EventKind::ScrollPageDown, List);
    // Positioning at the page's last entry fails first (the engine goes on), then the read.
    QVERIFY(framework::testing::answerMessage(ui::ButtonOk, "View Open Error").shown);
    const framework::testing::AnsweredBox box =
        framework::testing::answerMessage(ui::ButtonOk, "Record Retrieval Error");
    QVERIFY(box.shown);
    QCOMPARE(box.text,
             QStringLiteral("Error: (File Not Open (37)) attempting to access a record from the proveedo "
                            "file.  Returning to previous window."));
    QVERIFY(uitest::waitForWindowClosed(Name));
    QVERIFY(uitest::waitForAllTasksEnded());
    QCOMPARE(caller.response, ResponseCancelled);
}

void BrowseTest::childListReadsOnlyItsRange_data() {
    QTest::addColumn<QString>("procedure");
    QTest::newRow("range and filter") << InvoicesName;
    QTest::newRow("range alone") << RangeOnlyName;
}

void BrowseTest::childListReadsOnlyItsRange() {
    QFETCH(QString, procedure);
    Environment environment;
    // P1 and P3 enclose P2 in key order, so a read past either end of the range would show up as a
    // Z or an E number.
    std::vector<Invoice> invoices{{"P1", "Z01"}, {"P1", "Z02"}, {"P3", "E01"}, {"P3", "E02"}, {"P3", "E03"}};
    QStringList ofP2;
    // Forty numbers, A01 to D10, more than a page shows, so that scrolling and locating have
    // records beyond the first page to reach.
    for (const char* letter : {"A", "B", "C", "D"}) {
        for (int i = 1; i <= 10; ++i)
            ofP2.append(QStringLiteral("%1%2").arg(QLatin1String(letter)).arg(i, 2, 10, QLatin1Char('0')));
    }
    for (const QString& number : ofP2)
        invoices.push_back({number == QLatin1String("B05") ? "p2" : "P2", number}); // keys ignore case
    makeInvoices(invoices);
    caller.code = QStringLiteral("P2");
    startBrowse(RequestNone, procedure);
    Opened list(procedure);
    const int rows = list.rows();
    QVERIFY(rows < ofP2.size());
    const auto numbers = [&list] {
        QStringList shown;
        for (int row = 1; row <= list.list().rowCount(); ++row)
            shown.append(list.list().cell(row, 1));
        return shown;
    };
    QCOMPARE(numbers(), ofP2.mid(0, rows));
    QCOMPARE(list.engine().queueFieldNames(),
             (QStringList{"BRW6::FAC:NUMERO", "BRW6::FAC:FECHA", "BRW6::FAC:MONTO", "BRW6::FAC:PROVEEDOR",
                          "BRW6::MARK", "BRW6::POSITION"}));
    // Up on the first row would bring P1's Z02 if the range did not stop it. In the same way the
    // Down after Ctrl+End would bring P3's E01.
    list.key(Qt::Key_Up);
    QCOMPARE(numbers(), ofP2.mid(0, rows));
    list.key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(numbers(), ofP2.mid(ofP2.size() - rows, rows));
    list.key(Qt::Key_Down);
    QCOMPARE(numbers(), ofP2.mid(ofP2.size() - rows, rows));
    QVERIFY(list.engine().distribution());

    // The step locator: a new first letter locates, the same one steps down.
    list.key(Qt::Key_Home, Qt::ControlModifier);
    list.type(QStringLiteral("c"));
    QCOMPARE(list.list().cell(list.list().choice(), 1), QStringLiteral("C01"));
    list.type(QStringLiteral("c"));
    QCOMPARE(list.list().cell(list.list().choice(), 1), QStringLiteral("C02"));

    // Counting through the view reads the range and leaves the highlighted entry in the buffer.
    list.window().post(ui::EventKind::Posted, 0, CountRecords);
    list.settle();
    // All 40 are expected, however many the page holds, including the one stored under "p2".
    QCOMPARE(counted, static_cast<int>(ofP2.size()));
    QCOMPARE(bufferAfterCount, QStringLiteral("C02"));

    // Another parent record: the page is rebuilt from the start of its range.
    nextSupplier = QStringLiteral("P3");
    list.window().post(ui::EventKind::Posted, 0, MoveToNextSupplier);
    list.settle();
    // P3 has fewer invoices than the page has rows, so a leftover entry of P2 would show here.
    QCOMPARE(numbers(), (QStringList{"E01", "E02", "E03"}));
    QCOMPARE(list.list().choice(), 1);
    list.close();
}

void BrowseTest::sheetChoosesTheOrder() {
    Environment environment;
    QStringList names = spreadNames(60);
    std::reverse(names.begin(), names.end()); // codes in the reverse order of the names
    makeSuppliers(names);
    startBrowse(RequestNone, SelectName);
    Opened list(SelectName);
    QCOMPARE(list.engine().sortOrder(), 1);
    // Supplier 0 has the last name in the file, so finding code P00000 on the first row shows that
    // the list is in code order.
    QCOMPARE(list.list().cell(1, 1), code(0));
    QCOMPARE(list.engine().popupText(), QStringLiteral("~&Select"));
    QVERIFY(list.window().control(2).hidden());
    list.key(Qt::Key_Down);
    list.key(Qt::Key_Down);
    const QString highlighted = list.highlighted();
    QCOMPARE(highlighted, names[2]);

    // The name tab: the highlighted supplier is located in the new order.
    static_cast<QTabWidget*>(list.window().control(SelectSheet).widget())->setCurrentIndex(1);
    list.settle();
    // Choosing the second tab is enough to switch to the second order. The supplier from row 3 of
    // the code order stays highlighted, wherever its name sorts.
    QCOMPARE(list.engine().sortOrder(), 2);
    QCOMPARE(list.highlighted(), highlighted);
    QStringList shown = list.shown();
    QStringList sorted = shown;
    // The page is compared with its own sorted copy, since the names around the located one depend
    // on the row count.
    sorted.sort();
    QCOMPARE(shown, sorted);

    // A letter jumps to the first supplier whose name starts with it.
    list.key(Qt::Key_Home, Qt::ControlModifier);
    list.type(QStringLiteral("m"));
    QVERIFY2(list.highlighted().startsWith(u'M'), qPrintable(list.highlighted()));
    // Read backwards the list is in name order, so `at` counts the names before the one found and
    // names[size - at] is the name just before it. The first M has 28 names before it, and
    // names[32] begins with L.
    const qsizetype at = std::find(names.rbegin(), names.rend(), list.highlighted()) - names.rbegin();
    QVERIFY(at > 0);
    QVERIFY(!names[names.size() - at].startsWith(u'M')); // the supplier before it in name order
    list.close();
}

QTEST_MAIN(BrowseTest)
#include "browse_test.moc"
