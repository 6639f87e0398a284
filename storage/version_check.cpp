#include "storage/version_check.h"

#include "data/files.h"
#include "data/version_registry.h"
#include "profile/folders.h"
#include "storage/messages.h"
#include "storage/open_steps.h"
#include "storage/upgrade_kit.h"
#include "ui/window.h"
#include "values/cp1252.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace orv::storage {
namespace {

using store::ErrorCode;
using store::FileDecl;

enum ProcessControl : int {
    StoredVersionControl = 2,
    CurrentVersionControl = 4,
    TextLineControl = 5,
    ProgressControl = 6,
};

const ui::WindowLayout& processLayout() {
    using ui::ControlKind;
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("File Upgrade"),
        .size = {200, 58},
        .dialog = true,
        .controls = {
            {.number = 1,
             .kind = ControlKind::Prompt,
             .at = {6, 6, 104, 10},
             .text = QStringLiteral("Upgrading File From Version:")},
            {.number = StoredVersionControl, .kind = ControlKind::String, .at = {112, 6, 16, 10}},
            {.number = 3,
             .kind = ControlKind::Prompt,
             .at = {132, 6, 44, 10},
             .text = QStringLiteral("To Version:")},
            {.number = CurrentVersionControl, .kind = ControlKind::String, .at = {178, 6, 16, 10}},
            {.number = TextLineControl, .kind = ControlKind::String, .at = {6, 22, 188, 10}},
            {.number = ProgressControl, .kind = ControlKind::ProgressBar, .at = {6, 38, 188, 12}},
        }};
    return layout;
}

// The small window that shows the check at work. It opens only once the check has something to
// do (the file did not open); a file that opens is checked without a window.
class ProcessWindow {
public:
    ProcessWindow() : window_(QStringLiteral("UpgradeProgress"), processLayout()) { window_.open(); }
    void showText(const QString& text) { window_.control(TextLineControl).setText(text); }
    void showVersions(int stored, int current) {
        window_.control(StoredVersionControl).setText(QString::number(stored));
        window_.control(CurrentVersionControl).setText(QString::number(current));
    }
    void showProgress(int percent) { window_.control(ProgressControl).setValue(percent); }

private:
    ui::Window window_;
};

// The errors after which the check goes on to the registry.
bool checkGoesOn(ErrorCode code) {
    return code == ErrorCode::FileNotFound || code == ErrorCode::InvalidDataFile ||
           code == ErrorCode::InvalidRecordDeclaration || code == ErrorCode::FileSystemError;
}

QString checkedName(const FileDecl& file) {
    return upper1252(store::fileName(file).trimmed());
}

QString upperLabel(const FileDecl& file) {
    return upper1252(QString::fromUtf8(file.label));
}

// The declared file whose name or label, in upper case, is `name`.
const FileDecl* declaredFileNamed(const QString& name) {
    for (const FileDecl* file : data::allFiles()) {
        if (checkedName(*file) == name || upperLabel(*file) == name)
            return file;
    }
    return nullptr;
}

void prepareRegistry() {
    UpgradeKit& kit = upgradeKit();
    if (!kit.registration(data::versionFile))
        kit.registerFile(data::versionFile, QStringLiteral("L_UPG"),
                         QString::fromLatin1(data::versionRegistryTable));
    if (!store::isOpen(data::versionFile))
        store::setFileName(data::versionFile, versionRegistryName());
}

void fillEntryKey(const QString& label, const QString& name) {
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
    fillEntryKey(label, name);
    data::L_UPG.FILEVERSION = data::currentFileVersion;
    store::add(data::versionFile);
    return 0;
}

// nullopt when the registry could not be opened (a stop message returned: tests).
Task<std::optional<int>> registryVersion(QString label, QString name) {
    prepareRegistry();
    const ErrorCode opening = co_await openWithRecovery(data::versionFile);
    if (!steps::opened(opening))
        co_return std::nullopt;
    const int version = storedVersionOrNewEntry(label, name);
    if (opening == ErrorCode::None)
        store::close(data::versionFile);
    co_return version;
}

} // namespace

