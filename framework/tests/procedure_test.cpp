// The procedure skeleton: requests and responses between procedures and tasks, the files counted
// and released, the placement kept, the common event handling, the exit step on every path.

#include "framework_fixture.h"

#include "data/proveedo.h"
#include "expr/expression.h"
#include "framework/procedure.h"
#include "profile/folders.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/testing/ui_testing.h"

#include <QMdiArea>
#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace orv;
using orv::framework::testing::Environment;
namespace uitest = orv::ui::testing;

namespace {

constexpr int FirstEntry = 1; // design text colour red
constexpr int SecondEntry = 2;
constexpr int ExemptEntry = 3; // no highlight
constexpr int DateEntry = 4;
constexpr int OkButton = 5;

// One layout serves all the test procedures. The entries differ so that single tests can use them:
// a red design colour, a plain one, one exempt from the highlight, and a date picture that can
// refuse what is typed.
ui::WindowLayout formLayout() {
    return {
        .caption = "Prueba",
        .size = {180, 90},
        .controls = {
            {.number = FirstEntry,
             .kind = ui::ControlKind::Entry,
             .at = {8, 8, 60, 10},
             .picture = "s20",
             .textColour = QColor(255, 0, 0)},
            {.number = SecondEntry, .kind = ui::ControlKind::Entry, .at = {8, 22, 60, 10}, .picture = "s20"},
            {.number = ExemptEntry,
             .kind = ui::ControlKind::Entry,
             .at = {8, 36, 60, 10},
             .picture = "s20",
             .noHighlight = true},
            {.number = DateEntry, .kind = ui::ControlKind::Entry, .at = {8, 50, 60, 10}, .picture = "d5"},
            {.number = OkButton, .kind = ui::ControlKind::Button, .at = {8, 66, 40, 14}, .text = "OK"},
        }};
}

// What the called procedure does and what it saw.
struct Callee {
    // The members down to response are set by a test before the task starts; the later ones are
    // filled in by Updateproveedo.
    bool usesSupplier = false;
    bool deleteInPreparation = false; // ends before its window is shown
    bool runsEventLoop = false;
    bool throws = false;
    std::optional<std::int32_t> response; // set as the procedure's response
    // seen on entry
    std::vector<std::int32_t> requests;
    // The -1 here and below means "never recorded", so a callee that did not run cannot be
    // mistaken for one that read 0.
    std::int32_t entryRequest = -1;
    std::int32_t sharedRequestAfterEntry = -1;
    std::int32_t sharedResponseAfterEntry = -1;
    int supplierCountInside = -1;
    bool outerNamesVisible = false;
    int pendingKeyOnEntry = -1;
};
// Global because tasks are started from a plain function without arguments. Tests write the
// settings before the start and read the results afterwards, and init() resets both.
Callee callee;

// Settings and results of Proveedores, used in the same way as callee.
struct Caller {
    std::int32_t request = RequestNone;
    bool usesSupplier = false;
    int calls = 1;
    int pendingKey = 0; // the key that led to the call
    std::vector<std::int32_t> responses;
    int supplierCountAfterCall = -1;
    bool supplierOpenAfterCall = false;
    QString failure;
};
Caller caller;

// The called side of most tests. With default settings it prepares its files, opens its window and
// returns at once, so the exit step runs when procedure is destroyed. The flags in callee make it
// leave before the window, throw after it, or stay in an event loop.
Proc Updateproveedo() {
    std::vector<const store::FileDecl*> files;
    if (callee.usesSupplier)
        files.push_back(&data::proveedoFile);
    Procedure procedure("Updateproveedo", formLayout(), files);
    callee.requests.push_back(procedure.request());
    callee.entryRequest = procedure.request();
    // Read straight after the constructor and before the first co_await, so the zeros a test finds
    // here are the work of the constructor and not of a later step.
    callee.sharedRequestAfterEntry = SharedRequest;
    callee.sharedResponseAfterEntry = SharedResponse;
    callee.pendingKeyOnEntry = ui::pendingKey();
    // Parsed before this procedure prepares files of its own. When it lists none, pro:CODIGO can
    // be known just through the scope of a caller that has the supplier file bound.
    callee.outerNamesVisible = expr::Expression::parse(u"pro:CODIGO = 'P1'", procedure.scope()).isValid();
    co_await procedure.prepareFiles();
    callee.supplierCountInside = storage::usageCount(data::proveedoFile);
    // Leaves with the files prepared but no window opened, as a delete without a form does: the
    // files must be released, and there is no placement to save.
    if (callee.deleteInPreparation)
        co_return;
    procedure.openWindow();
    // Set before the throw below, so a test can see that a response survives an exception.
    if (callee.response)
        procedure.setResponse(*callee.response);
    if (callee.throws)
        throw std::runtime_error("the body failed");
    // The loop is left at CloseDown and nowhere else. After OK, close() is called and the loop
    // waits for that event like a window closed in another way, but with the response already set
    // to completed.
    while (callee.runsEventLoop) {
        const ui::Event event = co_await procedure.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        if (event.is(ui::EventKind::Accepted, OkButton)) {
            procedure.setResponse(ResponseCompleted);
            procedure.close();
        }
    }
}

// The calling side: opens its own window, calls Updateproveedo as often as asked, and notes each
// response and the state of the supplier file after the last call.
Proc Proveedores() {
    std::vector<const store::FileDecl*> files;
    if (caller.usesSupplier)
        files.push_back(&data::proveedoFile);
    Procedure procedure("Proveedores", formLayout(), files);
    co_await procedure.enter();
    for (int call = 0; call < caller.calls; ++call) {
        // Set for the first call and not again, so a second call shows whether anything of the
        // request was left behind.
        if (call == 0)
            SharedRequest = caller.request;
        ui::setPendingKey(caller.pendingKey);
        // The failure is caught here so that the response and the file count can still be read
        // after a callee that threw.
        try {
            co_await Updateproveedo();
        } catch (const std::exception& failure) {
            caller.failure = QString::fromUtf8(failure.what());
        }
        // Read with no wait in between, as the contract of SharedResponse asks.
        caller.responses.push_back(SharedResponse);
    }
    // Taken while this procedure is still alive, so its own use of the file is included: 1 when it
    // lists the supplier file itself, 0 when just the callee did.
    caller.supplierCountAfterCall = storage::usageCount(data::proveedoFile);
    caller.supplierOpenAfterCall = store::isOpen(data::proveedoFile);
}

bool runCaller() {
    return framework::testing::runTask("Proveedores", &Proveedores);
}

// XPosit stands for the whole placement: a procedure whose placement was never saved reads back as
// empty.
bool placementStored(const QString& procedure) {
    return !programProfile().read(procedure, u"XPosit").isEmpty();
}

} // namespace

class ProcedureTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void responseDefaultsToCancelled_data();
    void responseDefaultsToCancelled();
    void requestIsTakenAndCleared();
    void secondCallSeesNoRequest();
    void rightClickThatLedHereIsForgotten_data();
    void rightClickThatLedHereIsForgotten();
    void newTaskStartsWithNoRequest();
    void calleesOfTwoTasksEndInEitherOrder_data();
    void calleesOfTwoTasksEndInEitherOrder();
    void filesAreCountedAndReleased_data();
    void filesAreCountedAndReleased();
    void exceptionLeavesThroughTheExitStep();
    void completedThroughTheEventLoop();
    void closingDownRunsTheExitSteps();
    void endOfRunSavesTheOpenWindows_data();
    void endOfRunSavesTheOpenWindows();
    void bindScopeNestsAndIsReleased();
    void refreshesFollowTheWindowEvents();
    void exitStepRunsTheTypeStepsOnce();
    void focusHighlightNeverRestoresTextColour();
    void refusedEntryGetsTheFocusBack();
};

// Qt Test runs this before each test and each data row. Without it, settings and results in the
// two globals would carry over into the next one.
void ProcedureTest::init() {
    callee = {};
    caller = {};
}

void ProcedureTest::responseDefaultsToCancelled_data() {
    QTest::addColumn<std::optional<std::int32_t>>("response");
    QTest::addColumn<std::int32_t>("reported");

    // An empty optional means setResponse is never called, while the next row passes 0 explicitly.
    // Both must reach the caller as ResponseCancelled (2), never as 0.
    QTest::newRow("left at its entry value") << std::optional<std::int32_t>() << ResponseCancelled;
    QTest::newRow("somehow 0") << std::optional<std::int32_t>(0) << ResponseCancelled;
    QTest::newRow("completed") << std::optional<std::int32_t>(ResponseCompleted) << ResponseCompleted;
    QTest::newRow("cancelled") << std::optional<std::int32_t>(ResponseCancelled) << ResponseCancelled;
}

