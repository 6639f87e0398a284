// Backups taken from a real database file: while another process writes to it, on a disk that
// fills up, and the pruning to the last ones and the first of each month. The same executable is
// the writing process and the process on the small disk (see main).

#include "storage/backup/backup.h"

#include "store/share_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>

using namespace orv;
using namespace orv::backup;

namespace {

// The INSERT in makeLedger spells out the same 1000 in SQL, so a change here needs one there as
// well.
constexpr int openingBalance = 1000;
// Half of it, 750, is where the writer stops; it must lie strictly between 0 and the whole for a
// backup to be caught midway. At the end the first account stands at 1000 - 1500 = -500 and the
// second at 1500, which still add up to 1000.
constexpr int writerTransfers = 1500;

// A connection for the test's own statements; every statement must succeed.
class Database {
public:
    explicit Database(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // The writer and a backup can want the file at the same moment; with this wait a statement
        // retries for up to 30 seconds instead of failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 30000);
    }
    ~Database() { sqlite3_close_v2(db_); }
    bool run(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    qint64 number(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        // Stays -1 when the statement cannot be prepared or yields no row, a value that no count
        // of rows can equal.
        qint64 value = -1;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }
    QString text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        QString value;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The text SQLite hands out lives only as long as the statement, so it has to be copied
        // into value before this.
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

// Two accounts and a journal of the transfers between them: in every consistent state the balances
// add up to the opening balance and the second account holds one unit per transfer.
void makeLedger(const QString& path, int padding) {
    Database db(path);
    // With a rollback journal a commit ends up in the database file itself, so a digest of that
    // single file tells whether the data changed.
    db.run("PRAGMA journal_mode=DELETE");
    db.run("CREATE TABLE cuenta(id INTEGER PRIMARY KEY, saldo INTEGER)");
    db.run("CREATE TABLE movimiento(id INTEGER PRIMARY KEY, nota TEXT)");
    db.run("INSERT INTO cuenta VALUES (1, 1000), (2, 0)");
    db.run("CREATE TABLE relleno(x BLOB)");
    for (int i = 0; i < padding; ++i)
        db.run("INSERT INTO relleno VALUES (randomblob(4000))");
}

// Halfway through, the writer says so and waits for a line on its input: a backup taken then
// has some of the transfers and not the others, however fast either process runs.
bool waitHalfway() {
    std::puts("halfway");
    // Output to a pipe is buffered in blocks: without the flush the word would stay here while
    // this process waits for its answer and the test waits for the word.
    std::fflush(stdout);
    char line[8];
    return std::fgets(line, sizeof line, stdin) != nullptr;
}

// The writing process: transfers one unit at a time, each in a transaction of its own.
int writeTransfers(const QString& path) {
    Database db(path);
    std::puts("writing");
    std::fflush(stdout);
    for (int i = 0; i < writerTransfers; ++i) {
        if (i == writerTransfers / 2 && !waitHalfway())
            return 1;
        // The three changes commit together, so a reader sees a transfer whole or not at all, and
        // the journal's row count equals the second balance. IMMEDIATE takes the write lock at the
        // start, where the busy timeout can wait for it.
        if (!db.run("BEGIN IMMEDIATE; UPDATE cuenta SET saldo = saldo - 1 WHERE id = 1;"
                    "INSERT INTO movimiento(nota) VALUES ('traspaso');"
                    "UPDATE cuenta SET saldo = saldo + 1 WHERE id = 2; COMMIT"))
            return 1;
    }
    return 0;
}

// The process on the small disk: one backup into `folder`, then what the folder holds.
int backupAndList(const QString& database, const QString& folder) {
    const BackupResult result = takeBackup(database, folder);
    // Whether the backup worked is told by the first line, not by the exit code, which is 0 either
    // way; the test can then read any other code as a small disk that was never mounted.
    std::printf("%s\n%s\n%s\n", result.ok ? "ok" : "failed", qPrintable(result.error),
                qPrintable(QDir(folder).entryList(QDir::Files).join(u',')));
    return 0;
}

QByteArray digest(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

const QStringList labels{QStringLiteral("compania"), QStringLiteral("inventar"), QStringLiteral("venta")};

// The files are empty and all made at the same moment, so the time in the name is all that listing
// and pruning have to go by.
void makeEmptyBackup(const QDir& folder, const QString& time) {
    QFile file(folder.filePath(QStringLiteral("orvanel-%1.db").arg(time)));
    file.open(QIODevice::WriteOnly);
}

} // namespace

// Each test works in a temporary folder of its own, so none depends on what another left behind or
// on their order.
class BackupTest : public QObject {
    Q_OBJECT

private slots:
    // The writer stands still at 750 transfers until the first backup has been taken and checked;
    // the later ones race against it. Each copy is opened and must satisfy the ledger's sums by
    // itself.
    void aBackupTakenWhileAnotherProcessWritesIsWholeAndConsistent() {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanel.db"));
        makeLedger(database, 50);
        QProcess writer;
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write"), database});
        QByteArray said;
        // Output arrives in pieces, so it is gathered until the word is complete; 30 seconds
        // without any, or a writer that has ended, leaves the loop and fails the check below.
        while (!said.contains("halfway") && writer.waitForReadyRead(30000))
            said += writer.readAllStandardOutput();
        QVERIFY2(said.contains("halfway"), said.constData());
        int taken = 0;
        int takenMidway = 0; // with some of the writer's transfers in and some not yet
        qint64 lastTransfers = -1;
        bool writing = true;
        while (writing || taken < 2) {
            // Asked before the backup, not after: once the writer is seen to have ended, one more
            // copy is taken, and that one must hold all 1500 transfers.
            writing = !writer.waitForFinished(0);
            // Names are exact to the second, so several copies within one second would share a
            // name; adding 0, 1, 2 and so on seconds keeps them apart for the count at the end.
            const BackupResult result = takeBackup(database, folder.filePath(QStringLiteral("respaldos")),
                                                   QDateTime::currentDateTime().addSecs(taken));
            QVERIFY2(result.ok, qPrintable(result.error));
            Database copy(result.file);
            QCOMPARE(copy.text("PRAGMA integrity_check"), QStringLiteral("ok"));
            QCOMPARE(copy.number("SELECT sum(saldo) FROM cuenta"), qint64(openingBalance));
            const qint64 transfers = copy.number("SELECT count(*) FROM movimiento");
            QCOMPARE(copy.number("SELECT saldo FROM cuenta WHERE id = 2"), transfers);
            // A later copy can never know fewer transfers than an earlier one.
            QVERIFY(transfers >= lastTransfers);
            takenMidway += transfers > 0 && transfers < writerTransfers;
            lastTransfers = transfers;
            // Only now may the writer go on, which makes the first copy one with 750 transfers
            // however the processes are scheduled.
            if (taken++ == 0)
                writer.write("go\n");
        }
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
        QVERIFY2(lastTransfers == writerTransfers, qPrintable(QString::number(lastTransfers)));
        QVERIFY(takenMidway > 0);
        QCOMPARE(listBackups(folder.filePath(QStringLiteral("respaldos"))).size(), taken);
    }

    // The backup runs in a mount namespace of its own, so the tmpfs is seen by that process alone
    // and goes away with it.
    void aFullDiskLeavesTheDatabaseUntouchedAndSaysSo() {
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
            QSKIP("no unshare to give the backup a small disk of its own");
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanel.db"));
        makeLedger(database, 100); // about 400 KiB, on a disk of 128 KiB
        const QByteArray before = digest(database);
        const QString small = folder.filePath(QStringLiteral("pequeno"));
        QDir().mkpath(small);
        QProcess process;
        // The shell receives the executable as $0, the database as $1 and the folder as $2. The &&
        // keeps the backup from running on the large disk when the mount fails, and exec makes the
        // exit code that of the backup process.
        process.start(QStringLiteral("unshare"),
                      {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                       QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount -t tmpfs -o size=128k tmpfs \"$2\" && exec \"$0\" --backup \"$1\" \"$2\""),
                       QCoreApplication::applicationFilePath(), database, small});
        QVERIFY(process.waitForFinished(60000));
        // Mounting takes privileges that a build machine may not grant, so this skips the test
        // instead of failing it.
        if (process.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("no small disk could be mounted: ") +
                             QString::fromLocal8Bit(process.readAllStandardError())));
        const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("failed"));
        QVERIFY2(lines.value(1).contains(QStringLiteral("database or disk is full")), qPrintable(lines.value(1)));
        QVERIFY2(lines.value(1).endsWith(QStringLiteral("The database was not changed.")), qPrintable(lines.value(1)));
        QCOMPARE(lines.value(2), QString()); // nothing left on the small disk
        QCOMPARE(digest(database), before);
        Database db(database);
        QCOMPARE(db.text("PRAGMA integrity_check"), QStringLiteral("ok"));
    }

