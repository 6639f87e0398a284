/*
 * Ties each running test to the standard message handler, which is a free function and so reaches
 * the test's state through one file-level pointer. The Environment constructor sets that pointer
 * and installs the handler; the destructor ends the tasks, closes the registry and only then takes
 * both away. Handler calls collect in the environment's raised list for the test to compare.
 */
#include "storage_fixture.h"

#include "data/files.h"
#include "data/version_registry.h"
#include "storage/messages.h"
#include "storage/upgrade_kit.h"
#include "storage/version_check.h"
#include "store/testing/fault_injection.h"
#include "ui/message.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace orv::storage::test {
namespace {

Environment* current = nullptr;

Task<int> recordingHandler(int id, QString text1) {
    Environment& world = environment();
    world.raised.push_back({id, text1, store::errorDescription()});
    co_return id == InvalidKeyMessage ? world.keyRebuildAnswer : ui::ButtonOk;
}

} // namespace

QString describe(const std::vector<RaisedMessage>& messages) {
    QStringList lines;
    for (const RaisedMessage& message : messages)
        lines << QStringLiteral("message %1 %2 (%3)").arg(message.id).arg(message.text1, message.error);
    return lines.join(QStringLiteral("; "));
}

Environment::Environment() {
    current = this;
    setMessageHandler(&recordingHandler);
    setOpenInterruption(nullptr);
}

Environment::~Environment() {
    // Tasks end first: one that still ran could raise a message, and the handler throws once
    // current is null.
    destroyAllTasks();
    if (store::isOpen(data::versionFile))
        store::close(data::versionFile);
    setMessageHandler(nullptr);
    setOpenInterruption(nullptr);
    setUpgradeDisplay(nullptr);
    store::testing::clearFaults();
    current = nullptr;
}

Environment& environment() {
    if (!current)
        throw std::logic_error("no test environment");
    return *current;
}

TaskId startTestTask(ProcedureFactory procedure) {
    return startTask(QStringLiteral("StorageTest"), std::move(procedure));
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
    // Reading by this key gives the order the tests' expected lists are written in: by label, and
    // for one label the empty name first.
    store::setToStart(data::VersionRecord::KEYFILELABELNAME);
    while (store::next(registry) == store::ErrorCode::None)
        entries.push_back(
            {data::L_UPG.FILELABEL.text(), data::L_UPG.FILENAME.text(), data::L_UPG.FILEVERSION});
    store::close(registry);
    return entries;
}

int registerTestClass(TestFactory factory) {
    testClasses().push_back(factory);
    // The value only gives the macro's static constant an initializer, so that registration runs
    // before main.
    return 0;
}

std::vector<TestFactory>& testClasses() {
    // Created on the first call, so registrations from other source files work in whatever order
    // their statics are initialized.
    static std::vector<TestFactory> classes;
    return classes;
}

} // namespace orv::storage::test
