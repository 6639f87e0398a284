/*
 * Carries out the shared steps of opening a file: the retry after a lock, the stop messages and
 * the key rebuild. rebuildKeysOnRequest asks first, then rebuilds in an exclusive open and reopens
 * the file in the caller's mode, so a good rebuild ends with the file open. The stop messages rely
 * on the store's current error still being that of the failed operation.
 */
#include "storage/open_steps.h"

#include "storage/messages.h"
#include "storage/upgrade_kit.h"
#include "ui/message.h"

namespace orv::storage::steps {
namespace {

using store::ErrorCode;

// Rebuilds every key in an exclusive open of its own; the file ends closed and the build's error
// stays the current one.
ErrorCode rebuildKeys(const store::FileDecl& file) {
    // The exclusive open has to be this task's only one, so a file left open by an earlier attempt
    // is closed first.
    if (store::isOpen(file))
        store::close(file);
    const ErrorCode opening = upgradeKit().open(file, exclusiveMode);
    // KeyFileMustBeRebuilt is let through because it is the very condition the build is to cure.
    if (opening != ErrorCode::None && opening != ErrorCode::KeyFileMustBeRebuilt)
        return opening;
    const ErrorCode built = store::build(file);
    // Saved and put back around the close, so that message 3 describes the failed build and not
    // whatever the close leaves as the current error.
    const store::StoreError outcome = store::currentError();
    store::close(file);
    store::setCurrentError(outcome);
    return built;
}

} // namespace

ErrorCode openWaitingForLock(const store::FileDecl& file, store::OpenMode mode, const char* recoverOption) {
    const ErrorCode code = upgradeKit().open(file, mode);
    if (code != ErrorCode::FileLocked)
        return code;
    store::sendOption(file, QString::fromLatin1(recoverOption));
    // One retry only: a file that is still locked gives its error to the caller.
    return upgradeKit().open(file, mode);
}

Task<> stopMessage(int id, const store::FileDecl& file) {
    Task<int> message = standardMessage(id, store::fileName(file));
    co_await std::move(message);
}

Task<> diskErrorStop(const store::FileDecl& file) {
    Task<int> message = standardMessage(FileAccessErrorMessage, store::fileName(file));
    co_await std::move(message);
    ui::MessageAwaiter stop = ui::halt(QString::fromLatin1(diskErrorStopText));
    co_await stop;
}

Task<Outcome> rebuildKeysOnRequest(const store::FileDecl& file, store::OpenMode mode) {
    Task<int> message = standardMessage(InvalidKeyMessage, store::fileName(file));
    const int answer = co_await std::move(message);
    if (answer != ui::ButtonYes) {
        if (store::isOpen(file))
            store::close(file);
        // The original error goes back with `stopped` set, which keeps openOrMend from trying
        // further repairs after a No.
        co_return Outcome{ErrorCode::KeyFileMustBeRebuilt, true};
    }
    const ErrorCode built = rebuildKeys(file);
    if (built != ErrorCode::None) {
        co_await stopMessage(KeyRebuildErrorMessage, file);
        co_return Outcome{built, true};
    }
    co_return Outcome{upgradeKit().open(file, mode)};
}

} // namespace orv::storage::steps
