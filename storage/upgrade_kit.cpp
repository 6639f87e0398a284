/*
 * Opens record files and brings their stored structure into line with the declarations registered
 * at start-up. The open, upgrade and example calls look a declaration up by its address in one
 * shared list, and an unregistered file is never rebuilt. Outcomes travel twice, as the returned
 * code and as the store's current error, so the helpers here take care to keep the two in step.
 * Example databases are made through copies of the declarations, which leaves the names of the
 * real ones untouched.
 */
#include "storage/upgrade_kit.h"

#include "profile/folders.h"
#include "storage/crash_marker.h"
#include "values/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>

namespace orv::storage {
namespace {

using store::ErrorCode;
using store::FileDecl;

constexpr store::OpenMode probeMode{store::Access::ReadOnly, store::Share::DenyNone};

// Lives outside the kit object, so reset() leaves it set; null means open() calls nothing.
OpenInterruption openInterruption = nullptr;

// upgrade() lists the same three codes in its switch, so a change here has to be made there too.
bool rebuildable(ErrorCode code) {
    return code == ErrorCode::InvalidRecordDeclaration || code == ErrorCode::InvalidKeyLength ||
           code == ErrorCode::FileSystemError;
}

// The probe in upgrade() can leave KeyFileMustBeRebuilt as the current error although the outcome
// is None; this clears it.
ErrorCode succeed() {
    store::setCurrentError({});
    return ErrorCode::None;
}

ErrorCode fail(ErrorCode code) {
    store::setCurrentError({.code = code});
    return code;
}

// Rebuilds the stored table into the declared layout; the current error stays the one before.
bool convertKeepingError(const FileDecl& file) {
    // Has to be a named object: a temporary would be gone before convert() runs and could not keep
    // the error.
    const store::KeptError failure;
    return store::convert(file) == ErrorCode::None;
}

ProfileFile profileNamed(const QString& name) {
    // The whole string is compared, so a full path ending in win.ini does not match and is taken
    // as an ordinary absolute path below.
    if (name.compare(u"win.ini", Qt::CaseInsensitive) == 0)
        return systemProfile();
    if (QFileInfo(name).isAbsolute())
        return ProfileFile(name);
    return ProfileFile(QDir(configFolder()).filePath(name));
}

QString databaseOf(const FileDecl& file) {
    return store::splitRecordFileName(store::fileName(file)).databasePath;
}

// A name without a table part falls back to the declaration's label.
QString tableOf(const FileDecl& file) {
    const QString table = store::splitRecordFileName(store::fileName(file)).table;
    return table.isEmpty() ? QString::fromUtf8(file.label) : table;
}

// An existing file the store can read as a database: SQLite's header, or empty.
bool isStoreDatabase(const QString& path) {
    QFile database(path);
    // A missing file also gives false, which is why createExampleFile() tests for existence first.
    if (!database.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = database.read(16);
    // The length is given because the header's sixteenth byte is a zero, which a plain C string
    // conversion would drop. A file of 1 to 15 bytes fails the comparison.
    return header.isEmpty() || header == QByteArray("SQLite format 3\0", 16);
}

// Removes an old example and its journal; false when the folder cannot take a new one.
bool clearExamplePlace(const QString& example) {
    const QFileInfo folder(QFileInfo(example).path());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    // SQLite could take a journal left under this name for the new database's own and try to roll
    // it back.
    for (const QString& path : {example, example + QStringLiteral("-journal")}) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return false;
    }
    return true;
}

// A copy of a declaration that the store can name after the example file while the file itself
// keeps its own name. One per file, kept for the run (the store may remember declarations).
const FileDecl& exampleStandIn(const FileDecl& file) {
    // The map is keyed by the declaration's address, and each copy sits in its own allocation, so
    // a reference handed out stays valid for the rest of the run.
    static std::map<const FileDecl*, std::unique_ptr<FileDecl>> standIns;
    auto& standIn = standIns[&file];
    if (!standIn)
        standIn = std::make_unique<FileDecl>(file);
    return *standIn;
}

} // namespace

void UpgradeKit::networkUpdateCheck(const QString& profileFile, const QString& section) {
    const ProfileFile profile = profileNamed(profileFile);
    networkPath_ = profile.read(section, u"netpath");
    localPath_ = profile.read(section, u"localpath");
}

void UpgradeKit::registerDriver(const QString& name) {
    driver_ = upper1252(name);
}

void UpgradeKit::selectFileGroup(const QString& name, int value) {
    fileGroup_ = name;
    fileGroupValue_ = value;
}

void UpgradeKit::registerFile(const FileDecl& file, const QString& prefix, const QString& label) {
    // Keeps the declaration's address, so the declaration must outlive its entry. The driver is
    // copied, so a later registerDriver() does not change it.
    Registration entry{&file, upper1252(prefix), upper1252(label), driver_};
    auto known = std::find_if(registrations_.begin(), registrations_.end(),
                              [&file](const Registration& r) { return r.file == &file; });
    if (known != registrations_.end())
        *known = std::move(entry);
    else
        registrations_.push_back(std::move(entry));
}

const UpgradeKit::Registration* UpgradeKit::registration(const FileDecl& file) const {
    auto known = std::find_if(registrations_.begin(), registrations_.end(),
                              [&file](const Registration& r) { return r.file == &file; });
    // Points into the vector: a later registerFile() that makes it grow, or a reset(), leaves the
    // pointer dangling.
    return known == registrations_.end() ? nullptr : &*known;
}

void UpgradeKit::reset() {
    *this = UpgradeKit();
}

QString UpgradeKit::programFileName() const {
    // The qualifier picks the free function; without it the method would call itself.
    return storage::programFileName();
}

ErrorCode UpgradeKit::open(const FileDecl& file, store::OpenMode mode) {
    // Stays in scope until the return, so the marker also covers a rebuild and the second open.
    const CrashMarkerScope marker(store::fileName(file));
    if (openInterruption)
        openInterruption(file);
    const ErrorCode code = store::open(file, mode);
    if (!rebuildable(code) || !registration(file))
        return code;
    // Both the returned code and the current error are then still those of the first open.
    if (!convertKeepingError(file))
        return code;
    return store::open(file, mode);
}

ErrorCode UpgradeKit::upgrade(const FileDecl& file) {
    if (!registration(file))
        return fail(ErrorCode::InvalidRecordDeclaration);
    const CrashMarkerScope marker(store::fileName(file));
    // Looking at the stored state shuts nobody out: another station may be opening the file now.
    const ErrorCode state = store::open(file, probeMode);
    switch (state) {
    case ErrorCode::None:
    case ErrorCode::KeyFileMustBeRebuilt:
        // The probe may have left the file open even when its keys differ, so both cases close it
        // before the outcome is cleared.
        store::close(file);
        return succeed();
    case ErrorCode::FileNotFound:
        return store::createIfMissing(file); // another station may be making it at this moment
    case ErrorCode::InvalidRecordDeclaration:
    case ErrorCode::InvalidKeyLength:
    case ErrorCode::FileSystemError:
        // Unlike open(), a failed rebuild is reported here with its own error.
        return store::convert(file);
    // FileAlreadyOpen ends here as well, so a file this task had open before the probe is not
    // closed.
    default:
        return state;
    }
}

QString UpgradeKit::createExampleFile(const FileDecl& file) {
    const Registration* entry = registration(file);
    const QString database = databaseOf(file);
    // The driver is empty when the file was registered before any registerDriver(). A database
    // that does not exist yet passes, since the example needs only the declarations.
    if (!entry || entry->driver.isEmpty() || (QFileInfo::exists(database) && !isStoreDatabase(database)))
        return QStringLiteral("2");
    const QString example = exampleFilePath(database);
    if (!clearExamplePlace(example))
        return QStringLiteral("1");
    // The requested file is registered, so the loop creates its table too.
    for (const Registration& sibling : registrations_) {
        if (databaseOf(*sibling.file) != database)
            continue;
        const FileDecl& standIn = exampleStandIn(*sibling.file);
        store::setFileName(standIn, store::recordFileName(example, tableOf(*sibling.file)));
        if (store::create(standIn) != ErrorCode::None)
            return QStringLiteral("3");
    }
    return example;
}

UpgradeKit& upgradeKit() {
    static UpgradeKit kit;
    return kit;
}

ErrorCode createMissingFile(const FileDecl& file) {
    const CrashMarkerScope marker(store::fileName(file));
    return store::createIfMissing(file);
}

// Only the last extension is replaced: "shop.v1.db" gives "shop.v1.dbe", and "shop" without one
// gives "shop.dbe".
QString exampleFilePath(const QString& databasePath) {
    const QFileInfo database(databasePath);
    if (database.suffix().isEmpty())
        return databasePath + QStringLiteral(".dbe");
    return QDir(database.path()).filePath(database.completeBaseName() + QStringLiteral(".dbe"));
}

void setOpenInterruption(OpenInterruption interruption) {
    openInterruption = interruption;
}

} // namespace orv::storage
