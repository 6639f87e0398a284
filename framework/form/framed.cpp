#include "framework/form/framed.h"

#include "framework/standard_message.h"
#include "store/store.h"

namespace orv::form {
namespace {

using store::ErrorCode;

QString labelOf(const store::FileDecl& file) {
    return QString::fromLatin1(file.label);
}

// Opens the frame on `file` alone; on failure keeps the error and reports message 34.
Task<bool> openFrame(const store::FileDecl& file, const char* operation) {
    if (store::beginTransaction({&file}, FrameWaitSeconds) == ErrorCode::None)
        co_return true;
    KeepFileError();
    co_await StandardMessage(34, QString::fromLatin1(operation), labelOf(file));
    co_return false;
}

// The write succeeded; a commit that fails is a failed write like any other (nothing is kept).
ErrorCode commitFrame(ErrorCode written) {
    if (written != ErrorCode::None)
        return written;
    return store::commit();
}

} // namespace

Task<int> framedUpdate(const store::FileDecl& file) {
    const bool framed = co_await openFrame(file, "Update");
    if (!framed)
        co_return UpdateFailed;
    const store::RecordId saved = store::recordId(file);
    if (commitFrame(store::put(file)) == ErrorCode::None)
        co_return UpdateWritten;
    KeepFileError();
    if (keptFileError.code == static_cast<std::int32_t>(ErrorCode::RecordChanged)) {
        co_await StandardMessage(38);
        store::watch(file);
        store::get(file, saved);
        co_return UpdateChanged;
    }
    co_await StandardMessage(15, labelOf(file));
    co_return UpdateFailed;
}

Task<int> framedDelete(const store::FileDecl& file) {
    const store::Position position = store::position(file.keys.front());
    const bool framed = co_await openFrame(file, "Delete");
    if (!framed)
        co_return DeleteFailed;
    ErrorCode result = store::get(file, position);
    if (result == ErrorCode::None)
        result = store::remove(file);
    if (commitFrame(result) == ErrorCode::None)
        co_return DeleteDone;
    KeepFileError();
    co_await StandardMessage(17, labelOf(file));
    co_return DeleteFailed;
}

} // namespace orv::form
