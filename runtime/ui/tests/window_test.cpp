/*
 * Exercises windows and their controls from the outside, with real tasks and simulated input. Each
 * test starts a procedure as a task; the procedure opens a window, awaits its events and writes
 * what it sees into a Script or CallOutcome owned by the test. The test then clicks, types or
 * calls controls directly, and waits until the record or the control shows the effect, because the
 * task gets its events through the event loop. Data-driven tests read their rows from the function
 * of the same name ending in _data. Cleanup destroys the tasks and resets the global hooks between
 * tests.
 */
#include "test_procedures.h"

#include "tasks/task_runner.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/popup.h"
#include "ui/single_instance.h"
#include "ui/testing/ui_testing.h"
#include "values/daynumber.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::test;
namespace t = orv::ui::testing;

namespace {

// Stands for a task-private response code.
int sharedResponse = 0;

// The numbers matter to the procedures below: they compare against control 2, the OK button, when
// they wait for an Accepted event.
WindowLayout buttonWindow(const QString& caption) {
    return {.caption = caption,
            .size = {120, 40},
            .controls = {
                {.number = 1, .kind = ControlKind::Entry, .at = {4, 4, 60, 11}, .picture = "s20"},
                {.number = 2, .kind = ControlKind::Button, .at = {4, 20, 50, 14}, .text = "OK"},
            }};
}

// Filled in by a caller and callee running in a task and read by the test, which owns it. The
// starting values let the test tell steps that have not happened yet from steps that gave a
// result.
struct CallOutcome {
    // -1 means the call has not returned yet, so tests wait for a value of 0 or more. 0 means the
    // callee ended without an answer.
    int response = -1;
    TaskId resumedIn = 0;
    bool calleeRan = false;
    std::vector<EventKind> afterReturn;
    bool exitStepRan = false;
};

// Opens a window and answers `answer` through sharedResponse when its OK is pressed.
Proc callee(QString name, int answer, CallOutcome* outcome) {
    Window window(name, buttonWindow(name));
    window.open();
    outcome->calleeRan = true;
    // Cleared on entry so that a callee closed down without its OK being pressed hands back 0 and
    // not a value left from an earlier call.
    sharedResponse = 0;
    for (;;) {
        Event event = co_await window.nextEvent();
        if (event.is(EventKind::Accepted, 2)) {
            // The answer is stored before the loop ends, because the caller reads it as soon as
            // this coroutine finishes.
            sharedResponse = answer;
            break;
        }
        if (event.is(EventKind::CloseDown))
            break;
    }
}

// Opens its window, calls its callee once opened, then records what follows the return.
Proc caller(QString name, int answer, CallOutcome* outcome) {
    Window window(name, buttonWindow(name));
    window.open();
    // Drops whatever arrives until the window reports Opened, so the call below is made from a
    // window that is fully open.
    for (;;) {
        Event event = co_await window.nextEvent();
        if (event.is(EventKind::Opened))
            break;
    }
    // The callee is awaited, not started as a task, so it runs inside the caller's task. Until it
    // finishes, this window's events are not read and the tests expect the window to be disabled.
    co_await callee(name + "Callee", answer, outcome);
    // Read straight after the return with no further co_await in between. With two callers waiting
    // at once, each must find its own task's value here, 11 for A and 22 for B.
    outcome->response = sharedResponse;
    outcome->resumedIn = currentTask().id();
    for (;;) {
        Event event = co_await window.nextEvent();
        outcome->afterReturn.push_back(event.kind);
        if (event.is(EventKind::CloseDown))
            break;
    }
    // Reached when the loop ends through CloseDown. A task that is destroyed while waiting leaves
    // this false, which is how tests tell an orderly end from a forced one.
    outcome->exitStepRan = true;
}

// Ignores its close-down event and waits again.
Proc stubborn(bool* cancelled) {
    Window window("Terco", buttonWindow("Terco"));
    window.open();
    try {
        // The loop has no exit, so CloseDown is swallowed like any other event. An exception
        // thrown out of the co_await is what ends it.
        for (;;) {
            Event event = co_await window.nextEvent();
            (void)event;
        }
    } catch (const TaskCancelled&) {
        *cancelled = true;
        // Rethrown after noting it, so that the cancellation still ends the task instead of
        // letting the coroutine finish as if nothing had happened.
        throw;
    }
}

// OK makes the coroutine end with an exception, which leaves it through the event loop without
// being caught here. The message text is what the test later looks for in the box.
Proc throwsWhenPressed() {
    Window window("Falla", buttonWindow("Falla"));
    window.open();
    for (;;) {
        Event event = co_await window.nextEvent();
        if (event.is(EventKind::Accepted, 2))
            throw std::runtime_error("lectura imposible");
    }
}

// The instance guard is a local of this coroutine, so it is held for as long as the awaited
// recordEvents runs. A second start finds the guard false and returns before it builds any window.
Proc oneInstance(Script* script) {
    SingleInstance instance("Caja");
    if (!instance)
        co_return;
    co_await recordEvents("Caja", buttonWindow("Caja"), script);
}

// Opens a window and shows a pop-up menu once it is open.
Proc choose(QString items, int* answer) {
    Window window("Menu", buttonWindow("Menu"));
    window.open();
    // The answer is written once the menu is gone, so the test's initial -1 shows that it is still
    // open. The procedure then ends without an event loop, and its window goes with it.
    int chosen = co_await popup(window, items);
    *answer = chosen;
}

// A pop-up menu is a top-level widget of its own, not a child to be found inside the window.
// Returns null while no menu is showing, so it can be polled.
QMenu* visibleMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// Gives up the rest of the task's turn: the task goes on at the next turn of the event loop.
struct NextTurn {
    // Returning false makes every co_await suspend, even when nothing needs waiting for; that is
    // what gives up the turn.
    bool await_ready() const { return false; }
    // Hands the suspended coroutine to its own task for a later turn. Resuming it right here would
    // run the next step in the same turn.
    void await_suspend(std::coroutine_handle<> waiter) { resumeLater(currentTask(), waiter); }
    void await_resume() const {}
};

// The counter is the caller's variable and goes up after each resumption, so the test can watch
// progress. A count of 300 therefore needs 300 separate turns.
Proc takeTurns(int turns, int* taken) {
    NextTurn turn;
    for (*taken = 0; *taken < turns; ++*taken)
        co_await turn;
}

// Opens `main` as the window in use and, once it is open, the helper window "Lupa" without
// activating it; records the main window's events until it closes down.
Proc withHelper(WindowLayout helperLayout, Script* script) {
    Window window("Vista", formLayout());
    window.open();
    Window helper("Lupa", helperLayout);
    // The procedure does not await the helper's events below, so the helper's Opened event stays
    // in its queue. A test uses that to show that the helper really opened.
    helper.openInactive();
    for (;;) {
        Event event = co_await window.nextEvent();
        script->events.push_back(event);
        if (event.is(EventKind::CloseDown))
            break;
    }
}

Window& openRecorded(const QString& name, const WindowLayout& layout, Script& script) {
    // The name and layout are captured by value and handed on by value, while the script is shared
    // by reference. The task keeps writing to it, so the Script must stay alive while events are
    // being handled.
    startTask(name, [name, layout, &script] { return recordEvents(name, layout, &script); });
    Window* window = t::waitForWindow(name);
    // Throws because QVERIFY works by returning from a void function and this one returns a
    // reference. The window belongs to the task, so the reference is good until the procedure
    // ends.
    if (!window)
        throw std::runtime_error("window did not open");
    return *window;
}

// Searches the whole record, not just what comes next: an event that was already recorded
// satisfies the wait at once. A control of -1 accepts the event from any control.
bool waitForEvent(const Script& script, EventKind kind, int control = -1) {
    return t::waitUntil([&] { return script.saw(kind, control); }, 2000);
}

// Three columns in their designed order. No column carries a #n# place mark, and the tests rely on
// that: marks appear in the list's format text once the order shown differs from the design.
const QString movableFormat =
    QStringLiteral("60L(2)|M~Codigo~@s10@80L(2)_M~Nombre~@s20@40R(2)|M~Monto~C(0)@n-10.2@");

WindowLayout movableList() {
    return {.caption = "Lista",
            .size = {200, 80},
            .controls = {
                {.number = 1, .kind = ControlKind::List, .at = {4, 4, 190, 70}, .format = movableFormat}}};
}

// What the user sees from left to right: each heading with the text of `row` (0-based) under it,
// and "R" after the text when it is aligned to the right.
QStringList shownColumns(QTableWidget& table, int row) {
    // Goes by position on screen, not by column number: it takes a place, finds its x, then asks
    // header and table what lies there. A heading that moved without its texts, or the reverse,
    // would show up as a wrong pair.
    QHeaderView* header = table.horizontalHeader();
    QStringList shown;
    for (int place = 0; place < header->count(); ++place) {
        // The header's place counts from the left as shown, and the logical index is the column's
        // own number; after a move they differ. Two pixels are added to land inside the section
        // and not on its edge.
        const int x = header->sectionViewportPosition(header->logicalIndex(place)) + 2;
        const QModelIndex cell = table.indexAt(QPoint(x, table.rowViewportPosition(row) + 2));
        const bool right = cell.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
        // For example, a right-aligned amount under the heading Monto gives "Monto=10,00R", and a
        // left-aligned name gives "Nombre=ANA".
        shown.append(table.horizontalHeaderItem(header->logicalIndexAt(x))->text() + u'=' +
                     cell.data().toString() + (right ? "R" : ""));
    }
    return shown;
}

// Reads the colour from the widget's palette, so it checks what is painted and not just what the
// Control object says it has.
QColor textColourOf(Control& control) {
    return control.widget()->palette().color(QPalette::Text);
}

// How the user came to an entry of formLayout() before the program shows a text in it.
enum class Arrival { TabbedIn, FocusedByTheProgram, CaretInside, FirstCharacterSelected, CaretAtTheEnd };

// Expects the window named Form to be open with its opening focus settled. Each case leaves the
// entry focused with a different caret or selection.
void arrive(Arrival arrival, int control) {
    switch (arrival) {
    case Arrival::TabbedIn:
        // Presses Tab in the entry before the wanted one. In formLayout() entries 2 and 4 have a
        // prompt numbered between them, so for control 4 the key goes to 2; the subtraction fits
        // no other entry there.
        t::keyClick("Form", control - 2, Qt::Key_Tab);
        return;
    case Arrival::FocusedByTheProgram:
        t::control("Form", control).focus();
        return;
    case Arrival::CaretInside:
        // End followed by two steps left: in "ABCD" the caret comes to rest between B and C, at
        // position 2.
        t::keyClick("Form", control, Qt::Key_End);
        t::keyClick("Form", control, Qt::Key_Left);
        t::keyClick("Form", control, Qt::Key_Left);
        return;
    case Arrival::FirstCharacterSelected:
        // Home and then Shift with Right selects exactly the first character, the A of "ABCD".
        t::keyClick("Form", control, Qt::Key_Home);
        t::keyClick("Form", control, Qt::Key_Right, Qt::ShiftModifier);
        return;
    case Arrival::CaretAtTheEnd:
        t::keyClick("Form", control, Qt::Key_End);
        return;
    }
}

} // namespace

