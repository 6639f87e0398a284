#include "app/startup.h"

#include "data/compania.h"
#include "data/default.h"
#include "data/files.h"
#include "data/lineas.h"
#include "data/transa.h"
#include "data/venta.h"
#include "settings/profile_keys.h"
#include "storage/crash_marker.h"
#include "storage/maintenance/arreglar_archivos.h"
#include "storage/maintenance/backup_actions.h"
#include "storage/open_file.h"
#include "storage/upgrade_kit.h"
#include "storage/version_check.h"
#include "store/store.h"

#include <QFileInfo>

namespace orv::app {
namespace {

QString& helpFile() {
    static QString name;
    return name;
}

// Makes sure the file exists: opened deny-write through the kit, created when it is missing,
// closed again. Other failures are left to the open-or-create routine of its first use.
void ensureExists(const store::FileDecl& file) {
    const store::ErrorCode opened =
        storage::upgradeKit().open(file, {store::Access::ReadWrite, store::Share::DenyWrite});
    if (opened == store::ErrorCode::FileNotFound)
        storage::createMissingFile(file);
    if (store::isOpen(file))
        store::close(file);
}

// False when the utility repaired the file and the program is to end.
Task<bool> recoverFromInterruptedOpen(ProcedureEntry maintenance) {
    if (maintenance && !storage::crashMarker().isEmpty())
        co_await maintenance();
    co_return !maintenance::programMustEnd();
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
    const store::FileDecl* const central[] = {&data::lineasFile, &data::ventaFile, &data::transaFile};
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

void nameDeclaredFiles(const QString& dataDirectory) {
    const QString database = store::databasePath(dataDirectory);
    for (const store::FileDecl* file : data::allFiles())
        store::setFileName(*file, store::recordFileName(database, QString::fromUtf8(file->label)));
}

void registerFilesWithKit() {
    storage::UpgradeKit& kit = storage::upgradeKit();
    kit.networkUpdateCheck(QStringLiteral("Win.ini"), QStringLiteral("Orvanl"));
    kit.registerDriver(QStringLiteral("Db"));
    kit.selectFileGroup(QStringLiteral("AllFiles"), 1);
    for (const data::KitRegistration& entry : data::kitRegistrations())
        kit.registerFile(*entry.file, QString::fromLatin1(entry.prefix), QString::fromLatin1(entry.label));
}

Task<bool> startUp(ProcedureEntry maintenance) {
    setApplicationHelpFile(QStringLiteral("orvanel.hlp"));
    nameDeclaredFiles(settings::dataDirectory());
    registerFilesWithKit();
    co_await maintenance::restorePendingBackup();
    const bool goOn = co_await recoverFromInterruptedOpen(maintenance);
    if (!goOn)
        co_return false;
    co_await forgetVersionsOfANewDatabase();
    ensureExists(data::companiaFile);
    ensureExists(data::defaultFile);
    co_await probeCentralFiles();
    co_return true;
}

} // namespace orv::app
