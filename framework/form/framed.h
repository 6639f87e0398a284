#pragma once
// Framed update and delete of one record: the only way record forms rewrite or delete. Each wraps
// its single write in a transaction frame on that one file (waiting at most FrameWaitSeconds for
// another station's frame), reports its failures itself with the standard messages, and looks at
// no other file: parent and child records are neither checked nor touched.
//
//   const int result = co_await form::framedUpdate(data::proveedoFile);
//   if (result == form::UpdateChanged) ... // PRO now holds the other station's version
//
// The wait cursor shows while the store works, never while a message waits for the user.
//
// Every form of the program writes through these two, over its own file.

#include "store/layout.h"
#include "tasks/task.h"

namespace orv::form {

inline constexpr int FrameWaitSeconds = 2;

enum UpdateResult : int {
    UpdateWritten = 0,
    UpdateFailed = 1,  // reported with message 34 (no frame) or 15
    UpdateChanged = 2, // another station changed the record: message 38 told the user, and the
                       // buffer now holds that station's version, read under a new change watch
    UpdateGone = 3,    // another station deleted the record: message 35 told the user
};

enum DeleteResult : int {
    DeleteDone = 0,
    DeleteFailed = 1, // reported with message 34 (no frame) or 17
};

// Rewrites the current record of `file` from its record buffer. The record is expected to have
// been read under a change watch (the browse does so before it calls a form), so that a change by
// another station since that read fails the write with 89 instead of being overwritten.
Task<int> framedUpdate(const store::FileDecl& file);

// Deletes the record in `file`'s record buffer, found again inside the frame by its position in
// the file's first key (the unique one). The buffer then holds the record as it was deleted.
Task<int> framedDelete(const store::FileDecl& file);

} // namespace orv::form