QString versionRegistryFolder() {
    const QString current = QDir::currentPath();
    const QFileInfo folder(current);
    return folder.isDir() && folder.isWritable() ? current : configFolder();
}

QString versionRegistryName() {
    const QString database =
        QDir(versionRegistryFolder()).filePath(QString::fromLatin1(data::versionRegistryFileName));
    return store::recordFileName(database, QString::fromLatin1(data::versionRegistryTable));
}

Task<> versionCheck(const FileDecl& file, CheckMoment moment) {
    const ErrorCode opening = upgradeKit().open(file, steps::sharedMode);
    if (opening == ErrorCode::FileAlreadyOpen)
        co_return;
    const int failure = store::errorNumber();
    if (store::isOpen(file)) // opened, or left open with its keys to rebuild
        store::close(file);
    if (opening == ErrorCode::None)
        co_return;

    const QString name = checkedName(file);
    ProcessWindow window;
    if (!checkGoesOn(opening)) {
        Task<> message = upgradeErrorMessage(upgradeImpossibleText(name, failure));
        co_await std::move(message);
        co_return;
    }
    window.showText(QStringLiteral("File: ") + name);
    if (name.isEmpty()) {
        Task<> message = upgradeErrorMessage(noFileNameText());
        co_await std::move(message);
        co_return;
    }
    window.showProgress(25);

    int stored = 0;
    int current = 0;
    if (const FileDecl* declared = declaredFileNamed(name)) {
        current = data::currentFileVersion;
        const QString entryName = moment == CheckMoment::BeforeFirstOpen ? name : QString();
        Task<std::optional<int>> lookup = registryVersion(upperLabel(*declared), entryName);
        const std::optional<int> entry = co_await std::move(lookup);
        if (!entry)
            co_return;
        stored = *entry;
    }
    window.showVersions(stored, current);
    window.showProgress(50);
    if (stored == current) {
        Task<> message = upgradeErrorMessage(noVersionInformationText(name));
        co_await std::move(message);
        co_return;
    }
    if (stored == 0) {
        const ErrorCode recovered = co_await openWithRecovery(file);
        if (recovered == ErrorCode::None)
            store::close(file);
    }
    window.showProgress(100);
}

Task<ErrorCode> openWithRecovery(const FileDecl& file) {
    constexpr const char* recover = "RECOVER=10";
    ErrorCode code = steps::openWaitingForLock(file, steps::exclusiveMode, recover);
    if (code == ErrorCode::FileNotFound) {
        const ErrorCode created = createMissingFile(file);
        if (created != ErrorCode::None) {
            co_await steps::stopMessage(FileCreationErrorMessage, file);
            co_return created;
        }
        code = steps::openWaitingForLock(file, steps::exclusiveMode, recover);
        if (!steps::opened(code))
            co_await steps::stopMessage(CreatedFileOpenMessage, file);
        co_return code;
    }
    if (code == ErrorCode::KeyFileMustBeRebuilt) {
        const steps::Outcome rebuilt = co_await steps::rebuildKeysOnRequest(file, steps::exclusiveMode);
        if (rebuilt.stopped)
            co_return rebuilt.code;
        code = rebuilt.code;
    } else if (code == ErrorCode::InvalidRecordDeclaration) {
        co_await steps::stopMessage(InvalidFileMessage, file);
        co_return code;
    }
    if (!steps::opened(code))
        co_await steps::diskErrorStop(file);
    co_return code;
}

Task<> forgetVersionEntries(QString databasePath) {
    prepareRegistry();
    const ErrorCode opening = co_await openWithRecovery(data::versionFile);
    if (!steps::opened(opening))
        co_return;
    for (const FileDecl* file : data::allFiles()) {
        if (store::splitRecordFileName(store::fileName(*file)).databasePath != databasePath)
            continue;
        fillEntryKey(upperLabel(*file), checkedName(*file));
        if (store::get(data::VersionRecord::KEYFILELABELNAME) == ErrorCode::None)
            store::remove(data::versionFile);
    }
    if (opening == ErrorCode::None)
        store::close(data::versionFile);
}

} // namespace orv::storage
