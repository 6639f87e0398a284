/*
 * Checks message boxes and halt as a procedure meets them. A coroutine asks from its own window,
 * the test finds the resulting QMessageBox, acts on it with keys, clicks or a shutdown, and reads
 * the answer that the coroutine stored in an Asked object. Halting ends the whole process, so that
 * test starts this same executable again as a child and judges it by its exit code; main
 * recognises the child by its argument.
 */
#include "test_procedures.h"

#include "tasks/task_runner.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::test;
namespace t = orv::ui::testing;

namespace {

constexpr char haltChildArgument[] = "--halt-child";

struct Asked {
    // -1 stands for no answer yet; the waits below test for a value of 0 or more.
    int answer = -1;
    bool windowDisabledWhileAsked = false;
};

// Opens a window, asks `spec` once it is open, and records the answer.
Proc askFromWindow(MessageSpec spec, Asked* asked) {
    Window window("Pregunta", formLayout());
    // Opened before asking, so that there is a window for the box to disable.
    window.open();
    int answer = co_await message(spec);
    asked->answer = answer;
    // Keeps the window open after the answer, so that a test can still look at its state; only
    // CloseDown ends the procedure.
    for (;;) {
        Event event = co_await window.nextEvent();
        if (event.is(EventKind::CloseDown))
            break;
    }
}

Proc haltNow() {
    co_await halt("Invalid File!");
}

// The child process: shows the halt box, answers it with Enter and must end with exit code 0.
int runHaltChild(int argc, char** argv) {
    // The child needs an application object of its own, because it never reaches the one that main
    // creates for the tests.
    QApplication app(argc, argv);
    startTask("Halting", [] { return haltNow(); });
    QTimer poll;
    // app.exec() holds the thread until the program ends, so the box has to be answered from a
    // timer. The timeout of 0 makes each tick a quick look instead of a wait.
    QObject::connect(&poll, &QTimer::timeout, [] {
        QMessageBox* box = t::waitForMessage("Halt", 0);
        // The box may not have a focus widget yet when first seen; a later tick then tries again.
        if (box && box->focusWidget())
            QTest::keyClick(box->focusWidget(), Qt::Key_Return);
    });
    poll.start(20);
    app.exec();
    return 3; // reached only when the halt did not end the program
}

} // namespace

class MessageTest : public QObject {
    Q_OBJECT

private slots:
    // Tasks are destroyed before deferred deletions run, so that a box or window left by one data
    // row is gone when the next looks for its own.
    void cleanup() {
        destroyAllTasks();
        t::deleteDeferredObjects();
    }

    void barBreaksLines() {
        QCOMPARE(messageText("Este Día ya Fue Abierto Anteriormente|Acción No Permitida."),
                 QString("Este Día ya Fue Abierto Anteriormente\nAcción No Permitida."));
    }

