/*
 * Checks a record file by opening it through the upgrade kit and, after certain failures, looks
 * its version up in a registry that is itself a record file. A file whose entry had to be added
 * goes on to a recovering open; the other paths end with a message or without further work. The
 * registry is opened with that same recovering open, so a missing registry is created on first
 * use. Lookups share the global record buffer data::L_UPG, which has to be filled afresh before
 * each one.
 */
#include "storage/version_check.h"

#include "data/files.h"
#include "data/version_registry.h"
#include "profile/folders.h"
#include "storage/messages.h"
#include "storage/open_steps.h"
#include "storage/upgrade_kit.h"
#include "values/cp1252.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace orv::storage {
namespace {

using store::ErrorCode;
using store::FileDecl;

UpgradeDisplayFactory displayFactory = nullptr;

// Falls back to a plain UpgradeDisplay, so versionCheck() uses the result without a null test; a
// factory has to return an object.
std::unique_ptr<UpgradeDisplay> openDisplay() {
    return displayFactory ? displayFactory() : std::make_unique<UpgradeDisplay>();
}

// The errors after which the check goes on to the registry.
bool checkGoesOn(ErrorCode code) {
    return code == ErrorCode::FileNotFound || code == ErrorCode::InvalidDataFile ||
           code == ErrorCode::InvalidRecordDeclaration || code == ErrorCode::FileSystemError;
}

// Registry keys are written, looked up and removed in this form, so differences in case or
// surrounding blanks do not produce a second entry.
QString checkedName(const FileDecl& file) {
    return upper1252(store::fileName(file).trimmed());
}

QString upperLabel(const FileDecl& file) {
    return upper1252(QString::fromUtf8(file.label));
}

// The declared file whose name or label, in upper case, is `name`.
const FileDecl* declaredFileNamed(const QString& name) {
    // The first match in the order of allFiles() wins.
    for (const FileDecl* file : data::allFiles()) {
        if (checkedName(*file) == name || upperLabel(*file) == name)
            return file;
    }
    return nullptr;
}

void prepareRegistry() {
    UpgradeKit& kit = upgradeKit();
    // The kit rebuilds only registered files, so the registry needs an entry of its own before it
    // is opened.
    if (!kit.registration(data::versionFile))
        kit.registerFile(data::versionFile, QStringLiteral("L_UPG"),
                         QString::fromLatin1(data::versionRegistryTable));
    // The name follows the current folder and is worked out anew on each call, but it must not
    // change under a file that is open.
    if (!store::isOpen(data::versionFile))
        store::setFileName(data::versionFile, versionRegistryName());
}

void fillEntryKey(const QString& label, const QString& name) {
    // Clearing first keeps fields of the previous record, such as its version, out of the new one.
    store::clear(data::versionFile);
    data::L_UPG.FILELABEL = label;
    data::L_UPG.FILENAME = name;
}

// The stored version of the entry (label, name) of the open registry. Without one, the entry is
// added with the current version and the answer is 0.
int storedVersionOrNewEntry(const QString& label, const QString& name) {
    fillEntryKey(label, name);
    if (store::get(data::VersionRecord::KEYFILELABELNAME) == ErrorCode::None)
        return data::L_UPG.FILEVERSION;
    // The key is filled again because the failed get() need not have left the buffer as it was.
    fillEntryKey(label, name);
    data::L_UPG.FILEVERSION = data::currentFileVersion;
    store::add(data::versionFile);
    // Answering 0 instead of the version just written marks the entry as new, which sends
    // versionCheck() to the recovering open. Once the entry is stored, the next lookup answers
    // currentFileVersion and no recovery follows.
    return 0;
}

// nullopt when the registry could not be opened (a stop message returned: tests).
Task<std::optional<int>> registryVersion(QString label, QString name) {
    prepareRegistry();
    const ErrorCode opening = co_await openWithRecovery(data::versionFile);
    if (!steps::opened(opening))
        co_return std::nullopt;
    const int version = storedVersionOrNewEntry(label, name);
    // Closes only what this call opened; with any other code that counts as opened, the registry
    // is left as it was found.
    if (opening == ErrorCode::None)
        store::close(data::versionFile);
    co_return version;
}

} // namespace

void setUpgradeDisplay(UpgradeDisplayFactory factory) {
    displayFactory = factory;
}

QString versionRegistryFolder() {
    const QString current = QDir::currentPath();
    const QFileInfo folder(current);
    // The current folder is used only when it can be written to, since the registry may have to be
    // created there.
    return folder.isDir() && folder.isWritable() ? current : configFolder();
}

QString versionRegistryName() {
    const QString database =
        QDir(versionRegistryFolder()).filePath(QString::fromLatin1(data::versionRegistryFileName));
    return store::recordFileName(database, QString::fromLatin1(data::versionRegistryTable));
}