void ProcedureTest::responseDefaultsToCancelled() {
    // Created in the test body, so its destructor also ends the tasks when a failed check returns
    // early.
    Environment environment;
    QFETCH(std::optional<std::int32_t>, response);
    QFETCH(std::int32_t, reported);
    callee.response = response;
    caller.request = RequestChange;
    QVERIFY(runCaller());
    QCOMPARE(caller.responses, std::vector<std::int32_t>{reported});
}

void ProcedureTest::requestIsTakenAndCleared() {
    Environment environment;
    caller.request = RequestChange;
    QVERIFY(runCaller());
    QCOMPARE(callee.requests, std::vector<std::int32_t>{RequestChange});
    QCOMPARE(callee.entryRequest, RequestChange);
    QCOMPARE(callee.sharedRequestAfterEntry, 0);
    QCOMPARE(callee.sharedResponseAfterEntry, 0);
}

void ProcedureTest::secondCallSeesNoRequest() {
    Environment environment;
    caller.request = RequestInsert;
    caller.calls = 2;
    callee.response = ResponseCompleted;
    QVERIFY(runCaller());
    // The first call takes RequestInsert (1) and clears the shared value; the caller does not set
    // it again, so the second call finds RequestNone (0).
    QCOMPARE(callee.requests, (std::vector<std::int32_t>{RequestInsert, RequestNone}));
    QCOMPARE(caller.responses, (std::vector<std::int32_t>{ResponseCompleted, ResponseCompleted}));
}

void ProcedureTest::rightClickThatLedHereIsForgotten_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("seen");

    // A right click is the one key here that is dropped on entry; the left button and Enter must
    // still be pending when the callee's body looks.
    QTest::newRow("right button") << ui::MouseRight << 0;
    QTest::newRow("left button") << ui::MouseLeft << ui::MouseLeft;
    QTest::newRow("Enter") << ui::EnterKey << ui::EnterKey;
}

void ProcedureTest::rightClickThatLedHereIsForgotten() {
    Environment environment;
    QFETCH(int, key);
    caller.pendingKey = key;
    QVERIFY(runCaller());
    QTEST(callee.pendingKeyOnEntry, "seen");
}

namespace {

// Optional, so that a task that never ran differs from one that read RequestNone, which is 0.
std::optional<std::int32_t> requestSeenByNewTask;

// Reads SharedRequest without creating a Procedure, whose entry steps would clear the value and
// hide one taken over from another task.
Proc readRequest() {
    requestSeenByNewTask = SharedRequest;
    co_return;
}

} // namespace

void ProcedureTest::newTaskStartsWithNoRequest() {
    Environment environment;
    // A caller that set its request and waits in its callee's window does not lend it to a task
    // started meanwhile.
    caller.request = RequestSelect;
    // Keeps the callee waiting in its window, so the first task is still in the middle of its call
    // when the other one starts.
    callee.runsEventLoop = true;
    const TaskId first = startTask("Proveedores", &Proveedores);
    QVERIFY(uitest::waitForWindow("Updateproveedo"));
    SharedRequest = RequestDelete; // the main context's own value
    QVERIFY(framework::testing::runTask("Otro", &readRequest));
    // Neither the waiting caller's RequestSelect nor the main context's RequestDelete reaches the
    // new task, and the main context still has its own value afterwards.
    QCOMPARE(requestSeenByNewTask, std::optional<std::int32_t>(RequestNone));
    QCOMPARE(SharedRequest, RequestDelete);
    // The main context is not a task that ends with the test, so its value is put back by hand.
    SharedRequest = RequestNone;
    uitest::click("Updateproveedo", OkButton);
    QVERIFY(framework::testing::waitForTaskEnd(first));
    QCOMPARE(callee.requests, std::vector<std::int32_t>{RequestSelect});
    QCOMPARE(caller.responses, std::vector<std::int32_t>{ResponseCompleted});
}

