#include "framework/form/framed.h"

#include "framework/standard_message.h"
#include "store/store.h"
#include "ui/wait_cursor.h"

namespace orv::form {
namespace {

using store::ErrorCode;

QString labelOf(const store::FileDecl& file) {
    return QString::fromLatin1(file.label);
}

// One try at the frame and its single write. The wait cursor shows while the store works (the
// frame may wait its 2 seconds), not while a message waits for the user.
struct Attempt {
    bool framed = false;
    ErrorCode result = ErrorCode::None; // of the step that failed; None: written and committed
};

// A commit that fails is a failed write like any other: nothing was kept.
ErrorCode commitAfter(ErrorCode written) {
    if (written != ErrorCode::None)
        return written;
    return store::commit();
}

Attempt rewriteInFrame(const store::FileDecl& file) {
    const ui::WaitCursor wait;
    if (store::beginTransaction({&file}, FrameWaitSeconds) != ErrorCode::None)
        return {false, store::errorCode()};
    return {true, commitAfter(store::put(file))};
}

Attempt deleteInFrame(const store::FileDecl& file, const store::Position& position) {
    const ui::WaitCursor wait;
    if (store::beginTransaction({&file}, FrameWaitSeconds) != ErrorCode::None)
        return {false, store::errorCode()};
    ErrorCode result = store::get(file, position);
    if (result == ErrorCode::None)
        result = store::remove(file);
    return {true, commitAfter(result)};
}

// The frame could not be had: the error is kept and reported with message 34.
Task<> reportFrameFailure(const store::FileDecl& file, const char* operation) {
    KeepFileError();
    co_await StandardMessage(34, QString::fromLatin1(operation), labelOf(file));
}

} // namespace

Task<int> framedUpdate(const store::FileDecl& file) {
    const store::RecordId saved = store::recordId(file);
    const Attempt attempt = rewriteInFrame(file);
    if (!attempt.framed) {
        co_await reportFrameFailure(file, "Update");
        co_return UpdateFailed;
    }
    if (attempt.result == ErrorCode::None)
        co_return UpdateWritten;
    KeepFileError();
    if (keptFileError.code == static_cast<std::int32_t>(ErrorCode::RecordChanged)) {
        store::watch(file);
        if (store::get(file, saved) != ErrorCode::None) {
            // Deleted, not changed: there is no other version to show, and the read's error says why.
            KeepFileError();
            co_await StandardMessage(35, labelOf(file));
            co_return UpdateGone;
        }
        co_await StandardMessage(38);
        co_return UpdateChanged;
    }
    co_await StandardMessage(15, labelOf(file));
    co_return UpdateFailed;
}

Task<int> framedDelete(const store::FileDecl& file) {
    const store::Position position = store::position(file.keys.front());
    const Attempt attempt = deleteInFrame(file, position);
    if (!attempt.framed) {
        co_await reportFrameFailure(file, "Delete");
        co_return DeleteFailed;
    }
    if (attempt.result == ErrorCode::None)
        co_return DeleteDone;
    KeepFileError();
    co_await StandardMessage(17, labelOf(file));
    co_return DeleteFailed;
}

} // namespace orv::form