Task<> versionCheck(const FileDecl& file, CheckMoment moment) {
    const ErrorCode opening = upgradeKit().open(file, steps::sharedMode);
    // This task already has the file open and working, so it is neither checked nor closed.
    if (opening == ErrorCode::FileAlreadyOpen)
        co_return;
    // Read before the close below, which could replace the current error; the message needs the
    // number of the open.
    const int failure = store::errorNumber();
    if (store::isOpen(file)) // opened, or left open with its keys to rebuild
        store::close(file);
    if (opening == ErrorCode::None)
        co_return;

    const QString name = checkedName(file);
    const std::unique_ptr<UpgradeDisplay> display = openDisplay();
    if (!checkGoesOn(opening)) {
        Task<> message = upgradeErrorMessage(upgradeImpossibleText(name, failure));
        co_await std::move(message);
        co_return;
    }
    display->showText(QStringLiteral("File: ") + name);
    if (name.isEmpty()) {
        Task<> message = upgradeErrorMessage(noFileNameText());
        co_await std::move(message);
        co_return;
    }
    display->showProgress(25);

    int stored = 0;
    int current = 0;
    // For a file that is not declared both versions stay 0, so they compare equal below and the
    // check ends with the message about missing version information.
    if (const FileDecl* declared = declaredFileNamed(name)) {
        current = data::currentFileVersion;
        // At any other moment the entry is kept under the label alone, with an empty file name,
        // and so is separate from the one made before the first open.
        const QString entryName = moment == CheckMoment::BeforeFirstOpen ? name : QString();
        // The temporary label is gone at the end of this statement, before the co_await;
        // registryVersion() takes its strings by value so that the coroutine owns copies.
        Task<std::optional<int>> lookup = registryVersion(upperLabel(*declared), entryName);
        const std::optional<int> entry = co_await std::move(lookup);
        if (!entry)
            co_return;
        stored = *entry;
    }
    display->showVersions(stored, current);
    display->showProgress(50);
    if (stored == current) {
        Task<> message = upgradeErrorMessage(noVersionInformationText(name));
        co_await std::move(message);
        co_return;
    }
    // The entry was added just now, so this file has not been through recovery under it. The file
    // was closed above, which the exclusive open needs.
    if (stored == 0) {
        const ErrorCode recovered = co_await openWithRecovery(file);
        // The check leaves the file closed; callers open it again themselves.
        if (recovered == ErrorCode::None)
            store::close(file);
    }
    display->showProgress(100);
}

// Still locked after the wait (32): the file is there and another station or task has it open, as
// on a shop's first morning when a till that started a moment earlier already works with it.
// Nothing is wrong with it and no recovery could change that: no message, the program goes on.
Task<ErrorCode> openWithRecovery(const FileDecl& file) {
    constexpr const char* recover = "RECOVER=10";
    ErrorCode code = steps::openWaitingForLock(file, steps::exclusiveMode, recover);
    if (code == ErrorCode::FileNotFound) {
        // Gives None as well when another station has made the file in the meantime, and the open
        // below then simply finds it.
        const ErrorCode created = createMissingFile(file);
        if (created != ErrorCode::None) {
            co_await steps::stopMessage(FileCreationErrorMessage, file);
            co_return created;
        }
        code = steps::openWaitingForLock(file, steps::exclusiveMode, recover);
        // A lock at this point means another station took the new file first, so it passes without
        // a message.
        if (!steps::opened(code) && code != ErrorCode::FileLocked)
            co_await steps::stopMessage(CreatedFileOpenMessage, file);
        co_return code;
    }
    if (code == ErrorCode::FileLocked)
        co_return code;
    if (code == ErrorCode::KeyFileMustBeRebuilt) {
        const steps::Outcome rebuilt = co_await steps::rebuildKeysOnRequest(file, steps::exclusiveMode);
        // The rebuild step has already ended the matter, so its code is returned without the disk
        // error message below.
        if (rebuilt.stopped)
            co_return rebuilt.code;
        code = rebuilt.code;
    } else if (code == ErrorCode::InvalidRecordDeclaration) {
        co_await steps::stopMessage(InvalidFileMessage, file);
        co_return code;
    }
    // A key rebuild that went through its steps but left the file unopened arrives here too.
    if (!steps::opened(code))
        co_await steps::diskErrorStop(file);
    co_return code;
}

// Takes the path by value because the coroutine still needs it after waiting for the registry to
// open.
Task<> forgetVersionEntries(QString databasePath) {
    prepareRegistry();
    const ErrorCode opening = co_await openWithRecovery(data::versionFile);
    if (!steps::opened(opening))
        co_return;
    for (const FileDecl* file : data::allFiles()) {
        // The paths are compared as exact strings, so the caller has to pass the path in the form
        // used in the record file names.
        if (store::splitRecordFileName(store::fileName(*file)).databasePath != databasePath)
            continue;
        // Without this entry, the next check before a first open adds a new one, gets 0 and runs
        // the recovering open again.
        fillEntryKey(upperLabel(*file), checkedName(*file));
        // remove() is given only the file, so get() has to make the entry the current record
        // first; a file without an entry is passed over.
        if (store::get(data::VersionRecord::KEYFILELABELNAME) == ErrorCode::None)
            store::remove(data::versionFile);
    }
    if (opening == ErrorCode::None)
        store::close(data::versionFile);
}

} // namespace orv::storage