namespace {

// Each task's caller: what SharedResponse held when its callee returned, and in which task it
// resumed.
struct Resumption {
    TaskId task = 0;
    std::int32_t response = -1;
};
// In the order in which the callers resumed, which is what the test compares.
std::vector<Resumption> resumptions;

// Answers as Updateproveedo does in its loop, but records nothing in callee, which two forms open
// at once would overwrite for each other. It carries the same procedure name.
Proc AnsweringForm() {
    Procedure procedure("Updateproveedo", formLayout());
    co_await procedure.enter();
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        if (event.is(ui::EventKind::Accepted, OkButton)) {
            procedure.setResponse(ResponseCompleted);
            procedure.close();
        }
    }
}

Proc CallingList() {
    Procedure procedure("Proveedores", formLayout());
    co_await procedure.enter();
    SharedRequest = RequestChange;
    co_await AnsweringForm();
    // Both values are read right after the callee returns, so they belong to the task that was
    // really resumed.
    resumptions.push_back({currentTask().id(), SharedResponse});
}

// Both forms have the same procedure name, so the task's id tells them apart. Returns null while
// the task has no such window yet, which the test uses to wait for it.
ui::Window* calleeWindowOf(TaskId task) {
    for (ui::Window* window : ui::openWindows())
        if (window->procedure() == "Updateproveedo" && window->task().id() == task)
            return window;
    return nullptr;
}

} // namespace

// Two tasks wait in their own called forms at once; whichever form ends first, only its own
// caller resumes, with its own form's response.
void ProcedureTest::calleesOfTwoTasksEndInEitherOrder_data() {
    QTest::addColumn<bool>("cancelledEndsFirst");
    QTest::newRow("completed form ends first") << false;
    QTest::newRow("cancelled form ends first") << true;
}

void ProcedureTest::calleesOfTwoTasksEndInEitherOrder() {
    Environment environment;
    QFETCH(bool, cancelledEndsFirst);
    resumptions.clear();
    const TaskId completing = startTask("Proveedores", &CallingList);
    const TaskId cancelling = startTask("Proveedores", &CallingList);
    // Both forms must be waiting before either is ended; otherwise the two calls would not
    // overlap.
    QVERIFY(uitest::waitUntil([&] { return calleeWindowOf(completing) && calleeWindowOf(cancelling); }));

    // The completing task's form gets a click on OK, the other one a CloseDown with no response
    // set, which ends as cancelled. The click goes to the widget itself, since a lookup by
    // procedure name could find either form.
    auto end = [&](TaskId task) {
        if (task == completing) {
            QWidget* ok = calleeWindowOf(task)->control(OkButton).widget();
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        } else
            calleeWindowOf(task)->post(ui::EventKind::CloseDown);
    };
    const TaskId first = cancelledEndsFirst ? cancelling : completing;
    const TaskId second = cancelledEndsFirst ? completing : cancelling;
    end(first);
    QVERIFY(framework::testing::waitForTaskEnd(first));
    // Ending the first form must leave the second task in its call: it still runs, and just one
    // caller has resumed.
    QVERIFY(taskRunning(second));
    QCOMPARE(resumptions.size(), std::size_t(1));
    end(second);
    QVERIFY(framework::testing::waitForTaskEnd(second));

    QCOMPARE(resumptions.size(), std::size_t(2));
    const std::int32_t firstResponse = cancelledEndsFirst ? ResponseCancelled : ResponseCompleted;
    const std::int32_t secondResponse = cancelledEndsFirst ? ResponseCompleted : ResponseCancelled;
    QCOMPARE(resumptions[0].task, first);
    QCOMPARE(resumptions[0].response, firstResponse);
    QCOMPARE(resumptions[1].task, second);
    QCOMPARE(resumptions[1].response, secondResponse);
}

