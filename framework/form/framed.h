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
// The ten procedures of the program are these two over `proveedo`, `lineas`, `inventar`,
// `facitems` and `detven`; the named ones below are what the forms call.

#include "data/detven.h"
#include "data/facitems.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "store/layout.h"
#include "tasks/task.h"

namespace orv::form {

inline constexpr int FrameWaitSeconds = 2;

enum UpdateResult : int {
    UpdateWritten = 0,
    UpdateFailed = 1,  // reported with message 34 (no frame) or 15
    UpdateChanged = 2, // another station changed the record: message 38 told the user, and the
                       // buffer now holds that station's version, read under a new change watch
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

inline Task<int> framedUpdateProveedo() {
    return framedUpdate(data::proveedoFile);
}
inline Task<int> framedDeleteProveedo() {
    return framedDelete(data::proveedoFile);
}
inline Task<int> framedUpdateLineas() {
    return framedUpdate(data::lineasFile);
}
inline Task<int> framedDeleteLineas() {
    return framedDelete(data::lineasFile);
}
inline Task<int> framedUpdateInventar() {
    return framedUpdate(data::inventarFile);
}
inline Task<int> framedDeleteInventar() {
    return framedDelete(data::inventarFile);
}
inline Task<int> framedUpdateFacitems() {
    return framedUpdate(data::facitemsFile);
}
inline Task<int> framedDeleteFacitems() {
    return framedDelete(data::facitemsFile);
}
inline Task<int> framedUpdateDetven() {
    return framedUpdate(data::detvenFile);
}
inline Task<int> framedDeleteDetven() {
    return framedDelete(data::detvenFile);
}

} // namespace orv::form
