#pragma once
// Share modes of open files across processes and tasks: open-file-description locks on a lock
// file beside the database, on four bytes per table label. Every open instance has its own
// description, so two tasks of one process exclude each other exactly as two stations do, and a
// process that dies gives its locks back.
//
// Bytes per label: a gate (held while one open checks and takes its locks), "open" (shared by
// every open, exclusive for deny-all), "writer" (shared by opens with write access) and
// "denies writers" (shared by deny-write opens).

#include "store/store.h"

#include <QString>

#include <cstdint>

#include <sys/types.h>

namespace orv::store {

class ShareLock {
public:
    ShareLock() = default;
    ShareLock(const ShareLock&) = delete;
    ShareLock& operator=(const ShareLock&) = delete;
    ShareLock(ShareLock&& other) noexcept;
    ShareLock& operator=(ShareLock&& other) noexcept;
    ~ShareLock();

    // Takes the locks of `mode` for `label`, waiting up to `waitSeconds` for a conflicting holder
    // to leave: 32 on a conflict after that, 5 or 90 when the lock file cannot be used.
    StoreError acquire(const QString& lockPath, const QString& label, OpenMode mode, int waitSeconds);
    void release();
    bool held() const { return fd_ >= 0; }
    // Turns a shared open into an exclusive one for a while (false when anyone else has the file
    // open) and back.
    bool makeExclusive();
    void makeShared();

private:
    int fd_ = -1;
    off_t base_ = 0;
};

// One number of a label held by one open instance (an open sale's operation number): a write
// lock on one byte of the lock file, in a region above every label's share-mode bytes. The byte
// is at 2^62 + slot(label) * 2^32 + the number as unsigned 32 bits, slot being a 29-bit hash of
// the label: every number of a label has a byte of its own, and two labels whose slots collide
// only make each other's holder take a later number.
class NumberLock {
public:
    NumberLock() = default;
    NumberLock(const NumberLock&) = delete;
    NumberLock& operator=(const NumberLock&) = delete;
    ~NumberLock();

    // 32 when any other instance (this process's or another's) holds the number; 5 or 90 when
    // the lock file cannot be used. Never waits.
    StoreError acquire(const QString& lockPath, const QString& label, std::int32_t number);
    void release();

private:
    int fd_ = -1;
};

QString lockPathFor(const QString& databasePath);

// Whether some open instance of this process (any task) holds a share lock of `label` in the lock
// file `lockPath`.
bool heldInThisProcess(const QString& lockPath, const QString& label);

} // namespace orv::store