void ProcedureTest::filesAreCountedAndReleased_data() {
    QTest::addColumn<bool>("callerUsesSupplier");
    QTest::addColumn<bool>("deleteInPreparation");
    QTest::addColumn<int>("countInside");
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<bool>("placementSaved");

    QTest::newRow("delete handled in preparation") << false << true << 1 << 0 << false;
    QTest::newRow("window shown") << false << false << 1 << 0 << true;
    // The caller's use and the callee's make 2 inside; after the call the caller's own remains, so
    // the count is 1 and the file stays open.
    QTest::newRow("caller keeps the file open") << true << true << 2 << 1 << false;
}

void ProcedureTest::filesAreCountedAndReleased() {
    Environment environment;
    QFETCH(int, countAfter);
    QFETCH(bool, callerUsesSupplier);
    QFETCH(bool, deleteInPreparation);
    caller.usesSupplier = callerUsesSupplier;
    callee.usesSupplier = true;
    callee.deleteInPreparation = deleteInPreparation;
    caller.request = RequestDelete;
    QVERIFY(runCaller());
    QTEST(callee.supplierCountInside, "countInside");
    QCOMPARE(caller.supplierCountAfterCall, countAfter);
    // The file is open exactly as long as its count is above 0.
    QCOMPARE(caller.supplierOpenAfterCall, countAfter > 0);
    QTEST(placementStored("Updateproveedo"), "placementSaved");
    QCOMPARE(caller.responses, std::vector<std::int32_t>{ResponseCancelled});
}

void ProcedureTest::exceptionLeavesThroughTheExitStep() {
    Environment environment;
    callee.usesSupplier = true;
    callee.throws = true;
    callee.response = ResponseCompleted;
    // The task ends normally, because Proveedores catches the exception its callee lets out.
    QVERIFY(runCaller());
    QCOMPARE(caller.failure, QStringLiteral("the body failed"));
    QCOMPARE(caller.supplierCountAfterCall, 0);
    QVERIFY(placementStored("Updateproveedo"));
    // The response set before the throw is handed over unchanged; the exception does not turn it
    // into ResponseCancelled.
    QCOMPARE(caller.responses, std::vector<std::int32_t>{ResponseCompleted});
}

void ProcedureTest::completedThroughTheEventLoop() {
    Environment environment;
    callee.runsEventLoop = true;
    const TaskId task = startTask("Proveedores", &Proveedores);
    ui::Window* window = uitest::waitForWindow("Updateproveedo");
    QVERIFY(window);
    // Moved and sized away from the layout's 180 by 90, so the 30 and 200 checked below can come
    // from nowhere but this placement.
    window->setPlacement({.normal = {30, 40, 200, 100}});
    uitest::click("Updateproveedo", OkButton);
    QVERIFY(framework::testing::waitForTaskEnd(task));
    QCOMPARE(caller.responses, std::vector<std::int32_t>{ResponseCompleted});
    QCOMPARE(programProfile().read(u"Updateproveedo", u"XPosit"), QStringLiteral("30"));
    QCOMPARE(programProfile().read(u"Updateproveedo", u"Width"), QStringLiteral("200"));
}

void ProcedureTest::closingDownRunsTheExitSteps() {
    Environment environment;
    callee.runsEventLoop = true;
    callee.usesSupplier = true;
    const TaskId task = startTask("Proveedores", &Proveedores);
    QVERIFY(uitest::waitForWindow("Updateproveedo"));
    bool ended = false;
    // The end is reported through the callback, which needs the event loop to run, so the test
    // waits for the flag instead of checking at once.
    closeDownAllTasks([&ended] { ended = true; });
    QVERIFY(uitest::waitUntil([&ended] { return ended; }));
    QVERIFY(!taskRunning(task));
    // Closing down ends the callee first, and the caller still resumes behind its call: it records
    // one response, cancelled because no OK came.
    QCOMPARE(caller.responses, std::vector<std::int32_t>{ResponseCancelled});
    QCOMPARE(caller.supplierCountAfterCall, 0);
    QVERIFY(placementStored("Updateproveedo"));
    QVERIFY(placementStored("Proveedores"));
}

