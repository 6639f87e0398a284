/*
 * Sets up the program inside a test executable and drives it from outside through its tasks,
 * windows and message boxes. An AppEnvironment must exist first: it prepares the program and names
 * the data folder in the system profile. A test then starts one procedure or the whole program,
 * works the controls and waits for the task to end; tasks still left are destroyed with the
 * environment. A wait that runs out comes back as 0, false or empty text, so the caller has to
 * check it.
 */
#include "app_fixture.h"

#include "app/frame.h"
#include "app/help_window.h"
#include "app/program.h"
#include "profile/folders.h"
#include "storage/declared_files.h"
#include "ui/testing/ui_testing.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

namespace orv::app::test {
namespace {

// One process runs many tests, each with its own environment, but has a single QApplication, so
// the preparation is kept to the first.
void prepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    prepareProgram(*qApp);
}

// Depth first; a menu's own title is compared before its items, and the text must match in full,
// mnemonic "&" included.
QAction* findAction(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inside = findAction(action->menu()->actions(), text))
                return inside;
    }
    return nullptr;
}

} // namespace

AppEnvironment::AppEnvironment() : Environment(storage::testing::DeclaredFiles::LeftToStartUp) {
    prepareOnce();
    systemProfile().write(u"Orvanel", u"Directorio", dataDirectory());
}

AppEnvironment::~AppEnvironment() {
    // Runs before the base destructor, so the tasks end while the shared environment still stands.
    destroyAllTasks();
    delete helpWindow();
}

void AppEnvironment::nameFilesAsStartUpDoes() const {
    storage::nameDeclaredFiles(dataDirectory());
    storage::registerFilesWithKit();
}

TaskId startProcedure(const QString& name, ProcedureFactory procedure) {
    return startTask(name, std::move(procedure));
}

TaskId startProgram() {
    const TaskId program = startTask(QStringLiteral("Main"), &StartUpAndMain);
    // On a timeout the task is not stopped here; the environment's destructor does that.
    return ui::testing::waitForWindow(QStringLiteral("MenuPtoVta"), 10000) ? program : 0;
}

bool closeProgram(TaskId program) {
    if (QMainWindow* frame = runningFrame())
        frame->close();
    return waitForTaskEnd(program) && ui::testing::waitForAllTasksEnded();
}

QAction* frameAction(const QString& text) {
    QMainWindow* frame = runningFrame();
    return frame ? findAction(frame->menuBar()->actions(), text) : nullptr;
}

void typeText(QWidget* widget, const QString& text) {
    for (QChar character : text) {
        if (character.unicode() < 0x80)
            QTest::keyClick(widget, character.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

QString answerMessage(int button, const QString& caption) {
    QMessageBox* box = ui::testing::waitForMessage(caption);
    if (!box)
        return {};
    const QString text = ui::testing::messageBoxText(box);
    ui::testing::answerMessage(box, button);
    return text;
}

} // namespace orv::app::test
