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
#include "storage/messages.h"
#include "storage/open_file.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"

#include <QDir>
#include <QFileInfo>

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
    makeProgramDataFolder();
    registerFilesWithKit();
    const bool goOn = co_await recoverFromInterruptedOpen(maintenance);
    if (!goOn)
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
