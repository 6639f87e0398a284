/*
 * Makes, lists, thins out and restores dated copies of the SQLite database. A backup is written
 * under a scratch name, checked, and given its real name only when whole; older copies are pruned
 * only after that. The time in a file name is the sole record of when a backup was taken, so
 * listing and pruning depend on the name format. A restore checks the backup, locks out the other
 * users, copies it beside the database and swaps the files by renaming, keeping the previous
 * database under another name.
 */
#include "storage/backup/backup.h"

#include "profile/folders.h"
#include "store/share_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace orv::backup {
namespace {

// How long SQLite keeps retrying when another connection holds a lock it needs, before it reports
// the database as busy.
constexpr int busyTimeoutMs = 30000;
const QString timeFormat = QStringLiteral("yyyy-MM-dd-HHmmss");
// Must stay in step with timeFormat and the name built in takeBackup: a backup whose name does not
// match is neither listed nor pruned.
const QRegularExpression backupName(QStringLiteral(R"(^orvanel-(\d{4}-\d{2}-\d{2}-\d{6})\.db$)"));

struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

Connection openConnection(const QString& path, int flags, QString& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails. Wrapping it before the check
    // closes it on the error path too, after its message has been copied.
    Connection connection(raw);
    if (rc != SQLITE_OK) {
        error = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return connection;
}

// The whole database in one step: the source is read under one read lock, so the copy is one
// consistent state of it, whatever the other stations write meanwhile (they wait for the copy).
QString copyDatabase(sqlite3* source, sqlite3* target) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(target));
    // -1 asks for all the remaining pages in this one call.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Called whatever the step returned, since it frees the backup object; that is why both
    // results are looked at only afterwards.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(stepped));
    if (finished != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(target));
    return {};
}

QString integrityOf(sqlite3* connection) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(connection));
    QString verdict;
    // The text belongs to the statement, so it is copied into the QString before the statement is
    // finalized.
    if (sqlite3_step(statement) == SQLITE_ROW)
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    else
        verdict = QString::fromUtf8(sqlite3_errmsg(connection));
    sqlite3_finalize(statement);
    // A sound database gives the single row "ok", turned here into an empty string. Otherwise the
    // first row, or SQLite's error message, is returned as the reason.
    return verdict == u"ok" ? QString() : verdict;
}

// Writes the copy into `scratch`; empty when it is complete and whole.
QString writeCopy(const QString& database, const QString& scratch) {
    QString error;
    const Connection source = openConnection(database, SQLITE_OPEN_READONLY, error);
    if (!source)
        return error;
    Connection target = openConnection(scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!target)
        return error;
    error = copyDatabase(source.get(), target.get());
    if (error.isEmpty())
        error = integrityOf(target.get());
    // Closed by hand so that a failure can still be reported; the deleter would drop the result.
    // After an earlier error the handle is not released here and the deleter closes it.
    if (error.isEmpty() && sqlite3_close(target.release()) != SQLITE_OK)
        error = QStringLiteral("the copy could not be closed");
    return error;
}

// Whether the file is a whole database: empty when it is, else what is wrong with it.
QString checkDatabase(const QString& path) {
    QString error;
    const Connection connection = openConnection(path, SQLITE_OPEN_READONLY, error);
    return connection ? integrityOf(connection.get()) : error;
}

// The deny-all lock of every label, or the label found in use (empty when the lock file itself
// failed).
struct Hold {
    std::vector<store::ShareLock> locks;
    bool held = false;
    QString busyLabel;
};

// Takes the labels in order and gives up at the first that fails. With an empty list nothing is
// locked and held is still true, so the caller's labels decide what is guarded.
Hold holdExclusively(const QString& database, const QStringList& labels) {
    Hold hold;
    const QString lockPath = store::lockPathFor(database);
    for (const QString& label : labels) {
        store::ShareLock lock;
        const store::StoreError error =
            lock.acquire(lockPath, label, {store::Access::ReadWrite, store::Share::DenyAll}, 0);
        if (error.code != store::ErrorCode::None) {
            // The locks already taken are dropped, so a failed attempt returns none of them.
            hold.locks.clear();
            if (error.code == store::ErrorCode::FileLocked)
                hold.busyLabel = label;
            return hold;
        }
        hold.locks.push_back(std::move(lock));
    }
    hold.held = true;
    return hold;
}

// Moves the database (and a journal left beside it, which belongs to it) to `aside`.
bool moveAside(const QString& database, const QString& aside) {
    // SQLite looks for a rollback journal under the database's name plus "-journal". One left
    // behind would be taken for the journal of the file that is put in the database's place.
    const QString journal = database + QStringLiteral("-journal");
    if (!QFile::rename(database, aside))
        return false;
    if (QFile::exists(journal))
        QFile::rename(journal, aside + QStringLiteral("-journal"));
    return true;
}

// Gives an invalid time when the name does not match or its digits are no real date, such as month
// 13.
QDateTime takenAt(const QString& fileName) {
    const QRegularExpressionMatch match = backupName.match(fileName);
    return match.hasMatch() ? QDateTime::fromString(match.captured(1), timeFormat) : QDateTime();
}

} // namespace

