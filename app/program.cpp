#include "app/program.h"

#include "app/frame.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/mnemonics.h"
#include "app/printer_choice.h"
#include "app/startup.h"
#include "app/upgrade_window.h"
#include "data/files.h"
#include "framework/standard_message.h"
#include "settings/profile_keys.h"
#include "storage/backup/backup.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/frame.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QTranslator>

#include <cstdio>

namespace orv::app {
namespace {

// Qt's own texts (its print, page and file dialogs, the standard buttons of message boxes) in
// the program's language, from the translations Qt installs; the program's own texts are its own.
void installQtTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Spanish, QLocale::Venezuela), QStringLiteral("qt"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    else
        qWarning("Qt's Spanish translations were not found; its dialogs speak English.");
}

Proc WholeRun() {
    co_await StartUpAndMain();
    QCoreApplication::exit(0);
}

QString databaseFile() {
    return store::databasePath(settings::dataDirectory());
}

// When the database was last written, as its file tells it. A run after which it differs wrote
// something (or another station did: a backup too many does no harm).
QDateTime databaseWritten() {
    return QFileInfo(databaseFile()).lastModified();
}

void backUpIfWritten(const QDateTime& writtenBefore) {
    if (databaseWritten() == writtenBefore)
        return;
    const backup::BackupResult made = backup::backUp(databaseFile());
    if (!made.ok)
        std::fprintf(stderr, "quelta: %s\n", qPrintable(made.error));
}

} // namespace

void prepareProgram(QApplication& application) {
    installQtTranslations(application);
    data::registerRecordBuffers();
    framework::install();
    installIcons();
    installMnemonicKeys(application);
    ui::reportTaskFailuresInMessageBoxes();
    ui::setHelpTopicAction([](const QString& topic) { showHelpTopic(runningFrame(), topic); });
    takePrintFolderFromSettings();
    storage::setUpgradeDisplay(&openUpgradeWindow);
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
    const QDateTime writtenBefore = databaseWritten();
    startTask(QStringLiteral("Main"), &WholeRun);
    const int exitCode = QApplication::exec();
    backUpIfWritten(writtenBefore);
    return exitCode;
}

} // namespace orv::app
