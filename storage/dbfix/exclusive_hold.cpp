/*
 * Takes the deny-all lock of every label or none: an attempt that meets a busy file gives back
 * what it had and is repeated after a pause. Only a file in use is waited for; other errors return
 * at once.
 */
#include "storage/dbfix/exclusive_hold.h"

#include <QDeadlineTimer>
#include <QThread>

namespace orv::dbfix {
namespace {

constexpr store::OpenMode exclusive{store::Access::ReadWrite, store::Share::DenyAll};
constexpr int retryMilliseconds = 250;

} // namespace

store::StoreError ExclusiveHold::tryAll(const QString& lockPath, const QStringList& labels) {
    // Locks from an earlier take are dropped first, so that they cannot stand in the way of this
    // one.
    release();
    for (const QString& label : labels) {
        store::ShareLock lock;
        const store::StoreError error = lock.acquire(lockPath, label, exclusive, 0);
        if (error.code != store::ErrorCode::None) {
            release();
            busyLabel_ = label;
            return error;
        }
        locks_.push_back(std::move(lock));
    }
    busyLabel_.clear();
    return {};
}

store::StoreError ExclusiveHold::take(const QString& database, const QStringList& labels, int waitSeconds,
                                      const std::function<void(const QString& label)>& waiting,
                                      const std::function<bool()>& cancelled) {
    const QString lockPath = store::lockPathFor(database);
    const QDeadlineTimer deadline(static_cast<qint64>(waitSeconds) * 1000);
    bool told = false;
    for (;;) {
        const store::StoreError error = tryAll(lockPath, labels);
        cancelled_ = cancelled && cancelled();
        // At least one attempt is made even with a wait of 0. The returned code alone tells
        // whether the locks are held.
        if (error.code != store::ErrorCode::FileLocked || deadline.hasExpired() || cancelled_)
            return error;
        if (!told && waiting)
            waiting(busyLabel_);
        told = true;
        QThread::msleep(retryMilliseconds);
    }
}

} // namespace orv::dbfix
