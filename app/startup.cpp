#include "app/startup.h"

#include "data/compania.h"
#include "data/default.h"
#include "data/lineas.h"
#include "data/transa.h"
#include "data/venta.h"
#include "settings/profile_keys.h"
#include "storage/crash_marker.h"
#include "storage/declared_files.h"
#include "storage/maintenance/arreglar_archivos.h"
#include "storage/maintenance/backup_actions.h"
#include "storage/messages.h"
#include "storage/open_file.h"
#include "storage/upgrade_kit.h"
#include "storage/version_check.h"
#include "store/store.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace orv::app {
namespace {

QString& helpFile() {
    static QString name;
    return name;
}

// Makes sure the file exists: opened deny-write through the kit, created when it is missing
// (standard message 4 when that fails, a missing configured folder among the causes), closed
// again. Other failures are left to the open-or-create routine of its first use. False when
// creating failed (the message's stop returned: tests).
Task<bool> ensureExists(const store::FileDecl& file) {
    const store::ErrorCode opened =
        storage::upgradeKit().open(file, {store::Access::ReadWrite, store::Share::DenyWrite});
    if (store::isOpen(file))
        store::close(file);
    if (opened != store::ErrorCode::FileNotFound ||
        storage::createMissingFile(file) == store::ErrorCode::None)
        co_return true;
    Task<int> stop = storage::standardMessage(storage::FileCreationErrorMessage, store::fileName(file));
    co_await std::move(stop);
    co_return false;
}

// Only the program's own data folder is made without a question; a configured folder that is
// missing (an unmounted share, a mistyped path) is reported when its first file cannot be made.
void makeProgramDataFolder() {
    if (settings::usesProgramDataFolder())
        QDir().mkpath(settings::dataDirectory());
}

// False when the utility repaired the file and the program is to end.
Task<bool> recoverFromInterruptedOpen(ProcedureEntry maintenance) {
    if (maintenance && !storage::crashMarker().isEmpty())
        co_await maintenance();
    co_return !maintenance::programMustEnd();
}

const std::array<const store::FileDecl*, 3>& centralFiles() {
    static const std::array<const store::FileDecl*, 3> files{&data::lineasFile, &data::ventaFile,
                                                             &data::transaFile};
    return files;
}

// A central file that cannot be opened because it is damaged: the repair offered as after a crash
// (once: the repair works on the whole database). False when the user took it and the program is
// to end; on "No" the open-or-create routine reports the file as it would have.
Task<bool> offerRepairOfDamagedFiles() {
    for (const store::FileDecl* file : centralFiles()) {
        const store::ErrorCode opened =
            storage::upgradeKit().open(*file, {store::Access::ReadWrite, store::Share::DenyNone});
        if (store::isOpen(*file))
            store::close(*file);
        if (opened == store::ErrorCode::InvalidDataFile) {
            const QString error = store::errorDescription();
            const bool ends = co_await maintenance::offerFixOfDamagedFile(*file, error);
            co_return !ends;
        }
    }
    co_return true;
}

// A data folder without its database is new: what the version registry remembers of files by
// those names belongs to a database that is gone, and no file of this one went missing.
Task<> forgetVersionsOfANewDatabase() {
    const QString database = store::splitRecordFileName(store::fileName(data::companiaFile)).databasePath;
    if (!QFileInfo::exists(database))
        co_await storage::forgetVersionEntries(database);
}

} // namespace

Task<> probeCentralFiles() {
    const auto& central = centralFiles();
    for (const store::FileDecl* file : central)
        co_await storage::openOrCreate(*file, storage::OpenVariant::Probe);
    for (const store::FileDecl* file : central)
        if (store::isOpen(*file))
            store::close(*file);
}

void setApplicationHelpFile(const QString& name) {
    helpFile() = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".HLP") : name;
}

QString applicationHelpFile() {
    return helpFile();
}

void prepareDataFolder() {
    storage::nameDeclaredFiles(settings::dataDirectory());
    makeProgramDataFolder();
    storage::registerFilesWithKit();
}

Task<bool> startUp(ProcedureEntry maintenance) {
    setApplicationHelpFile(QStringLiteral("orvanel.hlp"));
    prepareDataFolder();
    co_await maintenance::restorePendingBackup();
    const bool goOn = co_await recoverFromInterruptedOpen(maintenance);
    if (!goOn)
        co_return false;
    co_await forgetVersionsOfANewDatabase();
    const bool usable = co_await offerRepairOfDamagedFiles();
    if (!usable)
        co_return false;
    for (const store::FileDecl* file : {&data::companiaFile, &data::defaultFile}) {
        const bool exists = co_await ensureExists(*file);
        if (!exists)
            co_return false;
    }
    co_await probeCentralFiles();
    co_return true;
}

} // namespace orv::app
