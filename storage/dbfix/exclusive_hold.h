#pragma once
// Having the database to itself: the share lock of every file of the database taken deny-all, as
// a station's exclusive open takes it. While it is held no program and no station can open any
// file of the database, and when it was taken none had one open.

#include "store/share_lock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace orv::dbfix {

class ExclusiveHold {
public:
    // Takes the locks of every label, waiting up to `waitSeconds` until all of them are free at
    // once; `waiting` is told the first time a label is found in use, and the wait ends early (32,
    // cancelled() true) once `cancelled` answers true. On 32 `busyLabel` names the file still in
    // use; 5 or 90 when the lock file cannot be used.
    store::StoreError take(const QString& database, const QStringList& labels, int waitSeconds,
                           const std::function<void(const QString& label)>& waiting,
                           const std::function<bool()>& cancelled);
    QString busyLabel() const { return busyLabel_; }
    bool cancelled() const { return cancelled_; }
    void release() { locks_.clear(); }

private:
    store::StoreError tryAll(const QString& lockPath, const QStringList& labels);

    std::vector<store::ShareLock> locks_;
    QString busyLabel_;
    bool cancelled_ = false;
};

} // namespace orv::dbfix
