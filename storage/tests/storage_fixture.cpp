#include "storage_fixture.h"

#include "data/files.h"
#include "data/version_registry.h"
#include "profile/folders.h"
#include "storage/crash_marker.h"
#include "storage/messages.h"
#include "storage/upgrade_kit.h"
#include "ui/message.h"
#include "ui/testing/ui_testing.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <stdexcept>

namespace orv::storage::test {
namespace {

Environment* current = nullptr;

Task<int> recordingHandler(int id, QString text1) {
    Environment& world = environment();
    world.raised.push_back({id, text1, store::errorDescription()});
    co_return id == InvalidKeyMessage ? world.keyRebuildAnswer : ui::ButtonOk;
}

void recordHalt() {
    ++environment().halts;
}

void registerWithKit() {
    UpgradeKit& kit = upgradeKit();
    kit.reset();
    kit.networkUpdateCheck(QStringLiteral("Win.ini"), QStringLiteral("Orvanl"));
    kit.registerDriver(QStringLiteral("Db"));
    kit.selectFileGroup(QStringLiteral("AllFiles"), 1);
    for (const data::KitRegistration& entry : data::kitRegistrations())
        kit.registerFile(*entry.file, QString::fromLatin1(entry.prefix), QString::fromLatin1(entry.label));
}

std::coroutine_handle<> gateWaiter;
TaskContext* gateTask = nullptr;

} // namespace

QString describe(const std::vector<RaisedMessage>& messages) {
    QStringList lines;
    for (const RaisedMessage& message : messages)
        lines << QStringLiteral("message %1 %2 (%3)").arg(message.id).arg(message.text1, message.error);
    return lines.join(QStringLiteral("; "));
}

Environment::Environment() : previousFolder_(QDir::currentPath()) {
    if (!data_.isValid() || !current_.isValid())
        throw std::runtime_error("no temporary folder");
    current = this;
    QDir::setCurrent(current_.path());
    QFile::remove(systemProfile().path());
    data::registerRecordBuffers();
    nameFilesAfter(data_.path());
    registerWithKit();
    setMessageHandler(&recordingHandler);
    ui::setHaltAction(&recordHalt);
    setOpenInterruption(nullptr);
}

Environment::~Environment() {
    destroyAllTasks();
    gateWaiter = {};
    for (const store::FileDecl* file : data::allFiles()) {
        if (store::isOpen(*file))
            store::close(*file);
    }
    if (store::isOpen(data::versionFile))
        store::close(data::versionFile);
    setMessageHandler(nullptr);
    setOpenInterruption(nullptr);
    store::clearFaults();
    QDir::setCurrent(previousFolder_);
    current = nullptr;
}

void Environment::nameFilesAfter(const QString& directorio) {
    dataDirectory_ = store::dataDirectory(directorio);
    const QString database = store::databasePath(dataDirectory_);
    for (const store::FileDecl* file : data::allFiles())
        store::setFileName(*file, store::recordFileName(database, QString::fromUtf8(file->label)));
}

QString Environment::databasePath() const {
    return store::databasePath(dataDirectory_);
}

Environment& environment() {
    if (!current)
        throw std::logic_error("no test environment");
    return *current;
}

TaskId startTestTask(ProcedureFactory procedure) {
    return startTask(QStringLiteral("StorageTest"), std::move(procedure));
}

bool waitForTaskEnd(TaskId id, int timeoutMs) {
    return ui::testing::waitUntil([id] { return !taskRunning(id); }, timeoutMs);
}

bool runTask(ProcedureFactory procedure, int timeoutMs) {
    return waitForTaskEnd(startTestTask(std::move(procedure)), timeoutMs);
}

QString shown(const QString& text) {
    return ui::messageText(text);
}

std::vector<RegistryEntry> registryEntries(const QString& folder) {
    const QString database = QDir(folder).filePath(QString::fromLatin1(data::versionRegistryFileName));
    if (!QFile::exists(database))
        return {};
    const store::FileDecl& registry = data::versionFile;
    store::setFileName(registry,
                       store::recordFileName(database, QString::fromLatin1(data::versionRegistryTable)));
    if (store::open(registry, {store::Access::ReadOnly, store::Share::DenyNone}) != store::ErrorCode::None)
        return {};
    std::vector<RegistryEntry> entries;
    store::setToStart(data::VersionRecord::KEYFILELABELNAME);
    while (store::next(registry) == store::ErrorCode::None)
        entries.push_back(
            {data::L_UPG.FILELABEL.text(), data::L_UPG.FILENAME.text(), data::L_UPG.FILEVERSION});
    store::close(registry);
    return entries;
}

void createWithRecords(const store::FileDecl& file, int records, void (*fill)(int)) {
    if (store::create(file) != store::ErrorCode::None || store::open(file) != store::ErrorCode::None)
        throw std::runtime_error("cannot create the test file");
    for (int i = 0; i < records; ++i) {
        store::clear(file);
        fill(i);
        if (store::add(file) != store::ErrorCode::None)
            throw std::runtime_error("cannot add a test record");
    }
    store::close(file);
}

std::int64_t recordsOf(const store::FileDecl& file) {
    if (store::open(file) != store::ErrorCode::None)
        return -1;
    const std::int64_t count = store::records(file);
    store::close(file);
    return count;
}

void Gate::await_suspend(std::coroutine_handle<> handle) {
    gateWaiter = handle;
    gateTask = &currentTask();
}

bool gateWaiting() {
    return bool(gateWaiter);
}

void openGate() {
    if (!gateWaiter)
        return;
    resumeLater(*gateTask, std::exchange(gateWaiter, {}));
}

int registerTestClass(TestFactory factory) {
    testClasses().push_back(factory);
    return 0;
}

std::vector<TestFactory>& testClasses() {
    static std::vector<TestFactory> classes;
    return classes;
}

} // namespace orv::storage::test
