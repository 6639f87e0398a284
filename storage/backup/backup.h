#pragma once
// Copies of the database in a backups folder: taken with SQLite's online backup API (a consistent
// state of the database even while other stations write), one file per copy named after the time
// it was taken, "orvanel-2026-12-21-064500.db", and pruned to the last ones and the first of each
// month.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orv::backup {

inline constexpr int keptBackups = 30;

struct BackupResult {
    bool ok = false;
    QString file;  // the copy made
    QString error; // why there is none; the database is untouched either way
};

// The backups folder of the installation: "CarpetaRespaldos" in section "Orvanel" of the system
// profile, else "respaldos" in the database's own folder.
QString backupsFolder(const QString& database);

// A backup of `database` into its backups folder, then the folder pruned.
BackupResult backUp(const QString& database);

// Copies `database` into `folder` (made when missing). The copy is written under a scratch name
// and takes its own name only once complete and checked, so that a copy cut short (a full disk)
// never passes for a backup.
BackupResult takeBackup(const QString& database, const QString& folder,
                        const QDateTime& when = QDateTime::currentDateTime());

struct BackupEntry {
    QString file;
    QDateTime taken;
    qint64 size = 0;
};

// The backups in `folder`, newest first.
QList<BackupEntry> listBackups(const QString& folder);

// Removes the backups that are neither among the newest `kept` nor the first of their month;
// answers the files removed.
QStringList pruneBackups(const QString& folder, int kept = keptBackups);

struct RestoreResult {
    bool ok = false;
    QString keptAs; // where the database that was replaced now lies
    QString error;  // why nothing was changed
};

// Puts the backup in the database's place. The database must be free: the share lock of every
// file `label` is taken deny-all, as the repair tool takes it, and the restore is refused while
// any station has one open. The database replaced is kept beside it as
// "<database>.antes-de-restaurar-<date>-<time>"; the backup itself stays in the backups folder.
RestoreResult restoreBackup(const QString& database, const QString& backup, const QStringList& labels,
                            const QDateTime& when = QDateTime::currentDateTime());

} // namespace orv::backup