namespace {

// The application frame as the program has it: a task started before every other, holding the
// document area the task windows live in, waiting until the run ends.
Proc FrameTask() {
    // Owned by this task, so it goes when the task does. Declared before frameWindow, it is
    // destroyed after it.
    auto area = std::make_unique<QMdiArea>();
    area->resize(1400, 1000);
    area->show();
    // Replaces the fixture's area, and does so before Proveedores is started, so that task's
    // windows open in this one.
    ui::setDocumentArea(area.get());
    startTask("Proveedores", &Proveedores);
    ui::Window frameWindow("Main", formLayout());
    frameWindow.open();
    for (;;) {
        const ui::Event event = co_await frameWindow.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
    }
}

} // namespace

// The run ends while a task still waits in a called procedure's window (the application quits
// without closing the tasks down first): every window still open saves its placement and the
// files are released.
void ProcedureTest::endOfRunSavesTheOpenWindows_data() {
    QTest::addColumn<bool>("areaInAFrameTask");
    QTest::newRow("document area outlives the tasks") << false;
    QTest::newRow("document area held by the frame's task") << true;
}

void ProcedureTest::endOfRunSavesTheOpenWindows() {
    Environment environment;
    QFETCH(bool, areaInAFrameTask);
    callee.runsEventLoop = true;
    callee.usesSupplier = true;
    caller.usesSupplier = true;
    if (areaInAFrameTask)
        startTask("Main", &FrameTask);
    else
        startTask("Proveedores", &Proveedores);
    ui::Window* called = uitest::waitForWindow("Updateproveedo");
    QVERIFY(called);
    // No wait is needed here: Proveedores enters, and so opens its own window, before it calls
    // Updateproveedo.
    ui::Window* calling = ui::findWindow("Proveedores");
    QVERIFY(calling);
    // The two windows get different numbers, so a placement saved under the other procedure's name
    // would be noticed.
    calling->setPlacement({.normal = {24, 26, 190, 95}});
    called->setPlacement({.normal = {30, 40, 200, 100}});
    // Ends the tasks while they still wait for events, with no CloseDown posted to them. In the
    // second row this also takes away the area the windows live in, and their placements must be
    // saved all the same.
    destroyAllTasks();
    QVERIFY(runningTasks().empty());
    const ProfileFile profile = programProfile();
    QCOMPARE(profile.read(u"Updateproveedo", u"XPosit"), QStringLiteral("30"));
    QCOMPARE(profile.read(u"Updateproveedo", u"Width"), QStringLiteral("200"));
    QCOMPARE(profile.read(u"Proveedores", u"XPosit"), QStringLiteral("24"));
    QCOMPARE(profile.read(u"Proveedores", u"Height"), QStringLiteral("95"));
    QVERIFY(!store::isOpen(data::proveedoFile));
    QVERIFY(ui::openWindows().empty());
}

namespace {

struct ScopeProbe {
    bool ownFieldsBound = false;
    bool evaluatesWhileOpen = false;
    bool failsAfterExit = false;
};
ScopeProbe scopeProbe;

Proc Selectproveedo() {
    // Declared outside the block so that it outlives procedure and the scope it was parsed in.
    expr::Expression filter;
    {
        Procedure procedure("Selectproveedo", formLayout(), {&data::proveedoFile});
        co_await procedure.prepareFiles();
        // The filter is matched against the record buffer, so filling the field is enough and no
        // record has to be stored.
        store::clear(data::proveedoFile);
        data::PRO.CODIGO = QStringLiteral("P1");
        filter = expr::Expression::parse(u"pro:CODIGO = 'P1'", procedure.scope());
        scopeProbe.ownFieldsBound = filter.isValid();
        scopeProbe.evaluatesWhileOpen = filter.matches();
        co_await Updateproveedo(); // a callee sees the caller's names
    }
    expr::Error error;
    // With procedure gone its names are released, so evaluating must report an error instead of
    // reading the field.
    scopeProbe.failsAfterExit = !filter.evaluate(&error).has_value();
}

} // namespace

