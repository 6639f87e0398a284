/*
 * Opens record files with a ladder of repairs and counts, per task, how often each file is in use.
 * useFiles runs the version check and openOrCreate for files whose count is 0, and releaseFile
 * closes a file when its count returns to 0, so each counted use needs one release. openOrCreate
 * leaves the repairs to openOrMend, which picks upgrade, version check, creation or key rebuild by
 * the error of the first open, and then reports the store's findings. Failure codes come back to
 * the caller only when a stop message returns.
 */
#include "storage/open_file.h"

#include "storage/messages.h"
#include "storage/open_steps.h"
#include "storage/upgrade_kit.h"
#include "storage/version_check.h"
#include "tasks/task_context.h"

#include <unordered_map>

namespace orv::storage {
namespace {

using store::ErrorCode;
using store::FileDecl;

constexpr const char* recover = "Recover=10";

struct UsageCounts {
    std::unordered_map<const FileDecl*, int> counts;
};

// The map is keyed by the declaration's address, so a copy of a FileDecl would be counted as
// another file. A file not seen before gets an entry of 0, which makes even usageCount add one.
// The reference belongs to the running task's map.
int& countOf(const FileDecl& file) {
    return taskLocal<UsageCounts>().counts[&file];
}

// The kit's upgrade, then a new open.
ErrorCode upgradeAndOpen(const FileDecl& file) {
    // The upgrade's own result is not looked at here; whether it helped shows in the code of the
    // open that follows.
    upgradeKit().upgrade(file);
    return upgradeKit().open(file, steps::sharedMode);
}

// The version check after a failed open, then a new open.
Task<ErrorCode> checkAndOpen(const FileDecl& file) {
    co_await versionCheck(file, CheckMoment::AfterFailedOpen);
    co_return upgradeKit().open(file, steps::sharedMode);
}

// Upgrade and open; when that fails, the version check and open.
Task<ErrorCode> upgradeOrCheck(const FileDecl& file) {
    const ErrorCode upgraded = upgradeAndOpen(file);
    if (steps::opened(upgraded))
        co_return upgraded;
    const ErrorCode checked = co_await checkAndOpen(file);
    co_return checked;
}

Task<ErrorCode> createSteps(const FileDecl& file) {
    const ErrorCode created = createMissingFile(file);
    if (created != ErrorCode::None) {
        co_await steps::stopMessage(FileCreationErrorMessage, file);
        co_return created;
    }
    // Creating leaves the file to be opened separately, so a failure from here on is reported with
    // message 5 instead of 4.
    const ErrorCode code = upgradeKit().open(file, steps::sharedMode);
    if (!steps::opened(code))
        co_await steps::stopMessage(CreatedFileOpenMessage, file);
    co_return code;
}

// The last attempts for what remains: 36, 88 and 90 get an upgrade, 36 and 90 also a check.
Task<ErrorCode> lastAttempts(const FileDecl& file, ErrorCode code) {
    const bool upgradeable = code == ErrorCode::InvalidDataFile || code == ErrorCode::InvalidKeyLength ||
                             code == ErrorCode::FileSystemError;
    if (!upgradeable)
        co_return code;
    const ErrorCode upgraded = upgradeAndOpen(file);
    // For InvalidKeyLength the result of the upgrade is final, good or bad; the other two codes go
    // on to the version check.
    if (steps::opened(upgraded) || code == ErrorCode::InvalidKeyLength)
        co_return upgraded;
    const ErrorCode checked = co_await checkAndOpen(file);
    co_return checked;
}

// The routine's steps; the caller reports what the final open kept as it found it.
Task<ErrorCode> openOrMend(const FileDecl& file, OpenVariant variant) {
    ErrorCode code = steps::openWaitingForLock(file, steps::sharedMode, recover);
    if (steps::opened(code))
        co_return code;

    if (code == ErrorCode::FileNotFound || code == ErrorCode::InvalidRecordDeclaration) {
        // Kept because the next line overwrites `code`: the choice between the invalid file stop
        // and creation depends on why the first open failed, not on how the repair ended.
        const ErrorCode first = code;
        code = co_await upgradeOrCheck(file);
        if (steps::opened(code))
            co_return code;
        if (first == ErrorCode::InvalidRecordDeclaration) {
            co_await steps::stopMessage(InvalidFileMessage, file);
            co_return code;
        }
        if (variant == OpenVariant::Prepare) {
            const ErrorCode created = co_await createSteps(file);
            co_return created;
        }
    } else if (code == ErrorCode::KeyFileMustBeRebuilt) {
        const steps::Outcome rebuilt = co_await steps::rebuildKeysOnRequest(file, steps::sharedMode);
        if (rebuilt.stopped || steps::opened(rebuilt.code))
            co_return rebuilt.code;
        // The keys were built but the reopen failed with another error. That new code decides
        // below whether an upgrade is tried or the disk error stop comes at once.
        code = rebuilt.code;
    }

    code = co_await lastAttempts(file, code);
    if (!steps::opened(code))
        co_await steps::diskErrorStop(file);
    co_return code;
}

} // namespace

Task<ErrorCode> openOrCreate(const FileDecl& file, OpenVariant variant) {
    const ErrorCode code = co_await openOrMend(file, variant);
    // FileAlreadyOpen also counts as open for the callers, but the findings are told only after an
    // open that answered None.
    if (code == ErrorCode::None) {
        Task<> report = keptRecordsMessage(store::fileName(file), store::findings(file));
        co_await std::move(report);
    }
    co_return code;
}

Task<std::size_t> useFiles(std::vector<const FileDecl*> files) {
    for (const FileDecl* file : files) {
        // A pass of its own, so that every version check of the list is done before the first of
        // its files is opened. A file listed twice is checked twice here, since its count is still
        // 0, but below it is opened once and counted twice.
        if (countOf(*file) == 0)
            co_await versionCheck(*file, CheckMoment::BeforeFirstOpen);
    }
    std::size_t counted = 0;
    for (const FileDecl* file : files) {
        if (countOf(*file) == 0) {
            const ErrorCode code = co_await openOrCreate(*file, OpenVariant::Prepare);
            // The files before this one stay open and counted. With three files and a failure at
            // the second, the answer is 1 and the caller releases just the first.
            if (!steps::opened(code))
                co_return counted;
        }
        ++countOf(*file);
        ++counted;
    }
    co_return counted;
}

Task<bool> useFile(const FileDecl& file) {
    Task<std::size_t> counting = useFiles({&file});
    const std::size_t counted = co_await std::move(counting);
    co_return counted == 1;
}

void releaseFile(const FileDecl& file) {
    int& count = countOf(file);
    if (count == 0)
        return;
    // From 2 the count drops to 1 and the file stays open for the task's other user; from 1 it
    // drops to 0 and is closed.
    if (--count == 0)
        store::close(file);
}

void releaseFiles(const std::vector<const FileDecl*>& files) {
    for (const FileDecl* file : files)
        releaseFile(*file);
}

int usageCount(const FileDecl& file) {
    return countOf(file);
}

} // namespace orv::storage
