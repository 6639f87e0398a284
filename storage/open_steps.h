#pragma once
// Steps the open-or-create routine and the open with recovery share. Internal to storage.
//
// Throughout storage an awaited task or awaiter is made a named local first and then awaited:
// GCC 12 destroys a braced temporary inside a co_await expression twice.

#include "store/layout.h"
#include "store/store.h"
#include "tasks/task.h"

namespace orv::storage::steps {

inline constexpr store::OpenMode sharedMode{store::Access::ReadWrite, store::Share::DenyNone};
inline constexpr store::OpenMode exclusiveMode{store::Access::ReadWrite, store::Share::DenyAll};

// 0 and 52 leave the file open in this task.
inline bool opened(store::ErrorCode code) {
    return code == store::ErrorCode::None || code == store::ErrorCode::FileAlreadyOpen;
}

// The kit's open; when it fails with 32, `recoverOption` ("Recover=10") is sent for the file and
// it is opened once more.
store::ErrorCode openWaitingForLock(const store::FileDecl& file, store::OpenMode mode,
                                    const char* recoverOption);

// The outcome of a step that may end the program: `stopped` when a message ended it (the handler
// returned all the same: tests), with the error that led there.
struct Outcome {
    store::ErrorCode code;
    bool stopped = false;
};

// A standard message that ends the program, with the file's name as its text.
Task<> stopMessage(int id, const store::FileDecl& file);
// Standard message 30, then the "Disk Error" stop. Never returns in the program.
Task<> diskErrorStop(const store::FileDecl& file);
// Standard message 2; on Yes the keys are rebuilt (message 3 when that fails) and the file is
// opened again in `mode` through the kit, whose outcome is the answer.
Task<Outcome> rebuildKeysOnRequest(const store::FileDecl& file, store::OpenMode mode);

} // namespace orv::storage::steps