    // 60 days with two copies each make 120 files. The newest 30 cover the 15 days from 4 to 18
    // December; to these come the earliest of December, November and October, the last being 20
    // October because the copies begin there: 33 in all.
    void pruningKeepsTheLastThirtyAndTheFirstOfEachMonth() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        const QDate start(2026, 10, 20);
        for (int day = 0; day < 60; ++day) // 20 October to 18 December, two a day
            for (const char* time : {"080000", "200000"})
                makeEmptyBackup(dir, start.addDays(day).toString(QStringLiteral("yyyy-MM-dd-")) + QLatin1String(time));
        pruneBackups(folder.path());
        QStringList kept;
        for (const BackupEntry& entry : listBackups(folder.path()))
            kept << entry.taken.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
        QCOMPARE(kept.size(), 33);
        QCOMPARE(kept.first(), QStringLiteral("2026-12-18-200000"));
        QCOMPARE(kept.at(29), QStringLiteral("2026-12-04-080000"));
        QCOMPARE(kept.mid(30),
                 (QStringList{"2026-12-01-080000", "2026-11-01-080000", "2026-10-20-080000"}));
    }

    void aRestoreGivesBackTheRecordsOfTheBackupAndKeepsTheDatabaseItReplaced() {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanel.db"));
        makeLedger(database, 0);
        const BackupResult backup = takeBackup(database, folder.filePath(QStringLiteral("respaldos")));
        QVERIFY2(backup.ok, qPrintable(backup.error));
        // The balance is changed after the backup so that the two states can be told apart: 1000
        // in the copy, 7 in the database replaced. The temporary connection closes at the end of
        // the statement, before the restore.
        Database(database).run("UPDATE cuenta SET saldo = 7 WHERE id = 1");

        const RestoreResult restored = restoreBackup(database, backup.file, labels);
        QVERIFY2(restored.ok, qPrintable(restored.error));
        QCOMPARE(Database(database).number("SELECT saldo FROM cuenta WHERE id = 1"), qint64(openingBalance));
        QCOMPARE(Database(restored.keptAs).number("SELECT saldo FROM cuenta WHERE id = 1"), qint64(7));
        QVERIFY(QFile::exists(backup.file));
    }

    void aRestoreIsRefusedWhileAStationHasAFileOpen() {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanel.db"));
        makeLedger(database, 0);
        const BackupResult backup = takeBackup(database, folder.filePath(QStringLiteral("respaldos")));
        QVERIFY(backup.ok);
        Database(database).run("UPDATE cuenta SET saldo = 7 WHERE id = 1");
        const QByteArray before = digest(database);
        store::ShareLock station;
        // The lock stands in for another station; its label is the second of the three, so the
        // restore has to look past the first to find it.
        QCOMPARE(station.acquire(store::lockPathFor(database), QStringLiteral("inventar"), {}, 0).code,
                 store::ErrorCode::None);

        const RestoreResult refused = restoreBackup(database, backup.file, labels);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.startsWith(QStringLiteral("The file inventar is open on this or another station.")),
                 qPrintable(refused.error));
        QCOMPARE(digest(database), before);
        // The replaced database would carry "antes-de-restaurar" in its name; finding no such file
        // shows that it was never set aside.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*restaura*")}, QDir::Files), QStringList());

        station.release();
        // The same call succeeds once the lock is gone, so the lock alone was the obstacle and the
        // refused attempt left none of its own behind.
        QVERIFY(restoreBackup(database, backup.file, labels).ok);
    }

    void aBackupThatIsNoWholeDatabaseIsNotRestored() {
        QTemporaryDir folder;
        const QString database = folder.filePath(QStringLiteral("orvanel.db"));
        makeLedger(database, 0);
        const QString broken = folder.filePath(QStringLiteral("orvanel-2026-12-01-080000.db"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name is that of a proper backup, so only the content, which has no SQLite header,
        // can give the file away.
        file.write(QByteArray(8192, 'x'));
        file.close();
        const QByteArray before = digest(database);
        const RestoreResult refused = restoreBackup(database, broken, labels);
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains(QStringLiteral("is not a whole database")), qPrintable(refused.error));
        QCOMPARE(digest(database), before);
    }

    void aMissingDatabaseIsNoBackup() {
        QTemporaryDir folder;
        const BackupResult result = takeBackup(folder.filePath(QStringLiteral("no-existe.db")), folder.path());
        QVERIFY(!result.ok);
        QVERIFY(listBackups(folder.path()).isEmpty());
    }
};

// The two child modes are served before QTest::qExec, which would take their arguments for its
// own. The application object comes first because arguments() and applicationFilePath() rely on
// it.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.value(1) == u"--write")
        return writeTransfers(arguments.value(2));
    if (arguments.value(1) == u"--backup")
        return backupAndList(arguments.value(2), arguments.value(3));
    BackupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "backup_test.moc"