void ProcedureTest::bindScopeNestsAndIsReleased() {
    Environment environment;
    scopeProbe = {};
    QVERIFY(framework::testing::runTask("Selectproveedo", &Selectproveedo));
    QVERIFY(scopeProbe.ownFieldsBound);
    QVERIFY(scopeProbe.evaluatesWhileOpen);
    // Updateproveedo lists no files in this test, so the name it could parse came from
    // Selectproveedo's scope.
    QVERIFY(callee.outerNamesVisible);
    QVERIFY(scopeProbe.failsAfterExit);
}

namespace {

// A procedure type with its own refreshes and exit work, recording what the skeleton asks of it.
struct TypeLog {
    std::vector<QString> steps;
    bool validateAllPass = false;
    bool closeAfterRefreshes = false;
    int focusRegained = 0; // focus-regained events the procedure was given
};
TypeLog typeLog;

// The exit step has to run while this class is still whole, since a virtual call from the base
// class's destructor would not reach these overrides. Cuadre creates it through Running.
class LoggingProcedure : public Procedure {
protected:
    LoggingProcedure() : Procedure("Cuadre", formLayout()) {}

    Task<> firstRefresh() override {
        typeLog.steps.push_back(QStringLiteral("first refresh"));
        co_return;
    }
    Task<> refresh() override {
        // The flag is read before it is cleared; left set, it would mark later refreshes as forced
        // too.
        typeLog.steps.push_back(forceRefresh() ? QStringLiteral("forced refresh")
                                               : QStringLiteral("refresh"));
        clearForceRefresh();
        co_return;
    }
    bool inValidateAllPass() const override { return typeLog.validateAllPass; }
    // Not the first control of the layout, so the test can tell this choice from the default
    // focus.
    int firstControl() const override { return SecondEntry; }
    // Together with restoreKeys this records the order of the exit step: the type's settings come
    // before the placement is stored, the keys after it.
    void saveTypeSettings() override {
        typeLog.steps.push_back(QStringLiteral("type settings, placement stored before: ") +
                                (placementStored("Cuadre") ? "yes" : "no"));
    }
    void restoreKeys() override {
        typeLog.steps.push_back(QStringLiteral("keys, placement stored before: ") +
                                (placementStored("Cuadre") ? "yes" : "no"));
    }
};

Proc Cuadre() {
    Running<LoggingProcedure> procedure;
    co_await procedure.enter();
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        // Counted apart from the refreshes, so a test can tell that the event was handled even
        // when no refresh followed it.
        if (event.is(ui::EventKind::FocusRegained))
            ++typeLog.focusRegained;
    }
}

} // namespace

void ProcedureTest::refreshesFollowTheWindowEvents() {
    Environment environment;
    typeLog = {};
    const TaskId task = startTask("Cuadre", &Cuadre);
    ui::Window* window = uitest::waitForWindow("Cuadre");
    QVERIFY(window);
    // Each step waits for its own refresh before the next event is caused, so every entry in the
    // log can be traced to one event.
    QVERIFY(uitest::waitUntil([&] { return typeLog.steps.size() == 1; }));
    QVERIFY(uitest::waitUntil([&] { return window->focusedControl() == SecondEntry; }));

    window->bringToFront(); // focus regained
    QVERIFY(uitest::waitUntil([&] { return typeLog.steps.size() == 2; }));
    window->setPlacement({.normal = {20, 20, 260, 160}}); // sized
    QVERIFY(uitest::waitUntil([&] { return typeLog.steps.size() == 3; }));
    // From here on the focus event must still arrive but cause no refresh. The test therefore
    // waits for the event count to rise and then checks that the log has stayed at 3 steps.
    typeLog.validateAllPass = true;
    const int regained = typeLog.focusRegained;
    window->bringToFront();
    QVERIFY(uitest::waitUntil([&] { return typeLog.focusRegained == regained + 1; }));
    QCOMPARE(typeLog.steps.size(), std::size_t(3));

    window->post(ui::EventKind::CloseDown);
    QVERIFY(framework::testing::waitForTaskEnd(task));
    QCOMPARE(typeLog.steps[0], QStringLiteral("first refresh"));
    QCOMPARE(typeLog.steps[1], QStringLiteral("forced refresh"));
    QCOMPARE(typeLog.steps[2], QStringLiteral("forced refresh"));
}