// Lets the enum travel through the columns of a test table. The macro specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Arrival)

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. From then on each task has its own value of this variable;
    // without that, two callers waiting at the same time would read each other's answers.
    void initTestCase() { registerTaskPrivate(&sharedResponse, sizeof sharedResponse); }

    // Runs after every test, including one that stopped early at a failed check. The reporter is
    // reset because one test installs a lambda that refers to its own local variables, and the
    // document area because tests use areas that live on their stack.
    void cleanup() {
        destroyAllTasks();
        setDocumentArea(nullptr);
        setTaskFailureReporter({});
        t::deleteDeferredObjects();
    }

    void openedComesFirstThenTheFirstControlIsSelected() {
        Script script;
        openRecorded("Form", formLayout(), script);
        QVERIFY(waitForEvent(script, EventKind::Selected));
        QCOMPARE(script.events.at(0).kind, EventKind::Opened);
        QCOMPARE(script.events.at(1).kind, EventKind::Selected);
        // Control 1 is a prompt and takes no focus, so the first control that can be selected is
        // entry 2.
        QCOMPARE(script.events.at(1).control, 2);
    }

    void controlsReachedByNumber() {
        Script script;
        // The values are set between building the window and opening it, and must still be there
        // once it is open.
        script.prepare = [](Window& window) {
            window.control(2).setTextValue("ABC");
            window.control(4).setDecimal(Decimal::fromString(u"1234.5"));
            window.control(7).setEnabled(false);
        };
        openRecorded("Form", formLayout(), script);
        QCOMPARE(t::control("Form", 2).text(), QString("ABC"));
        // The entry formats the number through its picture n-10.2: 1234.5 gains grouping, a
        // decimal comma and a second decimal.
        QCOMPARE(t::control("Form", 4).text(), QString("1.234,50"));
        QVERIFY(!t::control("Form", 7).enabled());
        QVERIFY(t::control("Form", 6).enabled());
        QVERIFY(t::control("Form", 6).visible());
        QVERIFY(t::control("Form", 2).hasFocus());
        // An unknown number is an error that throws, not a null result, so code that looks up a
        // control may use the reference directly.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, t::control("Form", 99));
    }

    void buttonClickIsAccepted() {
        Script script;
        openRecorded("Form", formLayout(), script);
        t::click("Form", 7);
        QVERIFY(waitForEvent(script, EventKind::Accepted, 7));
    }

    // Each row types a text into one entry of formLayout(): 2 takes text, 4 an amount and 5 a
    // date. The last column is what stands in the entry after Tab, whether or not the text was
    // accepted.
    void entryPicture_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        // An accepted text is shown again through the picture, so "12,5" comes back as "12,50".
        QTest::newRow("amount with decimal comma") << 4 << "12,5" << true << "12,50";
        QTest::newRow("amount with grouping") << 4 << "1.234,56" << true << "1.234,56";
        QTest::newRow("letters in an amount") << 4 << "abc" << false << "abc";
        QTest::newRow("date") << 5 << "5/3/24" << true << "5/03/24";
        // The text has the form of a date, but February has no day 31. It is refused, and the text
        // as typed stays visible.
        QTest::newRow("impossible date") << 5 << "31/2/24" << false << "31/2/24";
        // Twelve letters are typed into a ten-character entry. The last two, K and L, do not get
        // in, so what remains fits the picture and is accepted.
        QTest::newRow("text too long for s10 is cut by the entry")
            << 2 << "ABCDEFGHIJKL" << true << "ABCDEFGHIJ";
    }
    void entryPicture() {
        QFETCH(int, control);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        Script script;
        openRecorded("Form", formLayout(), script);
        t::control("Form", control).focus();
        // Taken before typing, so that the refused rows can check later that the control's value
        // was not touched.
        const QString before = t::control("Form", control).text();
        t::keyClicks("Form", control, typed);
        t::keyClick("Form", control, Qt::Key_Tab);
        QVERIFY(waitForEvent(script, accepted ? EventKind::Accepted : EventKind::Rejected, control));
        QCOMPARE(t::control("Form", control).text(), shown);
        if (!accepted) {
            // The value stays what it was; redisplay shows it again.
            t::control("Form", control).redisplay();
            QCOMPARE(t::control("Form", control).text(), before);
        }
    }

    void leavingAnUnchangedEntryAcceptsNothing() {
        Script script;
        openRecorded("Form", formLayout(), script);
        t::keyClick("Form", 2, Qt::Key_Tab);
        // Waiting for the next entry's Selected event first gives the record time to fill; an
        // Accepted from entry 2 would be looked for too early if the check came directly after the
        // key.
        QVERIFY(waitForEvent(script, EventKind::Selected, 4));
        QVERIFY(!script.saw(EventKind::Accepted));
    }

    // A text the program shows in the entry being typed into keeps where the user is: a whole
    // selection stays whole (what is typed replaces the value), a caret or part stays in place.
    void shownTextKeepsTheUsersPlace_data() {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("before");
        QTest::addColumn<Arrival>("arrival");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // Tabbing in selects the whole text, and it must still be selected after the program shows
        // 1 again. The 3 then replaces it and gives 3,00; a lost selection would give a number
        // made of both digits.
        QTest::newRow("tabbed in, the same amount shown again")
            << 4 << "1" << Arrival::TabbedIn << "1" << "3" << "3,00";
        QTest::newRow("tabbed in, another amount shown") << 4 << "1" << Arrival::TabbedIn << "25" << "3" << "3,00";
        // The entry held no amount when it got the focus. The 0 shown afterwards must not stay in
        // front of or behind the typed 300.
        QTest::newRow("focused by the program, its first amount shown")
            << 4 << "" << Arrival::FocusedByTheProgram << "0" << "300" << "300,00";
        QTest::newRow("caret inside, the same text shown again")
            << 2 << "ABCD" << Arrival::CaretInside << "ABCD" << "x" << "ABxCD";
        // The caret stood at position 2, but the new text is one character long. It is brought
        // back to the end of that text, so x lands after the A.
        QTest::newRow("caret inside, a shorter text shown") << 2 << "ABCD" << Arrival::CaretInside << "A" << "x" << "Ax";
        // The selection covers just the A, so x replaces that letter and leaves BCD.
        QTest::newRow("part selected, the same text shown again")
            << 2 << "ABCD" << Arrival::FirstCharacterSelected << "ABCD" << "x" << "xBCD";
        // At the end means at the end of the new text too. Keeping the old position 4 would give
        // "ABCDxEF" instead.
        QTest::newRow("caret at the end, a longer text shown")
            << 2 << "ABCD" << Arrival::CaretAtTheEnd << "ABCDEF" << "x" << "ABCDEFx";
    }
    void shownTextKeepsTheUsersPlace() {
        QFETCH(int, control);
        QFETCH(QString, before);
        QFETCH(Arrival, arrival);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        Script script;
        script.prepare = [control, before](Window& window) { window.control(control).setText(before); };
        openRecorded("Form", formLayout(), script);
        // Opening selects the first entry by itself. Waiting for that keeps it from taking the
        // focus back after arrive() has moved it.
        QVERIFY(waitForEvent(script, EventKind::Selected, 2));
        arrive(arrival, control);
        QVERIFY(t::waitUntil([control] { return t::control("Form", control).hasFocus(); }));
        t::control("Form", control).setText(shown);
        t::keyClicks("Form", control, typed);
        // Tab leaves the entry, which makes it take its text as a value. The Accepted event and
        // the reformatted text both depend on this step.
        t::keyClick("Form", control, Qt::Key_Tab);
        QVERIFY(waitForEvent(script, EventKind::Accepted, control));
        QCOMPARE(t::control("Form", control).text(), after);
    }

    // The first column is the window's form key setting: the rows with 0 expect Enter and Escape
    // to act as in a plain dialog, and the rows with 6 expect them to move between entries. A 0
    // under acceptedButton means that no button may be pressed.
    void keyTranslation_data() {
        QTest::addColumn<int>("formKeys");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("focusAfter");
        QTest::addColumn<int>("acceptedButton");
        QTest::addColumn<int>("acceptedKey");
        QTest::addColumn<bool>("closeDown");
        QTest::newRow("form: Enter on an entry moves on")
            << 6 << 2 << int(Qt::Key_Return) << 4 << 0 << 0 << false;
        QTest::newRow("form: Enter on the last entry moves to the button")
            << 6 << 5 << int(Qt::Key_Return) << 6 << 0 << 0 << false;
        QTest::newRow("form: Escape on an entry moves back")
            << 6 << 4 << int(Qt::Key_Escape) << 2 << 0 << 0 << false;
        // The key recorded with the event differs from the plain case below: here the press
        // arrives with CtrlEnterKey, and there the default button gets EnterKey.
        QTest::newRow("form: Enter on a button presses it")
            << 6 << 7 << int(Qt::Key_Return) << 7 << 7 << CtrlEnterKey << false;
        QTest::newRow("form: Escape on a button closes")
            << 6 << 7 << int(Qt::Key_Escape) << 7 << 0 << 0 << true;
        // The button is pressed without taking the focus, so the caret stays in entry 2.
        QTest::newRow("plain: Enter presses the default button")
            << 0 << 2 << int(Qt::Key_Return) << 2 << 6 << EnterKey << false;
        QTest::newRow("plain: Escape closes") << 0 << 2 << int(Qt::Key_Escape) << 2 << 0 << 0 << true;
        QTest::newRow("plain: Tab moves in number order")
            << 0 << 4 << int(Qt::Key_Tab) << 5 << 0 << 0 << false;
        // Button 7 has the highest number. The next one round would be 1, but that is a prompt, so
        // the focus lands on entry 2.
        QTest::newRow("plain: Tab wraps around") << 0 << 7 << int(Qt::Key_Tab) << 2 << 0 << 0 << false;
    }
    void keyTranslation() {
        QFETCH(int, formKeys);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, focusAfter);
        QFETCH(int, acceptedButton);
        QFETCH(int, acceptedKey);
        QFETCH(bool, closeDown);
        Script script;
        script.formKeys = formKeys;
        openRecorded("Form", formLayout(), script);
        t::control("Form", from).focus();
        t::keyClick("Form", from, Qt::Key(key));
        QVERIFY(t::handleQueuedEvents());
        // Closing takes the window away, so looking up one of its controls by name would no longer
        // work in those rows.
        if (!closeDown)
            QVERIFY(t::control("Form", focusAfter).hasFocus());
        if (acceptedButton != 0) {
            QVERIFY(waitForEvent(script, EventKind::Accepted, acceptedButton));
            QCOMPARE(script.last(EventKind::Accepted)->key, acceptedKey);
        } else {
            // Checks the two buttons by number and not every Accepted event, since the rows are
            // about buttons being pressed.
            QVERIFY(!script.saw(EventKind::Accepted, 6));
            QVERIFY(!script.saw(EventKind::Accepted, 7));
        }
        // The wait's own result is compared with the expectation, so the rows that must not close
        // also pass through it. They get a short limit of 50, because there the whole limit is
        // always waited out.
        QCOMPARE(t::waitUntil([&] { return script.saw(EventKind::CloseDown); }, closeDown ? 2000 : 50),
                 closeDown);
    }

    // Each row alerts one key code, on entry 2 or on the window, and then presses a key in entry
    // 2. Whichever of them asked for the key, the event must name control 2, where the focus was.
    void alertedKeys_data() {
        QTest::addColumn<bool>("onControl");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::newRow("Ctrl+' on an entry")
            << true << int(Qt::Key_Apostrophe) << int(Qt::ControlModifier) << CtrlQuoteKey;
        QTest::newRow("F8 on the window") << false << int(Qt::Key_F8) << 0 << F8Key;
        // The form setting turns Enter into Tab first, so an alert on TabKey is what catches it.
        QTest::newRow("Enter alerted after translation") << true << int(Qt::Key_Return) << 0 << TabKey;
        QTest::newRow("Escape alerted by the entry itself") << true << int(Qt::Key_Escape) << 0 << EscapeKey;
        // When the entry alerts Enter itself, the key is reported as Enter. The control's own
        // alert therefore has to be looked at before the translation that the row for TabKey
        // relies on.
        QTest::newRow("Enter alerted by the entry itself") << true << int(Qt::Key_Return) << 0 << EnterKey;
    }
    void alertedKeys() {
        QFETCH(bool, onControl);
        QFETCH(int, qtKey);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        Script script;
        script.formKeys = 6;
        script.prepare = [&](Window& window) {
            if (onControl)
                window.control(2).alertKey(code);
            else
                window.alertKey(code);
        };
        openRecorded("Form", formLayout(), script);
        t::keyClick("Form", 2, Qt::Key(qtKey), Qt::KeyboardModifiers(modifiers));
        QVERIFY(waitForEvent(script, EventKind::AlertKey));
        QCOMPARE(script.last(EventKind::AlertKey)->key, code);
        QCOMPARE(script.last(EventKind::AlertKey)->control, 2);
        QVERIFY(t::control("Form", 2).hasFocus()); // an alerted key does nothing else
    }

    void windowKeysReachTheWindowWhenItHasTheFocusItself_data() {
        QTest::addColumn<bool>("inDocumentArea");
        QTest::addColumn<bool>("activatedAgain");
        QTest::newRow("top-level window") << false << false;
        QTest::newRow("child window") << true << false;
        QTest::newRow("child window the user comes back to") << true << true;
    }
    // A window none of whose controls takes the focus (a magnifier, a picture).
    void windowKeysReachTheWindowWhenItHasTheFocusItself() {
        QFETCH(bool, inDocumentArea);
        QFETCH(bool, activatedAgain);
        QMdiArea area;
        if (inDocumentArea) {
            area.resize(800, 600);
            area.show();
            setDocumentArea(&area);
        }
        // Neither control can take the focus: one is a plain string and the other is a disabled
        // entry. The focus is left on the window itself.
        const WindowLayout layout{
            .caption = "Lupa",
            .size = {120, 40},
            .controls = {
                {.number = 1, .kind = ControlKind::String, .at = {4, 4, 100, 10}, .text = "Página 1"},
                {.number = 2,
                 .kind = ControlKind::Entry,
                 .at = {4, 18, 60, 11},
                 .picture = "s10",
                 .disabled = true},
            }};
        Script script, other;
        script.prepare = [](Window& window) { window.alertKey(F8Key); };
        Window& window = openRecorded("Lupa", layout, script);
        // Waits for Opened and not for Selected, because with no control to focus there is nothing
        // to select.
        QVERIFY(waitForEvent(script, EventKind::Opened));
        if (activatedAgain) {
            // Opening a second window takes the focus away, and activating the first again must
            // bring it back to the window's own widget. A FocusRegained event marks that point.
            Window& second = openRecorded("Otra", formLayout(), other);
            QVERIFY(waitForEvent(other, EventKind::Selected));
            QVERIFY(second.control(2).hasFocus());
            area.setActiveSubWindow(static_cast<QMdiSubWindow*>(window.frameWidget()));
            QVERIFY(waitForEvent(script, EventKind::FocusRegained));
        }
        // Either widget will do: what matters is that the window itself has the focus, not one of
        // its controls.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused == window.clientWidget() || focused == window.frameWidget());

        // Sends the key to whatever has the focus. Naming a control, as the other tests do, would
        // miss the case being tested.
        t::keyClickFocused(Qt::Key_F8);
        QVERIFY(waitForEvent(script, EventKind::AlertKey));
        QCOMPARE(script.last(EventKind::AlertKey)->key, F8Key);
        // Control 0 stands for the window itself, as no control had the focus.
        QCOMPARE(script.last(EventKind::AlertKey)->control, 0);
        t::keyClickFocused(Qt::Key_Escape); // and Escape closes it, as on a control
        QVERIFY(waitForEvent(script, EventKind::CloseDown));
        // Exactly one event is wanted. A key that travels from the client widget up to its frame
        // could otherwise be reported at both.
        QCOMPARE(std::count_if(script.events.begin(), script.events.end(),
                               [](const Event& event) { return event.is(EventKind::AlertKey); }),
                 1);
        QVERIFY(!other.saw(EventKind::AlertKey));
    }

    void focusHighlightNeverRestoresTextColour() {
        Script script;
        script.highlight = true;
        WindowLayout layout = formLayout();
        // These are list positions, not control numbers: index 1 is control 2 and index 4 is
        // control 5.
        layout.controls[1].background = QColor(255, 255, 0);
        layout.controls[1].textColour = QColor(0, 0, 255);
        layout.controls[4].noHighlight = true;
        openRecorded("Form", layout, script);
        QVERIFY(waitForEvent(script, EventKind::Selected, 2));
        Control& first = t::control("Form", 2);
        QVERIFY(t::waitUntil([&] { return first.background() == highlightBackground; }, 2000));
        // The highlight replaces the text colour as well as the background: the entry's blue turns
        // to black.
        QCOMPARE(first.textColour(), QColor(0, 0, 0));

        t::keyClick("Form", 2, Qt::Key_Tab);
        QVERIFY(waitForEvent(script, EventKind::Selected, 4));
        Control& second = t::control("Form", 4);
        QVERIFY(t::waitUntil([&] { return second.background() == highlightBackground; }, 2000));
        // Leaving the entry gives back the layout's yellow background, but the text stays black.
        // Code that uses the highlight cannot count on a custom text colour surviving the first
        // visit.
        QCOMPARE(first.background(), QColor(255, 255, 0)); // its own background is back
        QCOMPARE(first.textColour(), QColor(0, 0, 0));     // its blue text is not
        QCOMPARE(textColourOf(first), QColor(0, 0, 0));

        t::keyClick("Form", 4, Qt::Key_Tab);
        QVERIFY(waitForEvent(script, EventKind::Selected, 5));
        QVERIFY(t::handleQueuedEvents());
        Control& exempt = t::control("Form", 5);
        // An invalid colour means that no background is set. The exempt entry was not coloured
        // although it has the focus, and entry 4 goes back to having none, which is what its
        // layout gave it.
        QVERIFY(!exempt.background().isValid());
        QVERIFY(!second.background().isValid());
    }

    void nestedProceduresReturnInAnyOrder_data() {
        QTest::addColumn<bool>("secondReturnsFirst");
        QTest::newRow("first callee closes first") << false;
        QTest::newRow("second callee closes first") << true;
    }
    // Two tasks each wait in a nested call at the same moment. Ending one call must resume its own
    // caller and no other, whichever of the two was started first.
    void nestedProceduresReturnInAnyOrder() {
        QFETCH(bool, secondReturnsFirst);
        CallOutcome a, b;
        // The answers 11 and 22 differ, so a value that reached the wrong task would be noticed.
        TaskId idA = startTask("A", [&a] { return caller("A", 11, &a); });
        TaskId idB = startTask("B", [&b] { return caller("B", 22, &b); });
        QVERIFY(t::waitForWindow("ACallee"));
        QVERIFY(t::waitForWindow("BCallee"));
        // A caller's window is blocked while its callee runs, and the callee's own window stays
        // usable. The block belongs to one task, not to the whole program.
        QVERIFY(findWindow("A")->isDisabledForCallee());
        QVERIFY(findWindow("B")->isDisabledForCallee());
        QVERIFY(!findWindow("A")->clientWidget()->isEnabled());
        QVERIFY(findWindow("ACallee")->clientWidget()->isEnabled());

        const QString first = secondReturnsFirst ? "BCallee" : "ACallee";
        const QString second = secondReturnsFirst ? "ACallee" : "BCallee";
        CallOutcome& firstOutcome = secondReturnsFirst ? b : a;
        CallOutcome& secondOutcome = secondReturnsFirst ? a : b;
        t::click(first, 2);
        QVERIFY(t::waitUntil([&] { return firstOutcome.response >= 0; }, 2000));
        // Still -1 means that the other caller has not been resumed by the first return.
        QCOMPARE(secondOutcome.response, -1);
        QVERIFY(findWindow(second)); // the other task's callee is still open and usable
        QVERIFY(findWindow(second)->clientWidget()->isEnabled());
        t::click(second, 2);
        QVERIFY(t::waitUntil([&] { return secondOutcome.response >= 0; }, 2000));

        QCOMPARE(a.response, 11);
        QCOMPARE(b.response, 22);
        // The caller notes the current task right after its callee returns, so this shows that it
        // went on in the task it began in and not in the one whose button was clicked.
        QCOMPARE(a.resumedIn, idA);
        QCOMPARE(b.resumedIn, idB);
        QVERIFY(t::waitUntil([&] { return !a.afterReturn.empty() && !b.afterReturn.empty(); }, 2000));
        // The caller's window hears exactly once that it has the focus again. Its procedure began
        // recording after the call, so earlier focus events are not in this list.
        QVERIFY(std::count(a.afterReturn.begin(), a.afterReturn.end(), EventKind::FocusRegained) == 1);
        QVERIFY(!findWindow("A")->isDisabledForCallee());
        QVERIFY(findWindow("A")->clientWidget()->isEnabled());
    }

    void closeDownRunsEveryExitStep() {
        CallOutcome a, b;
        Script plain;
        startTask("A", [&a] { return caller("A", 1, &a); });
        startTask("B", [&b] { return caller("B", 2, &b); });
        openRecorded("Plain", formLayout(), plain);
        QVERIFY(t::waitForWindow("ACallee"));
        QVERIFY(t::waitForWindow("BCallee"));

        bool allEnded = false;
        // The close-down has to unwind nested calls: each callee leaves its loop and returns, then
        // its caller leaves its own loop on CloseDown and reaches its exit step. The callback runs
        // when the last task has ended, hence the wait.
        closeDownAllTasks([&] { allEnded = true; });
        QVERIFY(t::waitUntil([&] { return allEnded; }, 2000));
        QVERIFY(a.exitStepRan);
        QVERIFY(b.exitStepRan);
        QVERIFY(plain.exitStepRan);
        QCOMPARE(a.response, 0); // the callee closed down without answering
        QVERIFY(openWindows().empty());
    }

    void procedureIgnoringCloseDownIsCancelled() {
        bool cancelled = false;
        QStringList reports;
        // Collects the names of failed tasks in a local list instead of showing them, so the test
        // can check that nothing was reported.
        setTaskFailureReporter([&](const QString& name, const QString&) { reports << name; });
        startTask("Terco", [&cancelled] { return stubborn(&cancelled); });
        QVERIFY(t::waitForWindow("Terco"));
        bool allEnded = false;
        closeDownAllTasks([&] { allEnded = true; });
        QVERIFY(t::waitUntil([&] { return allEnded; }, 2000));
        // Being asked to close was not enough, since the procedure waited again, so the second
        // wait had to end with TaskCancelled. Such a cancellation does not count as a failure,
        // which the empty list confirms.
        QVERIFY(cancelled);
        QVERIFY(reports.isEmpty());
    }

    void exceptionIsReportedInAMessageBoxAndEndsTheTask() {
        reportTaskFailuresInMessageBoxes();
        startTask("Falla", [] { return throwsWhenPressed(); });
        QVERIFY(t::waitForWindow("Falla"));
        t::click("Falla", 2);
        // The procedure's name and the exception's own text must both be in the box, so that a
        // user can say which procedure failed and why.
        QMessageBox* box = t::waitForMessage("Program Error");
        QVERIFY(box);
        QVERIFY(t::messageBoxText(box).contains("Falla"));
        QVERIFY(t::messageBoxText(box).contains("lectura imposible"));
        // The task is expected to end while the box is still on the screen, so reporting does not
        // hold it up.
        QVERIFY(t::waitForAllTasksEnded());
        QVERIFY(!findWindow("Falla"));
        box->close();
    }

    void userClosingTheWindowIsACloseDown() {
        Script script;
        Window& window = openRecorded("Form", formLayout(), script);
        // Closing the frame reaches the procedure as a CloseDown event. The window goes away when
        // the procedure leaves its loop, which is why the event is checked before the window's
        // end.
        window.frameWidget()->close();
        QVERIFY(waitForEvent(script, EventKind::CloseDown));
        QVERIFY(t::waitForWindowClosed("Form"));
    }

    void postedEventsKeepTheirOrderAndTimersCoalesce() {
        Script script;
        Window& window = openRecorded("Form", formLayout(), script);
        QVERIFY(waitForEvent(script, EventKind::Selected));
        // Five events are posted in one go, before the task gets a turn, so all of them wait in
        // the queue together.
        window.post(EventKind::Posted, 0, 1);
        window.post(EventKind::Completed);
        window.post(EventKind::Posted, 0, 2);
        window.post(EventKind::Timer);
        window.post(EventKind::Timer);
        QVERIFY(waitForEvent(script, EventKind::Timer));
        // Gives a second Timer event the chance to arrive, so that its absence from the record
        // means something.
        QVERIFY(t::handleQueuedEvents());
        std::vector<EventKind> tail;
        // Skips Opened and Selected, the first two events. What follows sits at 2 Posted, 3
        // Completed, 4 Posted and 5 Timer: two timer events became one, while two Posted events
        // stayed apart.
        for (std::size_t i = 2; i < script.events.size(); ++i)
            tail.push_back(script.events[i].kind);
        QCOMPARE(tail, (std::vector<EventKind>{EventKind::Posted, EventKind::Completed, EventKind::Posted,
                                               EventKind::Timer}));
        // Index 4 is the second Posted event, and its value 2 shows that the two kept their order.
        QCOMPARE(script.events[4].value, 2);
    }

    void timerDeliversTimerEvents() {
        Script script;
        script.prepare = [](Window& window) { window.setTimer(2); };
        openRecorded("Form", formLayout(), script);
        QVERIFY(waitForEvent(script, EventKind::Timer));
    }

    void oneInstanceBringsTheRunningWindowToTheFront() {
        Script first, second;
        startTask("Caja", [&first] { return oneInstance(&first); });
        QVERIFY(t::waitForWindow("Caja"));
        QVERIFY(waitForEvent(first, EventKind::Selected));
        // Starts the same procedure again while the first still holds its guard. This task is
        // expected to end by itself, and the running window hears about it through FocusRegained.
        TaskId again = startTask("Caja", [&second] { return oneInstance(&second); });
        QVERIFY(t::waitUntil([&] { return !taskRunning(again); }, 2000));
        QVERIFY(waitForEvent(first, EventKind::FocusRegained));
        // The second run returned before recording anything, so its script stays empty and just
        // one window is open.
        QVERIFY(second.events.empty());
        QCOMPARE(openWindows().size(), std::size_t(1));
    }

    void popupAnswersTheChosenItem_data() {
        QTest::addColumn<int>("trigger"); // index among the menu's actions, separators included; -1 dismisses
        QTest::addColumn<int>("expected");
        QTest::newRow("first item") << 0 << 1;
        // The menu's actions count from 0 with the separator, the answer counts from 1 without it.
        // The action at index 4 is therefore item 4, after Incorporar, Modificar and the disabled
        // Eliminar.
        QTest::newRow("item after the separator") << 4 << 4;
        QTest::newRow("dismissed") << -1 << 0;
    }
    void popupAnswersTheChosenItem() {
        QFETCH(int, trigger);
        QFETCH(int, expected);
        int answer = -1;
        // In the item text a bar separates items, a leading ~ disables one and a lone hyphen makes
        // a separator. A disabled item still uses up a number.
        startTask("Menu",
                  [&answer] { return choose("&Incorporar|&Modificar|~&Eliminar|-|&Seleccionar", &answer); });
        QVERIFY(t::waitUntil([] { return visibleMenu() != nullptr; }));
        QMenu* menu = visibleMenu();
        QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), qsizetype(5));
        QVERIFY(!actions[2]->isEnabled());
        QCOMPARE(actions[2]->text(), QString("&Eliminar"));
        QVERIFY(actions[3]->isSeparator());
        // Triggering picks the item, and the menu is then hidden as it would be after a click.
        // Hiding it without a trigger is the dismissed case and must answer 0.
        if (trigger >= 0) {
            actions[trigger]->trigger();
            menu->hide();
        } else {
            menu->hide();
        }
        QVERIFY(t::waitUntil([&] { return answer >= 0; }));
        QCOMPARE(answer, expected);
    }

    // The list has three rows and holds just the page it was given. Moving inside the page changes
    // the selection; a key that would go beyond it is reported as a scroll request, and the row
    // stays until the program acts.
    void listReportsScrollRequests_data() {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<EventKind>("kind");
        QTest::addColumn<int>("rowAfter");
        QTest::newRow("down inside the page") << 1 << int(Qt::Key_Down) << 0 << EventKind::NewSelection << 2;
        // Row 3 is the last one, so there is nowhere to go. Compare the row above, where Down from
        // 1 simply selects 2.
        QTest::newRow("down on the last row")
            << 3 << int(Qt::Key_Down) << 0 << EventKind::ScrollLineDown << 3;
        QTest::newRow("up on the first row") << 1 << int(Qt::Key_Up) << 0 << EventKind::ScrollLineUp << 1;
        QTest::newRow("page down") << 2 << int(Qt::Key_PageDown) << 0 << EventKind::ScrollPageDown << 2;
        QTest::newRow("page up") << 2 << int(Qt::Key_PageUp) << 0 << EventKind::ScrollPageUp << 2;
        QTest::newRow("ctrl+home") << 2 << int(Qt::Key_Home) << int(Qt::ControlModifier)
                                   << EventKind::ScrollTop << 2;
        QTest::newRow("ctrl+end") << 2 << int(Qt::Key_End) << int(Qt::ControlModifier)
                                  << EventKind::ScrollBottom << 2;
        // A letter does not move the selection either. It arrives as an AlertKey event carrying
        // the typed character, "g" for an unshifted G.
        QTest::newRow("a letter goes to the locator") << 2 << int(Qt::Key_G) << 0 << EventKind::AlertKey << 2;
    }
    void listReportsScrollRequests() {
        QFETCH(int, startRow);
        QFETCH(int, qtKey);
        QFETCH(int, modifiers);
        QFETCH(EventKind, kind);
        QFETCH(int, rowAfter);
        Script script;
        WindowLayout layout{.caption = "Lista",
                            .size = {160, 80},
                            .controls = {{.number = 1,
                                          .kind = ControlKind::List,
                                          .at = {4, 4, 150, 70},
                                          .format = "60L(2)|M~Nombre~@s20@40R(2)|M~Monto~@n-10.2@"}}};
        script.prepare = [startRow](Window& window) {
            window.list(1).setRows({{"ANA", "1,00"}, {"GARCIA", "2,00"}, {"PEREZ", "3,00"}});
            window.list(1).setChoice(startRow);
        };
        openRecorded("Lista", layout, script);
        QVERIFY(waitForEvent(script, EventKind::Selected, 1));
        t::keyClick("Lista", 1, Qt::Key(qtKey), Qt::KeyboardModifiers(modifiers));
        QVERIFY(waitForEvent(script, kind, 1));
        QCOMPARE(t::control("Lista", 1).choice(), rowAfter);
        if (kind == EventKind::AlertKey)
            QCOMPARE(script.last(kind)->text, QString("g"));
    }

    void scrollBarOnlyReports() {
        Script script;
        WindowLayout layout{.caption = "Lista",
                            .size = {160, 80},
                            .controls = {{.number = 1,
                                          .kind = ControlKind::List,
                                          .at = {4, 4, 150, 70},
                                          .format = "60L(2)~Nombre~@s20@"}}};
        script.prepare = [](Window& window) {
            window.list(1).setRows({{"ANA"}, {"GARCIA"}});
            window.list(1).setScrollBarShown(true);
            window.list(1).setThumb(20);
        };
        Window& window = openRecorded("Lista", layout, script);
        QVERIFY(window.list(1).scrollBarShown());
        auto* bar = window.list(1).widget()->findChild<QScrollBar*>();
        QVERIFY(bar);
        // Plays the arrow of the scroll bar. The event is raised, but the thumb must still be at
        // 20, because the program decides where it belongs.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(waitForEvent(script, EventKind::ScrollLineDown, 1));
        QCOMPARE(bar->sliderPosition(), 20);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QVERIFY(waitForEvent(script, EventKind::ScrollPageUp, 1));

        // Imitates a drag: press the slider, move it to 63, release it. The event carries the
        // place where it was let go, and afterwards the bar jumps back to the 20 that the program
        // set.
        bar->setSliderDown(true);
        bar->setSliderPosition(63);
        bar->setSliderDown(false);
        QVERIFY(waitForEvent(script, EventKind::ScrollDrag, 1));
        QCOMPARE(script.last(EventKind::ScrollDrag)->value, 63);
        QCOMPARE(window.list(1).thumb(), 20); // the thumb moves when the procedure sets it
        QCOMPARE(bar->sliderPosition(), 20);
    }

    void listShowsAHorizontalScrollBarForWideColumns_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("shown");
        // 60 + 80 = 140 units of columns in a list 210 units wide, so no bar is needed.
        QTest::newRow("columns that fit") << "60L(2)~Codigo~@s10@80L(2)~Nombre~@s30@" << false;
        // 60 + 160 + 120 + 100 + 160 + 68 = 668 units, about three times the list's width of 210.
        QTest::newRow("668 units of columns")
            << "60L(2)~Codigo~@s10@160L(2)~Nombre~@s40@120L(2)~Contacto~@s30@"
               "100L(2)~Telefono~@s20@160L(2)~Direccion~@s40@68R(2)~Saldo~@n-12.2@"
            << true;
    }
    void listShowsAHorizontalScrollBarForWideColumns() {
        QFETCH(QString, format);
        QFETCH(bool, shown);
        Script script;
        WindowLayout layout{.caption = "Lista",
                            .size = {220, 100},
                            .controls = {{.number = 1,
                                          .kind = ControlKind::List,
                                          .at = {4, 4, 210, 90},
                                          .format = "200L(2)~Nombre~@s20@"}}};
        script.prepare = [](Window& window) {
            window.list(1).setRows({{"ANA"}, {"GARCIA"}, {"PEREZ"}});
            window.list(1).setChoice(2);
        };
        Window& window = openRecorded("Lista", layout, script);
        QVERIFY(waitForEvent(script, EventKind::Selected, 1));
        ListControl& list = window.list(1);
        // Taken with a single 200-unit column that still fits, as the measure for the comparison
        // after the format changes.
        const int rowsWithoutBar = list.visibleRows();
        QVERIFY(!list.horizontalScrollBarShown());
        QVERIFY(list.setFormat(format));
        list.setRows({{"ANA"}, {"GARCIA"}, {"PEREZ"}});
        QCOMPARE(list.horizontalScrollBarShown(), shown);
        auto* table = qobject_cast<QTableWidget*>(list.focusWidget());
        QVERIFY(table);
        QScrollBar* sideways = table->horizontalScrollBar();
        // The table works out its layout in the event loop, so the bar's visibility and its range
        // are waited for. Both must agree with the expected state.
        QVERIFY(t::waitUntil(
            [&] { return sideways->isVisible() == shown && (sideways->maximum() > 0) == shown; }, 2000));
        // The bar takes its height from the rows, so fewer fit when it is shown. A program that
        // fills the list page by page has to ask for the count again after a change of format.
        QCOMPARE(list.visibleRows() < rowsWithoutBar, shown);

        // Right moves the columns into view, not the highlight; it raises nothing.
        t::keyClick("Lista", 1, Qt::Key_Right);
        QCOMPARE(sideways->value() > 0, shown);
        QCOMPARE(list.choice(), 2);
        t::keyClick("Lista", 1, Qt::Key_Left);
        QCOMPARE(sideways->value(), 0);
        QVERIFY(t::handleQueuedEvents());
        QVERIFY(!script.saw(EventKind::NewSelection));
        QVERIFY(!script.saw(EventKind::AlertKey));
    }

    void listKeepsItsFormatWithUserWidths() {
        Script script;
        WindowLayout layout{.caption = "Lista",
                            .size = {160, 80},
                            .controls = {{.number = 1,
                                          .kind = ControlKind::List,
                                          .at = {4, 4, 150, 70},
                                          .format = "60L(2)|M~Nombre~@s20@40R(2)|M~Monto~@n-10.2@"}}};
        Window& window = openRecorded("Lista", layout, script);
        // The format text comes back character for character, so a program can store it and set it
        // again later.
        QCOMPARE(window.list(1).formatText(), QString("60L(2)|M~Nombre~@s20@40R(2)|M~Monto~@n-10.2@"));
        QVERIFY(window.list(1).visibleRows() >= 3);
        // A text that cannot be read as a format is refused with false, and the two columns in use
        // stay as they were.
        QVERIFY(!window.list(1).setFormat("nonsense"));
        QCOMPARE(window.list(1).format().columns.size(), std::size_t(2));
    }

    void listColumnsMoveWithTheirTexts_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("shown");
        // The column at place 2 moves to place 0. The format then lists the columns as shown, and
        // each #n# says which designed column it is: Monto comes first and carries #3#.
        QTest::newRow("last to the front")
            << 2 << 0 << "40R(2)|M#3#~Monto~C(0)@n-10.2@60L(2)|M#1#~Codigo~@s10@80L(2)_M#2#~Nombre~@s20@"
            << QStringList{"Monto=10,00R", "Codigo=A1", "Nombre=ANA"};
        QTest::newRow("first to the end")
            << 0 << 2 << "80L(2)_M#2#~Nombre~@s20@40R(2)|M#3#~Monto~C(0)@n-10.2@60L(2)|M#1#~Codigo~@s10@"
            << QStringList{"Nombre=ANA", "Monto=10,00R", "Codigo=A1"};
        // Nothing changed place, so the format is still the plain one without any marks.
        QTest::newRow("dropped where it was")
            << 1 << 1 << movableFormat << QStringList{"Codigo=A1", "Nombre=ANA", "Monto=10,00R"};
    }
    // The rows come in designed order, whatever the order shown; the format keeps the order.
    void listColumnsMoveWithTheirTexts() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, format);
        QFETCH(QStringList, shown);
        Script script;
        script.prepare = [](Window& window) { window.list(1).setRows({{"A1", "ANA", "10,00"}}); };
        Window& window = openRecorded("Lista", movableList(), script);
        ListControl& list = window.list(1);
        auto* table = qobject_cast<QTableWidget*>(list.focusWidget());
        QVERIFY(table->horizontalHeader()->sectionsMovable());
        // Moves the header's section directly, which changes the order shown without touching the
        // rows. The list must notice the move and put it into its format text.
        table->horizontalHeader()->moveSection(from, to);
        QCOMPARE(list.formatText(), format);
        QCOMPARE(shownColumns(*table, 0), shown);
        // Cells are counted from 1 and in designed order. Codigo is now shown elsewhere, yet its
        // text is still the first of the row.
        QCOMPARE(list.cell(1, 1), QString("A1"));

        // Setting the plain format undoes the move, and setting the marked one brings it back.
        // Neither step sets the rows again, so the texts have to follow their headings by
        // themselves.
        QVERIFY(list.setFormat(movableFormat));
        QCOMPARE(shownColumns(*table, 0), (QStringList{"Codigo=A1", "Nombre=ANA", "Monto=10,00R"}));
        QVERIFY(list.setFormat(format));
        QCOMPARE(list.formatText(), format);
        QCOMPARE(shownColumns(*table, 0), shown);
        // The parsed columns are in designed order too: index 2 is Monto in each data row,
        // wherever it is shown.
        QCOMPARE(list.format().columns[2].header, QString("Monto")); // the rows' third text
    }

    // A drag of the header's last section onto its first, as the user does it with the mouse.
    void listColumnsMoveByDragging() {
        Script script;
        script.prepare = [](Window& window) { window.list(1).setRows({{"A1", "ANA", "10,00"}}); };
        Window& window = openRecorded("Lista", movableList(), script);
        ListControl& list = window.list(1);
        QHeaderView* header = qobject_cast<QTableWidget*>(list.focusWidget())->horizontalHeader();
        const int y = header->height() / 2;
        // Grabs the last section in its middle, well away from the edges where a press would
        // resize a column instead of moving it.
        const QPoint monto(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, y);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, monto);
        // The pointer goes left in steps of 10 pixels, because a header needs to see movement with
        // the button held before it treats the press as a drag.
        for (int x = monto.x(); x > 2; x -= 10)
            QTest::mouseMove(header->viewport(), QPoint(x, y));
        // Lets go 2 pixels from the left edge, inside the first section, so the dragged column
        // ends up in front.
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(2, y));
        QCOMPARE(list.formatText(),
                 QString("40R(2)|M#3#~Monto~C(0)@n-10.2@60L(2)|M#1#~Codigo~@s10@80L(2)_M#2#~Nombre~@s20@"));
    }

    void listRefusesMisplacedColumns_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("fewer columns than designed") << "80L(2)_M#2#~Nombre~@s20@60L(2)|M#1#~Codigo~@s10@";
        // The fourth column names place 4 of a list designed with three, so there would be no text
        // in the rows for it.
        QTest::newRow("more columns than designed")
            << "80L(2)_M#2#~Nombre~@s20@60L(2)|M#1#~Codigo~@s10@40R(2)|M~Monto~C(0)@n-10.2@20L#4#@s2@";
        // Place 1 is named twice. Accepting it would show the same text under two headings and
        // leave another text without one.
        QTest::newRow("repeated designed place")
            << "80L(2)_M#1#~Nombre~@s20@60L(2)|M#1#~Codigo~@s10@40R(2)|M~Monto~C(0)@n-10.2@";
        QTest::newRow("designed place beyond the columns")
            << "80L(2)_M#4#~Nombre~@s20@60L(2)|M#1#~Codigo~@s10@40R(2)|M~Monto~C(0)@n-10.2@";
    }
    void listRefusesMisplacedColumns() {
        QFETCH(QString, format);
        Script script;
        script.prepare = [](Window& window) { window.list(1).setRows({{"A1", "ANA", "10,00"}}); };
        Window& window = openRecorded("Lista", movableList(), script);
        ListControl& list = window.list(1);
        // A refusal must leave nothing half done: the format text and the columns on the screen
        // are both compared with their state before the call.
        QVERIFY(!list.setFormat(format));
        QCOMPARE(list.formatText(), movableFormat);
        QCOMPARE(shownColumns(*qobject_cast<QTableWidget*>(list.focusWidget()), 0),
                 (QStringList{"Codigo=A1", "Nombre=ANA", "Monto=10,00R"}));
    }

    // Columns other than the designed ones cannot be moved: their places would name no design.
    void listMovesOnlyItsDesignedColumns() {
        Script script;
        Window& window = openRecorded("Lista", movableList(), script);
        ListControl& list = window.list(1);
        QHeaderView* header = qobject_cast<QTableWidget*>(list.focusWidget())->horizontalHeader();
        // Two columns without place marks are accepted as a different format for the list, unlike
        // the marked ones refused above. Moving is switched off for as long as it is in use, and
        // comes back with the designed columns.
        QVERIFY(list.setFormat("60L(2)|M~Codigo~@s10@80L(2)_M~Nombre~@s20@"));
        QVERIFY(!header->sectionsMovable());
        QVERIFY(list.setFormat(movableFormat));
        QVERIFY(header->sectionsMovable());
    }

    void doubleClickCountsAsAKey() {
        Script script;
        WindowLayout layout{.caption = "Lista",
                            .size = {160, 80},
                            .controls = {{.number = 1,
                                          .kind = ControlKind::List,
                                          .at = {4, 4, 150, 70},
                                          .format = "60L(2)~Nombre~@s20@"}}};
        script.prepare = [](Window& window) {
            window.list(1).setRows({{"ANA"}, {"GARCIA"}});
            // A double click has to be asked for like any other alerted key, and it comes back as
            // an AlertKey event with this code.
            window.list(1).alertKey(MouseLeftDouble);
        };
        openRecorded("Lista", layout, script);
        t::doubleClick("Lista", 1);
        QVERIFY(waitForEvent(script, EventKind::AlertKey, 1));
        QCOMPARE(script.last(EventKind::AlertKey)->key, MouseLeftDouble);
    }

    void childWindowsOfTheDocumentArea() {
        // Gives the program an icon of its own, so the check below has something definite to
        // compare. Equal cache keys mean that both refer to the same icon, not to two that look
        // alike.
        QPixmap programIcon(16, 16);
        programIcon.fill(Qt::darkGreen);
        QApplication::setWindowIcon(QIcon(programIcon));
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        setDocumentArea(&area);
        Script one, two;
        openRecorded("Uno", formLayout(), one);
        openRecorded("Dos", formLayout(), two);
        QCOMPARE(area.subWindowList().size(), qsizetype(2));
        // The window opened last is the active one. The cast brings both sides to the same pointer
        // type, which QCOMPARE needs.
        QCOMPARE(static_cast<QWidget*>(area.activeSubWindow()), findWindow("Dos")->frameWidget());
        // A layout without an icon shows the program's.
        QCOMPARE(findWindow("Dos")->frameWidget()->windowIcon().cacheKey(),
                 QApplication::windowIcon().cacheKey());
        // Checked before the switch, so that the FocusRegained seen afterwards can be put down to
        // activating the window again.
        QVERIFY(!one.saw(EventKind::FocusRegained));
        area.setActiveSubWindow(static_cast<QMdiSubWindow*>(findWindow("Uno")->frameWidget()));
        QVERIFY(waitForEvent(one, EventKind::FocusRegained));
        // Called here and not left to cleanup(), because the next line checks that the child
        // windows have left the area with their tasks.
        destroyAllTasks();
        QCOMPARE(area.subWindowList().size(), qsizetype(0));
    }

    void helperOpenedInactiveLeavesTheFocusWhereItIs_data() {
        QTest::addColumn<bool>("inDocumentArea");
        QTest::addColumn<bool>("frameless");
        QTest::newRow("frameless helper over a child window") << true << true;
        QTest::newRow("frameless helper over a top-level window") << false << true;
        // The offscreen platform activates every window shown but tool tips, so here only the
        // task's side is checked.
        QTest::newRow("framed helper over a child window") << true << false;
    }
    void helperOpenedInactiveLeavesTheFocusWhereItIs() {
        QFETCH(bool, inDocumentArea);
        QFETCH(bool, frameless);
        QMdiArea area;
        if (inDocumentArea) {
            area.resize(800, 600);
            area.show();
            setDocumentArea(&area);
        }
        const WindowLayout helperLayout{
            .caption = "Lupa",
            .size = {80, 40},
            .frameless = frameless,
            .controls = {{.number = 1, .kind = ControlKind::Entry, .at = {4, 4, 60, 11}, .picture = "s10"}}};
        Script script;
        TaskId task =
            startTask("Vista", [helperLayout, &script] { return withHelper(helperLayout, &script); });
        Window* helper = t::waitForWindow("Lupa");
        QVERIFY(helper);
        Window* main = findWindow("Vista");
        // Waits until the main window has selected its entry and all queued events are handled. By
        // then a helper that took the focus would have shown it.
        QVERIFY(waitForEvent(script, EventKind::Selected, 2));
        QVERIFY(t::handleQueuedEvents());

        QVERIFY(helper->isOpen());
        QVERIFY(helper->frameWidget()->isVisible());
        QVERIFY(helper->frameWidget()->isWindow()); // never a child of the document area
        QCOMPARE(helper->frameWidget()->windowFlags().testFlag(Qt::FramelessWindowHint), frameless);
        // The procedure does not read the helper's events, so the Opened one is still waiting.
        // Showing a window without activating it does not drop its events.
        QVERIFY(helper->hasPendingEvent()); // its Opened
        // The task still treats the main window as the one in use, and opening the helper did not
        // block it as calling a procedure would.
        QCOMPARE(windowInUse(*findTask(task)), main);
        QVERIFY(!main->isDisabledForCallee());
        if (inDocumentArea)
            QCOMPARE(static_cast<QWidget*>(area.activeSubWindow()), main->frameWidget());
        if (frameless) {
            QVERIFY(t::control("Vista", 2).hasFocus());
            QCOMPARE(QApplication::activeWindow(), main->frameWidget()->window());
            QVERIFY(!helper->control(1).hasFocus());
        }
        t::keyClicks("Vista", 2, "ABC");
        QCOMPARE(t::control("Vista", 2).text(), QString("ABC"));
        // Getting the focus back would mean that it had been lost to the helper in between.
        QVERIFY(!script.saw(EventKind::FocusRegained));
    }

    void placementRoundTrip() {
        Script script;
        Window& window = openRecorded("Form", formLayout(), script);
        Placement wanted{.normal = {30, 20, 240, 120}};
        window.setPlacement(wanted);
        QCOMPARE(window.placement().normal.width, 240);
        QCOMPARE(window.placement().normal.height, 120);
        // One unit of difference is allowed for the position, which may be rounded on its way
        // through pixels. Width and height must come back exactly.
        QVERIFY(std::abs(window.placement().normal.x - 30) <= 1);
        QVERIFY(waitForEvent(script, EventKind::Sized));
        // It can grow but not shrink below its design size.
        window.setPlacement({.normal = {30, 20, 50, 20}});
        // A size of 50 by 20 was asked for, but the layout's own 200 by 90 is the lower limit.
        QCOMPARE(window.placement().normal.width, 200);
        QCOMPARE(window.placement().normal.height, 90);
    }

    // A wait handles each event as it comes: a task that needs one turn of the event loop per
    // step is followed step by step, not one step per pause (300 pauses would exceed the time).
    void waitsFollowEventsWithoutPausing() {
        int taken = 0;
        startTask("Turns", [&taken] { return takeTurns(300, &taken); });
        // The limit leaves 1500 / 300 = 5 per step on average, so a wait that paused between looks
        // would not make it in time.
        QVERIFY(t::waitUntil([&] { return taken == 300; }, 1500));
        QVERIFY(t::waitForAllTasksEnded());
    }

    void spinBoxBringsTypedNumbersIntoItsRange_data() {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("inside the range") << 1 << 100 << "42" << 42;
        QTest::newRow("above the maximum") << 1 << 100 << "150" << 100;
        // A number far beyond the range must be brought down to 100 just like 150. It must not be
        // cut to its first digits, which would give 99.
        QTest::newRow("far above the maximum") << 1 << 100 << "99999" << 100;
        QTest::newRow("below the minimum") << 5 << 100 << "2" << 5;
        // With a minimum of 1 the minus sign is not taken, so just the 7 gets in. The row below
        // allows negatives, reads -50 and raises it to -10.
        QTest::newRow("no sign without negatives") << 1 << 100 << "-7" << 7;
        QTest::newRow("below a negative minimum") << -10 << 10 << "-50" << -10;
    }
    void spinBoxBringsTypedNumbersIntoItsRange() {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(QString, typed);
        QFETCH(int, value);
        Script script;
        WindowLayout layout = formLayout();
        // Replaces entry 2 of the form with a spin box of the same number, so the tab order and
        // the controls around it stay as they are.
        layout.controls[1] = {
            .number = 2, .kind = ControlKind::SpinBox, .at = {50, 6, 40, 12}, .low = low, .high = high};
        // Starts in the middle of the range, for example 50 for 1 to 100 and 52 for 5 to 100. No
        // row expects its starting value, so each one has a real change to accept.
        script.prepare = [low, high](Window& window) { window.control(2).setValue((low + high) / 2); };
        openRecorded("Form", layout, script);
        QVERIFY(waitForEvent(script, EventKind::Selected, 2));
        auto* box = qobject_cast<QSpinBox*>(t::control("Form", 2).widget());
        QVERIFY(box);
        // With the old text selected, typing replaces it. Otherwise the new digits would be added
        // to those already there.
        box->selectAll();
        t::keyClicks("Form", 2, typed);
        t::keyClick("Form", 2, Qt::Key_Tab);
        QVERIFY(waitForEvent(script, EventKind::Accepted, 2));
        QCOMPARE(t::control("Form", 2).value(), value);
        // The visible text has to be corrected as well as the value, or the box would show 150
        // while holding 100.
        QCOMPARE(box->text(), QString::number(value));
    }

    // A value shown in an entry just tabbed into (a form redisplaying its record after the field
    // left) is selected whole, as the entry's own value was, so that what is typed replaces it.
    void aValueShownAfterTabbingInIsReplacedByTyping_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("the same value") << "0.00" << "0,00";
        QTest::newRow("another value") << "29.58" << "29,58";
    }
    void aValueShownAfterTabbingInIsReplacedByTyping() {
        QFETCH(QString, shown);
        QFETCH(QString, text);
        Script script;
        Window& window = openRecorded("Form", formLayout(), script);
        QVERIFY(waitForEvent(script, EventKind::Selected, 2));
        auto* amount = qobject_cast<QLineEdit*>(t::control("Form", 4).widget());
        QVERIFY(amount);
        t::keyClick("Form", 2, Qt::Key_Tab);
        // The focus moves when the task handles the Tab, so it is waited for. Setting the value
        // earlier would test an entry that does not have the focus yet.
        QTRY_VERIFY(amount->hasFocus());
        window.control(4).setDecimal(Decimal::fromString(shown));
        QCOMPARE(amount->text(), text);
        // The whole new text is selected, although it was put in after the Tab had selected the
        // old one. That is why 750 below replaces it and is not inserted into it.
        QCOMPARE(amount->selectedText(), text);
        t::keyClicks("Form", 4, "750");
        t::keyClick("Form", 4, Qt::Key_Tab);
        QVERIFY(waitForEvent(script, EventKind::Accepted, 4));
        QCOMPARE(window.control(4).decimal(), Decimal::fromString(u"750.00"));
    }

    void enterOnASpinBoxTakesTheTypedNumber() {
        Script script;
        WindowLayout layout = formLayout();
        layout.controls[1] = {
            .number = 2, .kind = ControlKind::SpinBox, .at = {50, 6, 40, 12}, .low = 1, .high = 12};
        openRecorded("Form", layout, script);
        QVERIFY(waitForEvent(script, EventKind::Selected, 2));
        qobject_cast<QSpinBox*>(t::control("Form", 2).widget())->selectAll();
        t::keyClicks("Form", 2, "30");
        t::keyClick("Form", 2, Qt::Key_Return);
        // Enter presses the default button while the spin box keeps the focus, so the box is not
        // left in the usual way. Its typed 30 must be taken all the same, and is brought down to
        // the maximum of 12.
        QVERIFY(waitForEvent(script, EventKind::Accepted, 6)); // the default button
        QVERIFY(script.saw(EventKind::Accepted, 2));
        QCOMPARE(t::control("Form", 2).value(), 12);
    }

    // A date spin box shows its day number through its picture; the arrow steps a day, or a month
    // under a picture without the day; a typed date is taken, a text that is no date is not.
    void dateSpinBoxStepsAndTakesDates_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("typed"); // empty: the up arrow pressed instead
        QTest::addColumn<QDate>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day: up a day") << "d5" << "" << QDate(2024, 2, 1) << "1/02/24";
        QTest::newRow("day: typed date") << "d5" << "15/03/24" << QDate(2024, 3, 15) << "15/03/24";
        // There is no month 13, so the text is dropped and the box shows the starting date again.
        QTest::newRow("day: not a date keeps the day") << "d5" << "40/13/24" << QDate(2024, 1, 31) << "31/01/24";
        // One month on from 31 January would be 31 February, so the day is held at the last one
        // there is: 29, as 2024 is a leap year.
        QTest::newRow("month: up a month, the day held where it can be") << "d13" << "" << QDate(2024, 2, 29)
                                                                         << "2/24";
        // The picture has no day to type, and the value becomes the first day of the month
        // entered.
        QTest::newRow("month: typed month") << "d13" << "11/23" << QDate(2023, 11, 1) << "11/23";
    }
    void dateSpinBoxStepsAndTakesDates() {
        QFETCH(QString, picture);
        QFETCH(QString, typed);
        QFETCH(QDate, value);
        QFETCH(QString, shown);
        Script script;
        WindowLayout layout = formLayout();
        layout.controls[1] = {
            .number = 2, .kind = ControlKind::SpinBox, .at = {50, 6, 40, 12}, .picture = picture, .low = 1};
        script.prepare = [](Window& window) { window.control(2).setValue(dayNumber(QDate(2024, 1, 31))); };
        openRecorded("Form", layout, script);
        QVERIFY(waitForEvent(script, EventKind::Selected, 2));
        auto* box = qobject_cast<QSpinBox*>(t::control("Form", 2).widget());
        QVERIFY(box);
        if (typed.isEmpty()) {
            t::keyClick("Form", 2, Qt::Key_Up);
        } else {
            box->selectAll();
            t::keyClicks("Form", 2, typed);
        }
        t::keyClick("Form", 2, Qt::Key_Tab);
        // Waits for the next entry to be selected and not for an Accepted event, because the row
        // with the impossible date changes no value.
        QVERIFY(waitForEvent(script, EventKind::Selected, 4));
        QCOMPARE(dateOfDay(t::control("Form", 2).value()), value);
        QCOMPARE(box->text(), shown);
    }

    // Each row sets a new range around a value of 50, then sets another value. Both results must
    // lie in the new range, so the limits hold for the value already there as well as for later
    // ones.
    void programSetsTheRange_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("valueAfter"); // the value 50 set before, brought into the range
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("valueSet");
        QTest::newRow("progress: value inside stays")
            << int(ControlKind::ProgressBar) << 0 << 200 << 50 << 150 << 150;
        QTest::newRow("progress: value above the new end")
            << int(ControlKind::ProgressBar) << 0 << 20 << 20 << 25 << 20;
        QTest::newRow("progress: value below the new start")
            << int(ControlKind::ProgressBar) << 60 << 80 << 60 << 10 << 60;
        // A job with nothing to do has the range 0 to 0, where every value becomes 0. Qt's
        // progress bar shows a moving busy sign when its minimum and maximum are both 0, so the
        // widget's own range has to differ from the control's.
        QTest::newRow("progress: an empty job") << int(ControlKind::ProgressBar) << 0 << 0 << 0 << 1 << 0;
        QTest::newRow("spin: value above the new end") << int(ControlKind::SpinBox) << 1 << 9 << 9 << 12 << 9;
        // With 70 to 3 the low end wins: 50 rises to 70, and a later 71 falls back to 70.
        QTest::newRow("spin: reversed range holds the low end")
            << int(ControlKind::SpinBox) << 70 << 3 << 70 << 71 << 70;
    }
    void programSetsTheRange() {
        QFETCH(int, kind);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, valueAfter);
        QFETCH(int, set);
        QFETCH(int, valueSet);
        Script script;
        WindowLayout layout{.caption = "Rango",
                            .size = {120, 40},
                            .controls = {{.number = 1, .kind = ControlKind(kind), .at = {4, 4, 100, 12}}}};
        script.prepare = [](Window& window) { window.control(1).setValue(50); };
        Window& window = openRecorded("Rango", layout, script);
        QVERIFY(waitForEvent(script, EventKind::Opened));
        Control& control = window.control(1);
        QCOMPARE(control.value(), 50);
        control.setRange(low, high);
        QCOMPARE(control.value(), valueAfter);
        control.setValue(set);
        QCOMPARE(control.value(), valueSet);
        // The cast gives null for a spin box, so this check applies to the progress bar rows
        // alone.
        if (auto* bar = qobject_cast<QProgressBar*>(control.widget()))
            QVERIFY(bar->maximum() > bar->minimum()); // never the busy bar
        QVERIFY(t::handleQueuedEvents());
        // Changes made by the program are not reported back to it as if the user had made them.
        QVERIFY(!script.saw(EventKind::NewSelection));
    }

    // Each control follows its container: the sheet the window, the tab its sheet, the option
    // group its tab, the option its group.
    void anchoredControlsInsideContainersFollowTheWindow() {
        // Held on both left and right, a control grows in width as its container does. Held at the
        // right and bottom alone, as with the next constant, it keeps its size and moves.
        const unsigned stretch = AnchorLeft | AnchorTop | AnchorRight;
        const unsigned corner = AnchorRight | AnchorBottom;
        WindowLayout layout{
            .caption = "Fichas",
            .size = {220, 110},
            .controls = {
                {.number = 1, .kind = ControlKind::Sheet, .at = {4, 4, 170, 100}, .anchors = AnchorAll},
                {.number = 2, .kind = ControlKind::Tab, .text = "General", .parent = 1},
                {.number = 3,
                 .kind = ControlKind::Entry,
                 .at = {4, 4, 100, 11},
                 .picture = "s20",
                 .parent = 2,
                 .anchors = stretch},
                {.number = 4,
                 .kind = ControlKind::Button,
                 .at = {110, 60, 40, 14},
                 .text = "OK",
                 .parent = 2,
                 .anchors = corner},
                {.number = 5,
                 .kind = ControlKind::OptionGroup,
                 .at = {4, 20, 90, 34},
                 .text = "Tipo",
                 .parent = 2,
                 .anchors = stretch},
                {.number = 6,
                 .kind = ControlKind::Option,
                 .at = {4, 10, 70, 10},
                 .text = "Uno",
                 .parent = 5,
                 .anchors = stretch},
                {.number = 7,
                 .kind = ControlKind::Option,
                 .at = {4, 20, 40, 10},
                 .text = "Dos",
                 .parent = 5,
                 .anchors = AnchorTop | AnchorRight},
                {.number = 8,
                 .kind = ControlKind::Entry,
                 .at = {110, 4, 40, 11},
                 .picture = "s5",
                 .parent = 2},
                {.number = 9,
                 .kind = ControlKind::Button,
                 .at = {178, 90, 38, 14},
                 .text = "Salir",
                 .anchors = corner},
            }};
        Script script;
        Window& window = openRecorded("Fichas", layout, script);
        QVERIFY(waitForEvent(script, EventKind::Opened));
        std::map<int, QRect> before;
        // Geometry is measured within the parent widget, so each later comparison shows a
        // control's change inside its own container.
        for (int number : window.controlNumbers())
            before[number] = window.control(number).widget()->geometry();
        window.setPlacement({.normal = {10, 10, 280, 150}});
        QVERIFY(waitForEvent(script, EventKind::Sized));
        // The growth is worked out from the client area's real size in pixels, less the design
        // size in pixels. Converting the added 60 by 40 units directly could be off by a pixel
        // through rounding.
        const QSize grown = window.clientWidget()->size() - window.units().toPixels(layout.size);
        QVERIFY(grown.width() > 0 && grown.height() > 0);

        const auto geometry = [&](int number) { return window.control(number).widget()->geometry(); };
        // Anchored on all sides, the sheet takes up the full growth in both directions, which
        // passes the change on to its tabs.
        QCOMPARE(geometry(1).size(), before[1].size() + grown);
        QCOMPARE(geometry(3).size(), before[3].size() + QSize(grown.width(), 0));
        QCOMPARE(geometry(4).topLeft(), before[4].topLeft() + QPoint(grown.width(), grown.height()));
        QCOMPARE(geometry(5).size(), before[5].size() + QSize(grown.width(), 0));
        // The option is three containers down from the window, yet it widens by the same number of
        // pixels: sheet, tab and group each pass the growth on in full.
        QCOMPARE(geometry(6).size(), before[6].size() + QSize(grown.width(), 0));
        QCOMPARE(geometry(7).topLeft(), before[7].topLeft() + QPoint(grown.width(), 0));
        QCOMPARE(geometry(8), before[8]); // not anchored: stays
        QCOMPARE(geometry(9).topLeft(), before[9].topLeft() + QPoint(grown.width(), grown.height()));
        // The button that moved is still on its page.
        QVERIFY(window.control(2).widget()->rect().contains(geometry(4)));
    }

    void dialogUnitsRoundTrip() {
        // A named font and size fix the base measures from which pixels are worked out, instead of
        // whatever font the application uses.
        DialogUnits units(QFont("DejaVu Sans", 9));
        // Turning units into pixels and back must return the same number, or a stored placement
        // would creep a little with each save. The values include 0, 1 and sizes that are not
        // multiples of 4.
        for (int value : {0, 1, 7, 100, 333})
            QCOMPARE(units.toUnitsX(units.toPixelsX(value)), value);
        // Four horizontal units make one base width and eight vertical units one base height, so a
        // control 40 units wide spans ten base widths.
        QCOMPARE(units.toPixelsX(4), units.baseWidth());
        QCOMPARE(units.toPixelsY(8), units.baseHeight());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