    void defaultButtonAnswersEnter_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("expected");
        QTest::newRow("OK") << int(ButtonOk) << int(ButtonOk) << int(ButtonOk);
        QTest::newRow("Yes, No with Yes") << ButtonYes + ButtonNo << int(ButtonYes) << int(ButtonYes);
        QTest::newRow("OK, Cancel with Cancel")
            << ButtonOk + ButtonCancel << int(ButtonCancel) << int(ButtonCancel);
        QTest::newRow("Yes, No, Cancel with No")
            << ButtonYes + ButtonNo + ButtonCancel << int(ButtonNo) << int(ButtonNo);
        QTest::newRow("Yes, No, Cancel with Cancel")
            << ButtonYes + ButtonNo + ButtonCancel << int(ButtonCancel) << int(ButtonCancel);
        // A defaultButton of 0 names none, and Enter must then give the first button, here Yes.
        QTest::newRow("no default named: the first") << ButtonYes + ButtonNo << 0 << int(ButtonYes);
    }
    void defaultButtonAnswersEnter() {
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, expected);
        Asked asked;
        MessageSpec spec{.caption = "Pregunta:",
                         .text = "Primera línea|Segunda línea",
                         .icon = MessageIcon::Exclamation,
                         .buttons = buttons,
                         .defaultButton = defaultButton};
        // The spec is copied into the task, whereas `asked` is shared, so it must live until the
        // answer has been written.
        startTask("Pregunta", [spec, &asked] { return askFromWindow(spec, &asked); });
        QMessageBox* box = t::waitForMessage("Pregunta:");
        QVERIFY(box);
        QCOMPARE(t::messageBoxText(box), QString("Primera línea\nSegunda línea"));
        QCOMPARE(t::messageBoxButtons(box), buttons);
        // The focus is checked before the key is sent, since Enter goes to whatever widget has it.
        QCOMPARE(t::messageBoxFocusedButton(box), expected);
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // While the box is open its own window takes no input; the check after the answer shows
        // that this is undone.
        QVERIFY(findWindow("Pregunta")->isDisabledForCallee());

        t::keyClickFocused(Qt::Key_Return);
        QVERIFY(t::waitUntil([&] { return asked.answer >= 0; }));
        QCOMPARE(asked.answer, expected);
        QVERIFY(!findWindow("Pregunta")->isDisabledForCallee());
    }

    // An expected value of -1 means that neither Escape nor closing may answer the box.
    void escape_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("expected");
        QTest::newRow("OK, Cancel: Cancel") << ButtonOk + ButtonCancel << int(ButtonCancel);
        QTest::newRow("OK: OK") << int(ButtonOk) << int(ButtonOk);
        QTest::newRow("OK, No: No") << ButtonOk + ButtonNo << int(ButtonNo);
        QTest::newRow("Yes, No: cannot be escaped") << ButtonYes + ButtonNo << -1;
    }
    void escape() {
        QFETCH(int, buttons);
        QFETCH(int, expected);
        Asked asked;
        MessageSpec spec{.caption = "Salir", .text = "¿Seguro?", .buttons = buttons};
        startTask("Pregunta", [spec, &asked] { return askFromWindow(spec, &asked); });
        QMessageBox* box = t::waitForMessage("Salir");
        QVERIFY(box);
        t::keyClickFocused(Qt::Key_Escape);
        // Closing is tried as well as Escape, so a box that cannot be escaped has to withstand
        // both.
        box->close();
        if (expected < 0) {
            // An answer set off by the key or the close would have been recorded once the queued
            // events are handled, so -1 afterwards shows that there was none.
            QVERIFY(t::handleQueuedEvents());
            QCOMPARE(asked.answer, -1);
            QVERIFY(box->isVisible());
            // The box is then answered properly with No, and `expected` is changed to match, so
            // that the checks below serve every row.
            t::answerMessage(box, ButtonNo);
            expected = ButtonNo;
        }
        QVERIFY(t::waitUntil([&] { return asked.answer >= 0; }));
        QCOMPARE(asked.answer, expected);
    }

    void otherTasksStayUsableWhileABoxIsOpen() {
        Asked asked;
        Script other;
        startTask("Otra", [&other] { return recordEvents("Otra", formLayout(), &other); });
        QVERIFY(t::waitForWindow("Otra"));
        startTask("Pregunta",
                  [&asked] { return askFromWindow({.caption = "Aviso", .text = "Hola"}, &asked); });
        QMessageBox* box = t::waitForMessage("Aviso");
        QVERIFY(box);
        // Only the asking window is disabled: the other task's window must stay enabled and react
        // to a click while the box is still open.
        QVERIFY(findWindow("Otra")->clientWidget()->isEnabled());
        t::click("Otra", 7);
        QVERIFY(t::waitUntil([&] { return other.saw(EventKind::Accepted, 7); }));
        t::answerMessage(box, ButtonOk);
        QVERIFY(t::waitUntil([&] { return asked.answer == ButtonOk; }));
    }

    void closeDownAnswersAnOpenBox() {
        Asked asked;
        startTask("Pregunta", [&asked] {
            return askFromWindow({.caption = "Guardar",
                                  .text = "¿Guardar?",
                                  .buttons = ButtonYes + ButtonNo + ButtonCancel,
                                  .defaultButton = ButtonYes},
                                 &asked);
        });
        // A QPointer turns null when the box is deleted, so the last check is valid whether the
        // box was only hidden or is already gone.
        QPointer<QMessageBox> box = t::waitForMessage("Guardar");
        QVERIFY(box);
        bool allEnded = false;
        closeDownAllTasks([&] { allEnded = true; });
        QVERIFY(t::waitUntil([&] { return allEnded; }));
        // Closing down gives Cancel, although Yes is the default button.
        QCOMPARE(asked.answer, int(ButtonCancel));
        QVERIFY(t::waitUntil([&] { return !box || !box->isVisible(); }));
    }

    void haltEndsTheProgramWithExitCodeZero() {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child runs without a display, whatever platform this test itself uses.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {haltChildArgument});
        QVERIFY(child.waitForFinished(10000));
        // A crash would also end the child, so the kind of exit is checked before the code. An
        // event loop that ended without the halt would give 3.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char** argv) {
    // Looked for before the QApplication is created, since a process can have only one and
    // runHaltChild makes its own.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], haltChildArgument) == 0)
            return runHaltChild(argc, argv);
    QApplication app(argc, argv);
    MessageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "message_test.moc"