void ProcedureTest::exitStepRunsTheTypeStepsOnce() {
    Environment environment;
    typeLog = {};
    const TaskId task = startTask("Cuadre", &Cuadre);
    ui::Window* window = uitest::waitForWindow("Cuadre");
    QVERIFY(window);
    window->post(ui::EventKind::CloseDown);
    QVERIFY(framework::testing::waitForTaskEnd(task));
    // The whole list is compared, so an exit step run twice, or in another order, would show as a
    // difference.
    const std::vector<QString> expected{"first refresh", "type settings, placement stored before: no",
                                        "keys, placement stored before: yes"};
    QCOMPARE(typeLog.steps, expected);
}

void ProcedureTest::focusHighlightNeverRestoresTextColour() {
    Environment environment;
    callee.runsEventLoop = true;
    const TaskId task = startTask("Proveedores", &Proveedores);
    ui::Window* window = uitest::waitForWindow("Updateproveedo");
    QVERIFY(window);
    const QColor highlight(147, 236, 225);
    ui::Control& first = window->control(FirstEntry);
    ui::Control& second = window->control(SecondEntry);
    ui::Control& exempt = window->control(ExemptEntry);
    // The first entry has the focus once the window opens. The highlight also turns its text from
    // the design's red to black.
    QVERIFY(uitest::waitUntil([&] { return first.background() == highlight; }));
    QCOMPARE(first.textColour(), QColor(Qt::black));

    uitest::keyClick("Updateproveedo", FirstEntry, Qt::Key_Tab);
    QVERIFY(uitest::waitUntil([&] { return second.background() == highlight; }));
    // An invalid QColor means the control has no background of its own: leaving the entry takes
    // the highlight away, while the black text stays.
    QCOMPARE(first.background(), QColor());
    QCOMPARE(first.textColour(), QColor(Qt::black)); // not its design red

    uitest::keyClick("Updateproveedo", SecondEntry, Qt::Key_Tab);
    // The exempt entry shows no change to wait for, so the test waits until the focus has arrived
    // there and the entry before it has lost its highlight.
    QVERIFY(uitest::waitUntil(
        [&] { return window->focusedControl() == ExemptEntry && second.background() != highlight; }));
    QCOMPARE(exempt.background(), QColor());
    uitest::click("Updateproveedo", OkButton);
    QVERIFY(framework::testing::waitForTaskEnd(task));
}

void ProcedureTest::refusedEntryGetsTheFocusBack() {
    Environment environment;
    callee.runsEventLoop = true;
    const TaskId task = startTask("Proveedores", &Proveedores);
    ui::Window* window = uitest::waitForWindow("Updateproveedo");
    QVERIFY(window);
    ui::Control& date = window->control(DateEntry);
    date.focus();
    QVERIFY(uitest::waitUntil([&] { return date.hasFocus(); }));
    // This cannot be read as a date, so leaving the entry with Tab must refuse it, empty the entry
    // and give it the focus again.
    uitest::keyClicks("Updateproveedo", DateEntry, "99/99/99");
    uitest::keyClick("Updateproveedo", DateEntry, Qt::Key_Tab);
    // The focus alone would prove nothing, as the entry has it before Tab is handled; the emptied
    // text shows that the refusal took place.
    QVERIFY(uitest::waitUntil([&] { return date.hasFocus() && date.text().isEmpty(); }));
    uitest::click("Updateproveedo", OkButton);
    QVERIFY(framework::testing::waitForTaskEnd(task));
}

// Unlike the catalogue's test, this one needs an application object for its windows and event
// loop.
QTEST_MAIN(ProcedureTest)
#include "procedure_test.moc"
