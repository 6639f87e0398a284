/*
 * Sets up and tears down the world of one test and gives tests direct access to records.
 * Environment moves the process into fresh folders, resets the upgrade kit and replaces the halt
 * action with a counter; its destructor undoes this after destroying the tasks. A Gate parks one
 * task's coroutine in file-level variables until openGate schedules it again. The record helpers
 * open and close the file themselves, so they expect it closed in the calling context.
 */
#include "storage/testing/storage_testing.h"

#include "data/files.h"
#include "profile/folders.h"
#include "storage/declared_files.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace orv::storage::testing {
namespace {

int haltCount = 0;

void countHalt() {
    ++haltCount;
}

// The parked coroutine and its task, set together in await_suspend. An empty handle means that
// nobody waits, and gateTask is then not read.
std::coroutine_handle<> gateWaiter;
TaskContext* gateTask = nullptr;

void check(store::ErrorCode code, const char* what) {
    if (code != store::ErrorCode::None)
        throw std::runtime_error(std::string(what) + ": store error " + std::to_string(int(code)));
}

} // namespace

Environment::Environment(DeclaredFiles files) : previousFolder_(QDir::currentPath()) {
    // Checked before anything is changed, since a destructor does not run for an object whose
    // constructor throws, and the current folder would then not be restored.
    if (!data_.isValid() || !current_.isValid())
        throw std::runtime_error("no temporary folder");
    QDir::setCurrent(current_.path());
    QFile::remove(programProfile().path());
    QFile::remove(systemProfile().path());
    data::registerRecordBuffers();
    upgradeKit().reset();
    if (files == DeclaredFiles::Prepared) {
        nameFilesAfter(data_.path());
        registerFilesWithKit();
    } else {
        // Only the path is remembered; the declared files get no names here, as the start-up under
        // test is to name them.
        dataDirectory_ = data_.path();
    }
    haltCount = 0;
    ui::setHaltAction(&countHalt);
    store::setCurrentError({});
}

Environment::~Environment() {
    destroyAllTasks();
    // Destroying the tasks also ends one still parked at the gate, so its handle is dropped here;
    // otherwise openGate in a later test would resume a destroyed coroutine.
    gateWaiter = {};
    for (const store::FileDecl* file : data::allFiles())
        if (store::isOpen(*file))
            store::close(*file);
    ui::setHaltAction(nullptr);
    QDir::setCurrent(previousFolder_);
}

void Environment::nameFilesAfter(const QString& directorio) {
    dataDirectory_ = store::dataDirectory(directorio);
    nameDeclaredFiles(dataDirectory_);
}

QString Environment::databasePath() const {
    return store::databasePath(dataDirectory_);
}

int halts() {
    return haltCount;
}

bool waitForTaskEnd(TaskId id, int timeoutMs) {
    return ui::testing::waitUntil([id] { return !taskRunning(id); }, timeoutMs);
}

bool runTask(const QString& name, ProcedureFactory procedure, int timeoutMs) {
    return waitForTaskEnd(startTask(name, std::move(procedure)), timeoutMs);
}

void Gate::await_suspend(std::coroutine_handle<> handle) {
    Q_ASSERT_X(!gateWaiter, "Gate", "a second task waits at the gate");
    gateWaiter = handle;
    gateTask = &currentTask();
}

bool gateWaiting() {
    return bool(gateWaiter);
}

void openGate() {
    // exchange empties the gate while handing the coroutine over, so a second call does nothing
    // and the next task can wait. With nobody waiting the call has no effect and is not
    // remembered.
    if (gateWaiter)
        resumeLater(*gateTask, std::exchange(gateWaiter, {}));
}

void createWithRecords(const store::FileDecl& file, int records, void (*fill)(int)) {
    check(store::create(file), "create");
    check(store::open(file), "open");
    for (int i = 0; i < records; ++i) {
        store::clear(file);
        fill(i);
        check(store::add(file), "add");
    }
    store::close(file);
}

void addRecord(const store::FileDecl& file, const std::function<void()>& fill) {
    check(createMissingFile(file), "create");
    check(store::open(file), "open");
    store::clear(file);
    fill();
    const store::ErrorCode added = store::add(file);
    // Closed before the result is checked, so a failed add throws with the file already closed.
    store::close(file);
    check(added, "add");
}

std::int64_t recordsOf(const store::FileDecl& file) {
    // Only None goes on. FileAlreadyOpen gives -1 as well, and the instance that was open is left
    // as it is.
    if (store::open(file) != store::ErrorCode::None)
        return -1;
    const std::int64_t count = store::records(file);
    store::close(file);
    return count;
}

std::int64_t forEachRecord(const store::FileDecl& file, const std::function<void()>& visit) {
    if (store::open(file, {store::Access::ReadOnly, store::Share::DenyNone}) != store::ErrorCode::None)
        return -1;
    std::int64_t count = 0;
    store::setToStart(file);
    // Any code other than None ends the loop, so a read error ends the count in the same way as
    // the end of the file.
    while (store::next(file) == store::ErrorCode::None) {
        ++count;
        if (visit)
            visit();
    }
    store::close(file);
    return count;
}

} // namespace orv::storage::testing
