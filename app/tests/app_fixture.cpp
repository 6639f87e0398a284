#include "app_fixture.h"

#include "app/frame.h"
#include "app/help_window.h"
#include "app/program.h"
#include "app/startup.h"
#include "data/files.h"
#include "profile/folders.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

#include <stdexcept>

namespace orv::app::test {
namespace {

int haltCount = 0;

void countHalt() {
    ++haltCount;
}

void prepareOnce() {
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    prepareProgram(*qApp);
}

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

AppEnvironment::AppEnvironment() : previousFolder_(QDir::currentPath()) {
    if (!data_.isValid() || !current_.isValid())
        throw std::runtime_error("no temporary folder");
    prepareOnce();
    QDir::setCurrent(current_.path());
    QFile::remove(programProfile().path());
    QFile::remove(systemProfile().path());
    systemProfile().write(u"Orvanel", u"Directorio", data_.path());
    storage::upgradeKit().reset();
    ui::setHaltAction(&countHalt);
    haltCount = 0;
    store::setCurrentError({});
}

AppEnvironment::~AppEnvironment() {
    destroyAllTasks();
    delete helpWindow();
    for (const store::FileDecl* file : data::allFiles())
        if (store::isOpen(*file))
            store::close(*file);
    ui::setHaltAction(nullptr);
    QDir::setCurrent(previousFolder_);
}

void AppEnvironment::nameFilesAsStartUpDoes() const {
    nameDeclaredFiles(data_.path());
    registerFilesWithKit();
}

int halts() {
    return haltCount;
}

TaskId startProcedure(const QString& name, ProcedureFactory procedure) {
    return startTask(name, std::move(procedure));
}

bool waitForTaskEnd(TaskId id, int timeoutMs) {
    return ui::testing::waitUntil([id] { return !taskRunning(id); }, timeoutMs);
}

TaskId startProgram() {
    const TaskId program = startTask(QStringLiteral("Main"), &StartUpAndMain);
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

std::int64_t forEachRecord(const store::FileDecl& file, const std::function<void()>& visit) {
    if (store::open(file, {store::Access::ReadOnly, store::Share::DenyNone}) != store::ErrorCode::None)
        return -1;
    std::int64_t count = 0;
    store::setToStart(file);
    while (store::next(file) == store::ErrorCode::None) {
        ++count;
        if (visit)
            visit();
    }
    store::close(file);
    return count;
}

void addRecord(const store::FileDecl& file, const std::function<void()>& fill) {
    if (storage::createMissingFile(file) != store::ErrorCode::None ||
        store::open(file) != store::ErrorCode::None)
        throw std::runtime_error("cannot open the test file");
    store::clear(file);
    fill();
    const store::ErrorCode added = store::add(file);
    store::close(file);
    if (added != store::ErrorCode::None)
        throw std::runtime_error("cannot add the test record");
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
