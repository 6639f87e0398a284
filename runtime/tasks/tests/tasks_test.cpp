/*
 * Drives the task runner on a live event loop with small coroutines that park on a Gate. A test
 * starts procedures with startTask(), spins the loop until the gates hold a waiter, then opens
 * gates, closes the tasks down or destroys them. The procedures write what they saw into variables
 * of the test, passed by reference, and the test compares those. One array, recordBuffer, is
 * registered as task-private before the first test runs, so the value read from it shows which
 * task was switched in.
 */
#include "tasks/task.h"
#include "tasks/task_context.h"
#include "tasks/task_runner.h"

#include <QTest>

#include <array>
#include <stdexcept>
#include <vector>

using namespace orv;

namespace {

// Something a task waits for until the test opens it; it also opens when the task is closed down,
// as a window does.
struct Gate {
    // Null until a procedure has suspended here; the tests poll it to learn that the task has
    // reached its wait.
    std::coroutine_handle<> waiter;
    // Noted at suspension, because open() is usually called by the test, outside the waiting task.
    TaskContext* task = nullptr;
    bool opened = false;
    // Tells an opening by close-down from one by the test; the exit steps below report it.
    bool closedDown = false;

    // An opened gate lets later waits pass without suspending; failing() relies on that when it
    // waits on the same gate twice.
    bool await_ready() const { return opened; }
    void await_suspend(std::coroutine_handle<> handle) {
        // Both are set before the listener is added, since open() needs them if the listener is
        // called. The listener points at this gate, which therefore has to stay where it is.
        waiter = handle;
        task = &currentTask();
        task->addCloseDownListener([this] {
            closedDown = true;
            open();
        });
    }
    void await_resume() const {}
    void open() {
        // A handle may be queued once only, so a close-down after the test has opened the gate
        // changes nothing here.
        if (opened)
            return;
        opened = true;
        if (waiter)
            resumeLater(*task, waiter);
    }
};

// A task-private object standing for a record buffer.
std::array<int, 4> recordBuffer{};

struct TaskCounter {
    int value = 0;
};

struct Outcome {
    int result = 0;
    TaskId resumedIn = 0;
    // -1 means not written yet; 0 would look like a zeroed buffer.
    int bufferSeen = -1;
    bool exitStepRan = false;
};

// Both tasks write to the same address before they suspend, so a missing switch would show in the
// caller. Answer 1 returns 10 and answer 2 returns 20.
Task<int> callee(Gate& gate, int answer) {
    recordBuffer[0] = answer;
    co_await gate;
    co_return answer * 10;
}

Proc caller(Gate& gate, int answer, Outcome& outcome) {
    int result = co_await callee(gate, answer);
    outcome.result = result;
    outcome.resumedIn = currentTask().id();
    outcome.bufferSeen = recordBuffer[0];
}

// Reports twice into the same outcome: what the task found at its start, then what it finds after
// the wait. The test has to compare the first pair before it opens the gate.
Proc readPrivates(Gate& gate, Outcome& outcome, int mark) {
    outcome.bufferSeen = recordBuffer[1];
    outcome.result = taskLocal<TaskCounter>().value;
    recordBuffer[1] = mark;
    taskLocal<TaskCounter>().value = mark;
    co_await gate;
    outcome.bufferSeen = recordBuffer[1];
    outcome.result = taskLocal<TaskCounter>().value;
}

// When nested, the inner call finds the gate already open and throws without suspending, so the
// exception crosses one co_await before it leaves the task.
Proc failing(Gate& gate, bool nested) {
    co_await gate;
    if (nested)
        co_await failing(gate, false);
    throw std::runtime_error("disk on fire");
}

Proc catching(Gate& gate, Outcome& outcome) {
    try {
        co_await failing(gate, false);
    } catch (const std::runtime_error&) {
        outcome.result = 1;
    }
}

// The flag becomes true only if close-down opened the gate, not merely because the code was
// reached.
Proc waitWithExitStep(Gate& gate, Outcome& outcome) {
    co_await gate;
    outcome.exitStepRan = gate.closedDown;
}

// The outer gate is first waited on after the inner procedure has ended. In a close-down its
// listener is thus added to a task that is already closing, and must be told as well.
Proc nestedWaitWithExitStep(Gate& inner, Gate& outer, Outcome& innerOutcome, Outcome& outerOutcome) {
    co_await waitWithExitStep(inner, innerOutcome);
    co_await waitWithExitStep(outer, outerOutcome);
}

struct DestructorFlag {
    bool* flag;
    ~DestructorFlag() { *flag = true; }
};

Proc holdResource(Gate& gate, bool& destroyed) {
    DestructorFlag resource{&destroyed};
    co_await gate;
}

// What a destructor saw when it ran: whose exit work it was, in which task, and the task's
// record buffer.
struct ExitSeen {
    QString procedure;
    TaskId task = 0;
    int buffer = 0;
};

// An exit step run from a destructor, as the procedure skeleton runs its own.
struct ExitStepGuard {
    QString procedure;
    std::vector<ExitSeen>* seen;
    // Reads the task id and the buffer at destruction, so the record is right only if the owning
    // task is switched in while its frames go.
    ~ExitStepGuard() { seen->push_back({procedure, currentTask().id(), recordBuffer[2]}); }
};

Proc innerWithExitStep(Gate& gate, std::vector<ExitSeen>& seen, bool& codeAfterWaitRan) {
    ExitStepGuard guard{"inner", &seen};
    co_await gate;
    codeAfterWaitRan = true;
}

// The guard is made before the inner call, so on destruction the inner frame records first and
// this one second.
Proc outerWithExitStep(Gate& gate, int mark, std::vector<ExitSeen>& seen, bool& codeAfterWaitRan) {
    recordBuffer[2] = mark;
    ExitStepGuard guard{"outer", &seen};
    co_await innerWithExitStep(gate, seen, codeAfterWaitRan);
    codeAfterWaitRan = true;
}

// The name is taken by value because the frame outlives the call that made it; a reference to the
// caller's temporary would dangle after the first suspension. The claim lives in the frame and is
// released with it.
Proc claimAndWait(Gate& gate, QString name, bool& claimed) {
    InstanceClaim claim = claimInstance(name);
    claimed = bool(claim);
    co_await gate;
}

bool waitForTasks() {
    return QTest::qWaitFor([] { return runningTasks().empty(); }, 2000);
}

} // namespace

class TasksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerTaskPrivate(recordBuffer.data(), sizeof recordBuffer); }
    // Runs after each test, a failed one too, so a task left suspended does not reach the next
    // test. The reporter is replaced because it may refer to variables of the test that has ended.
    void cleanup() {
        destroyAllTasks();
        setTaskFailureReporter({});
    }

    void calleesFinishInAnyOrder_data() {
        QTest::addColumn<bool>("secondEndsFirst");
        QTest::newRow("first callee ends first") << false;
        QTest::newRow("second callee ends first") << true;
    }
    void calleesFinishInAnyOrder() {
        QFETCH(bool, secondEndsFirst);
        Gate gateA, gateB;
        Outcome outcomeA, outcomeB;
        TaskId a = startTask("A", [&] { return caller(gateA, 1, outcomeA); });
        TaskId b = startTask("B", [&] { return caller(gateB, 2, outcomeB); });
        QVERIFY(QTest::qWaitFor([&] { return gateA.waiter && gateB.waiter; }, 2000));

        (secondEndsFirst ? gateB : gateA).open();
        QVERIFY(QTest::qWaitFor([&] { return (secondEndsFirst ? outcomeB : outcomeA).result != 0; }, 2000));
        // Opening one gate must leave the other task suspended. With secondEndsFirst, B already
        // has 20 here while A still has 0.
        QCOMPARE((secondEndsFirst ? outcomeA : outcomeB).result, 0);
        (secondEndsFirst ? gateA : gateB).open();
        QVERIFY(waitForTasks());

        QCOMPARE(outcomeA.result, 10);
        QCOMPARE(outcomeB.result, 20);
        QCOMPARE(outcomeA.resumedIn, a);
        QCOMPARE(outcomeB.resumedIn, b);
        // Each caller sees the record buffer as its own callee left it.
        QCOMPARE(outcomeA.bufferSeen, 1);
        QCOMPARE(outcomeB.bufferSeen, 2);
    }

    void startTaskDoesNotRunTheProcedureAtOnce() {
        Gate gate;
        Outcome outcome;
        startTask("A", [&] { return caller(gate, 3, outcome); });
        // Checked before the event loop gets a turn, so a waiter here would mean that startTask()
        // ran the procedure itself.
        QVERIFY(!gate.waiter);
        QVERIFY(QTest::qWaitFor([&] { return bool(gate.waiter); }, 2000));
    }

    void newTaskSeesZeroedPrivatesAndItsOwnLocals() {
        recordBuffer[1] = 99;
        taskLocal<TaskCounter>().value = 99;
        Gate gateA, gateB;
        Outcome outcomeA, outcomeB;
        startTask("A", [&] { return readPrivates(gateA, outcomeA, 7); });
        // A has stored its 7 before B starts, so B's zeroes cannot come from a buffer nobody had
        // touched.
        QVERIFY(QTest::qWaitFor([&] { return bool(gateA.waiter); }, 2000));
        startTask("B", [&] { return readPrivates(gateB, outcomeB, 9); });
        QVERIFY(QTest::qWaitFor([&] { return bool(gateB.waiter); }, 2000));
        QCOMPARE(outcomeA.bufferSeen, 0);
        QCOMPARE(outcomeA.result, 0);
        QCOMPARE(outcomeB.bufferSeen, 0);
        QCOMPARE(outcomeB.result, 0);

        gateA.open();
        gateB.open();
        QVERIFY(waitForTasks());
        QCOMPARE(outcomeA.bufferSeen, 7);
        QCOMPARE(outcomeA.result, 7);
        QCOMPARE(outcomeB.bufferSeen, 9);
        QCOMPARE(outcomeB.result, 9);
        // Outside the tasks the main context kept its own.
        QCOMPARE(recordBuffer[1], 99);
        QCOMPARE(taskLocal<TaskCounter>().value, 99);
    }

    void escapingExceptionIsReportedAndEndsTheTask_data() {
        QTest::addColumn<bool>("nested");
        QTest::newRow("thrown by the first procedure") << false;
        QTest::newRow("thrown by a callee") << true;
    }
    void escapingExceptionIsReportedAndEndsTheTask() {
        QFETCH(bool, nested);
        QStringList reports;
        setTaskFailureReporter(
            [&](const QString& name, const QString& what) { reports << name + ": " + what; });
        Gate gate;
        TaskId id = startTask("Failing", [&] { return failing(gate, nested); });
        QVERIFY(QTest::qWaitFor([&] { return bool(gate.waiter); }, 2000));
        QVERIFY(taskRunning(id));
        gate.open();
        QVERIFY(waitForTasks());
        // One report is expected in both rows, even when the exception passed through a callee and
        // its caller.
        QCOMPARE(reports, QStringList{"Failing: disk on fire"});
    }

    void callerCatchesWhatItsCalleeThrows() {
        QStringList reports;
        setTaskFailureReporter([&](const QString& name, const QString&) { reports << name; });
        Gate gate;
        Outcome outcome;
        startTask("Catching", [&] { return catching(gate, outcome); });
        QVERIFY(QTest::qWaitFor([&] { return bool(gate.waiter); }, 2000));
        gate.open();
        QVERIFY(waitForTasks());
        QCOMPARE(outcome.result, 1);
        QVERIFY(reports.isEmpty());
    }

    void closeDownEndsEveryTaskThroughItsExitSteps() {
        Gate inner, outer, other;
        Outcome innerOutcome, outerOutcome, otherOutcome;
        startTask("Nested", [&] { return nestedWaitWithExitStep(inner, outer, innerOutcome, outerOutcome); });
        startTask("Other", [&] { return waitWithExitStep(other, otherOutcome); });
        QVERIFY(QTest::qWaitFor([&] { return inner.waiter && other.waiter; }, 2000));

        bool allEnded = false;
        closeDownAllTasks([&] { allEnded = true; });
        QVERIFY(QTest::qWaitFor([&] { return allEnded; }, 2000));
        QVERIFY(runningTasks().empty());
        QVERIFY(innerOutcome.exitStepRan);
        QVERIFY(outerOutcome.exitStepRan);
        QVERIFY(otherOutcome.exitStepRan);
    }

    void closeDownWithoutTasksReportsAtOnce() {
        bool allEnded = false;
        closeDownAllTasks([&] { allEnded = true; });
        // Passes whether the callback runs inside the call or on a later turn of the loop.
        QVERIFY(QTest::qWaitFor([&] { return allEnded; }, 2000));
    }

    void destroyAllTasksDestroysSuspendedFrames() {
        Gate gate;
        bool destroyed = false;
        startTask("Holder", [&] { return holdResource(gate, destroyed); });
        QVERIFY(QTest::qWaitFor([&] { return bool(gate.waiter); }, 2000));
        QVERIFY(!destroyed);
        destroyAllTasks();
        QVERIFY(destroyed);
        QVERIFY(runningTasks().empty());
    }

    void destroyAllTasksRunsDestructorExitStepsInEachTask() {
        Gate gateA, gateB;
        std::vector<ExitSeen> seen;
        bool codeAfterWaitRan = false;
        recordBuffer[2] = 99;
        TaskId a = startTask("A", [&] { return outerWithExitStep(gateA, 5, seen, codeAfterWaitRan); });
        TaskId b = startTask("B", [&] { return outerWithExitStep(gateB, 6, seen, codeAfterWaitRan); });
        QVERIFY(QTest::qWaitFor([&] { return gateA.waiter && gateB.waiter; }, 2000));

        destroyAllTasks();
        QVERIFY(!codeAfterWaitRan);
        QCOMPARE(seen.size(), std::size_t(4));
        // Each task leaves two records, inner then outer. The expected list is B inner 6, B outer
        // 6, A inner 5, A outer 5.
        for (std::size_t task = 0; task < 2; ++task) {
            const ExitSeen& inner = seen[2 * task];
            const ExitSeen& outer = seen[2 * task + 1];
            QCOMPARE(inner.procedure, QString("inner"));
            QCOMPARE(outer.procedure, QString("outer"));
            QCOMPARE(inner.task, outer.task);
            QCOMPARE(inner.buffer, inner.task == a ? 5 : 6);
            QCOMPARE(outer.buffer, inner.buffer);
        }
        QCOMPARE(seen[0].task, b); // the newest task first
        QCOMPARE(seen[2].task, a);
        // The main context must be current again afterwards, with its own 99 back in the buffer.
        QCOMPARE(currentTask().id(), TaskId(0));
        QCOMPARE(recordBuffer[2], 99);
    }

    void oneInstancePerNameUntilTheHolderEnds() {
        Gate first, second, third;
        // secondClaimed starts as true, so the false expected later must have been written by the
        // second procedure.
        bool firstClaimed = false, secondClaimed = true, thirdClaimed = false;
        TaskId holder = startTask("Menu", [&] { return claimAndWait(first, "MenuPtoVta", firstClaimed); });
        QVERIFY(QTest::qWaitFor([&] { return bool(first.waiter); }, 2000));
        startTask("Menu", [&] { return claimAndWait(second, "MenuPtoVta", secondClaimed); });
        QVERIFY(QTest::qWaitFor([&] { return bool(second.waiter); }, 2000));
        QVERIFY(firstClaimed);
        QVERIFY(!secondClaimed);
        QCOMPARE(instanceHolder("MenuPtoVta"), holder);

        first.open();
        second.open();
        QVERIFY(waitForTasks());
        QCOMPARE(instanceHolder("MenuPtoVta"), TaskId(0));
        startTask("Menu", [&] { return claimAndWait(third, "MenuPtoVta", thirdClaimed); });
        QVERIFY(QTest::qWaitFor([&] { return bool(third.waiter); }, 2000));
        QVERIFY(thirdClaimed);
    }
};

// Makes an application object without a GUI, which gives the event loop these tests need and no
// widgets.
QTEST_GUILESS_MAIN(TasksTest)
#include "tasks_test.moc"
