// A station for the start-up tests: the program started in a process of its own on a data folder
// that other stations share. Its configuration folder (XDG_CONFIG_HOME) and current folder are
// its own, as on a till of its own.
//   startup_station DATADIR   names DATADIR in its system profile, prints "ready", waits for a
//                             line on its input (the gate that lets every station go at once),
//                             starts the program and prints "menu" once the main menu is open,
//                             or "message CAPTION: TEXT" for the first message box instead;
//                             then works on (its files open, as a till's are) until a second line
//                             comes, and ends.

#include "app/program.h"
#include "profile/folders.h"
#include "tasks/task_runner.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace orv;

namespace {

QMessageBox* shownMessage() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

void say(const QString& line) {
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    app::prepareProgram(application);
    systemProfile().write(u"Orvanel", u"Directorio", QString::fromLocal8Bit(argv[1]));
    ui::setHaltAction([] { say(QStringLiteral("halt")); });
    say(QStringLiteral("ready"));
    std::string gate;
    std::getline(std::cin, gate);
    startTask(QStringLiteral("Main"), &app::StartUpAndMain);
    QMessageBox* box = nullptr;
    const bool settled = ui::testing::waitUntil(
        [&box] {
            box = shownMessage();
            return box || ui::findWindow(QStringLiteral("MenuPtoVta"));
        },
        60000);
    if (!settled)
        say(QStringLiteral("timeout"));
    else if (box)
        say(QStringLiteral("message ") + box->windowTitle() + QStringLiteral(": ") +
            ui::testing::messageBoxText(box));
    else
        say(QStringLiteral("menu"));
    std::getline(std::cin, gate);
    // Every write of the start-up has committed; the station goes as a killed till would.
    std::_Exit(0);
}