BackupResult takeBackup(const QString& database, const QString& folder, const QDateTime& when) {
    BackupResult result;
    if (!QFileInfo(database).isFile()) {
        result.error = QStringLiteral("There is no database %1 to copy.").arg(QDir::toNativeSeparators(database));
        return result;
    }
    const QDir dir(folder);
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("The backups folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    const QString name = QStringLiteral("orvanel-%1.db").arg(when.toString(timeFormat));
    // In the same folder as the final file, so that the last step is a plain rename. The ending
    // also keeps an unfinished copy out of listBackups, whose pattern ends in ".db".
    const QString scratch = dir.filePath(name + QStringLiteral(".partial"));
    // A leftover from an interrupted run would otherwise be opened as the target.
    QFile::remove(scratch);
    const QString failure = writeCopy(database, scratch);
    const QString final = dir.filePath(name);
    // The order matters: an existing file of the same name is removed only once the new copy is
    // complete. It has to go first because QFile::rename does not overwrite.
    if (failure.isEmpty() && (QFile::remove(final) || !QFile::exists(final)) && QFile::rename(scratch, final)) {
        result.ok = true;
        result.file = final;
        return result;
    }
    QFile::remove(scratch);
    QFile::remove(scratch + QStringLiteral("-journal"));
    result.error = QStringLiteral("The backup could not be written to %1: %2. The database was not changed.")
                       .arg(QDir::toNativeSeparators(folder), failure.isEmpty() ? QStringLiteral("rename failed") : failure);
    return result;
}

QString backupsFolder(const QString& database) {
    const QString setting = systemProfile().read(u"Orvanel", u"CarpetaRespaldos").trimmed();
    return setting.isEmpty() ? QFileInfo(database).absoluteDir().filePath(QStringLiteral("respaldos")) : setting;
}

BackupResult backUp(const QString& database) {
    const QString folder = backupsFolder(database);
    const BackupResult result = takeBackup(database, folder);
    // Only a successful backup may push old ones out, so repeated failures do not use up the
    // stock.
    if (result.ok)
        pruneBackups(folder);
    return result;
}

QList<BackupEntry> listBackups(const QString& folder) {
    QList<BackupEntry> entries;
    for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("orvanel-*.db")}, QDir::Files)) {
        const QDateTime taken = takenAt(file.fileName());
        // The pattern also lets through names such as "orvanel-copy.db", which hold no time and
        // are skipped here.
        if (taken.isValid())
            entries.append({file.absoluteFilePath(), taken, file.size()});
    }
    // Newest first; pruneBackups counts on this order.
    std::sort(entries.begin(), entries.end(),
              [](const BackupEntry& a, const BackupEntry& b) { return a.taken > b.taken; });
    return entries;
}

// Keeps the newest `kept` backups and, beyond those, the first of each month. With kept = 2 and
// backups of 20, 10, 3 and 1 June, only that of 3 June is removed.
QStringList pruneBackups(const QString& folder, int kept) {
    const QList<BackupEntry> entries = listBackups(folder);
    // Oldest first, so that the first backup seen of a month is its first.
    QSet<int> monthsSeen;
    QSet<QString> firstOfMonth;
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        // Numbers the months without a clash between years: December 2024 gives 24300 and January
        // 2025 gives 24301.
        const int month = entry->taken.date().year() * 12 + entry->taken.date().month();
        if (!monthsSeen.contains(month)) {
            monthsSeen.insert(month);
            firstOfMonth.insert(entry->file);
        }
    }
    QStringList removed;
    for (qsizetype i = kept; i < entries.size(); ++i) {
        // A file that cannot be deleted stays on disk and is left out of the returned list.
        if (!firstOfMonth.contains(entries[i].file) && QFile::remove(entries[i].file))
            removed.append(entries[i].file);
    }
    return removed;
}

RestoreResult restoreBackup(const QString& database, const QString& backup, const QStringList& labels,
                            const QDateTime& when) {
    RestoreResult result;
    const QString native = QDir::toNativeSeparators(backup);
    // Checked before anything is locked or moved, so a damaged backup costs the other stations
    // nothing.
    if (const QString broken = checkDatabase(backup); !broken.isEmpty()) {
        result.error = QStringLiteral("The backup %1 is not a whole database (%2); nothing was changed.").arg(native, broken);
        return result;
    }
    // Stays in scope until the function returns, so the locks cover the copy and both renames.
    const Hold hold = holdExclusively(database, labels);
    if (!hold.held) {
        result.error = hold.busyLabel.isEmpty()
                           ? QStringLiteral("The lock file of the database cannot be used; nothing was changed.")
                           : QStringLiteral("The file %1 is open on this or another station. Close the program on "
                                            "every station and restore again; nothing was changed.")
                                 .arg(hold.busyLabel);
        return result;
    }
    const QString scratch = database + QStringLiteral(".restaurando");
    // QFile::copy refuses to overwrite, so a leftover scratch file would make the restore fail.
    QFile::remove(scratch);
    // The slow copying is done while the old database is still in place; only renames remain after
    // it. The backup file itself stays where it was.
    if (!QFile::copy(backup, scratch)) {
        QFile::remove(scratch);
        result.error = QStringLiteral("The backup %1 could not be copied beside the database; nothing was changed.").arg(native);
        return result;
    }
    const QString aside = database + QStringLiteral(".antes-de-restaurar-") + when.toString(timeFormat);
    // A missing database is no obstacle: there is nothing to set aside and the backup simply takes
    // the name.
    if (QFileInfo::exists(database) && !moveAside(database, aside)) {
        QFile::remove(scratch);
        result.error = QStringLiteral("The database could not be set aside; nothing was changed.");
        return result;
    }
    if (!QFile::rename(scratch, database)) {
        // Brings the previous database, and its journal if there is one, back under its own name.
        moveAside(aside, database);
        QFile::remove(scratch);
        result.error = QStringLiteral("The backup could not take the database's place; nothing was changed.");
        return result;
    }
    result.ok = true;
    result.keptAs = aside;
    return result;
}

} // namespace orv::backup
