#include "app/program.h"

#include "app/frame.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/mnemonics.h"
#include "app/printer_choice.h"
#include "app/startup.h"
#include "data/files.h"
#include "framework/standard_message.h"
#include "tasks/task_runner.h"
#include "ui/frame.h"

#include <QApplication>
#include <QMainWindow>

namespace orv::app {
namespace {

Proc WholeRun() {
    co_await StartUpAndMain();
    QCoreApplication::exit(0);
}

} // namespace

void prepareProgram(QApplication& application) {
    data::registerRecordBuffers();
    framework::install();
    installIcons();
    installMnemonicKeys(application);
    ui::reportTaskFailuresInMessageBoxes();
    ui::setHelpTopicAction([](const QString& topic) { showHelpTopic(runningFrame(), topic); });
    takePrintFolderFromSettings();
    application.setWindowIcon(programIcon(QStringLiteral("~Idea1.ico")));
}

Proc StartUpAndMain() {
    const bool goOn = co_await startUp();
    if (goOn)
        co_await Main();
}

int runProgram(QApplication& application) {
    prepareProgram(application);
    // The run ends when the start-up and the frame are over, never because a window closed: a
    // message box of the start-up (the crash warning, an invalid key) is at times the only window.
    application.setQuitOnLastWindowClosed(false);
    startTask(QStringLiteral("Main"), &WholeRun);
    return QApplication::exec();
}

} // namespace orv::app
