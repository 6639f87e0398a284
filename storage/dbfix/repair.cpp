/*
 * Rebuilds a damaged SQLite database as a new file: a copy of an example database receives the
 * rows read from the damaged pages, gets its keys built through the store and is renamed over the
 * original. The request and the example are checked first, then the record files are locked, and
 * the rest runs under that lock. Order matters: the damaged file and its journal are copied aside
 * before the database is first opened, since opening it can change both. A failure travels as text
 * and an exit code in the report, while a scope object removes the files made so far.
 */
#include "storage/dbfix/repair.h"

#include "data/files.h"
#include "storage/dbfix/exclusive_hold.h"
#include "storage/dbfix/page_walk.h"
#include "store/sqlite_query.h"
#include "store/store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orv::dbfix {
namespace {

// SQLite finds a rollback journal by this name alone, so the copy of a journal has to be named
// after the copy of its database to stay paired with it.
QString journalOf(const QString& database) {
    return database + QStringLiteral("-journal");
}

// `base`, or `base` with "-2", "-3"... when a file of that name exists.
QString freeName(const QString& base) {
    // With "a.db" and "a.db-2" both present the result is "a.db-3"; a base that does not exist is
    // returned unchanged.
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

// Serves files and directories alike: the caller adds O_DIRECTORY to make a rename inside a
// directory durable.
bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// A byte-for-byte copy that is on the disk when this returns.
bool copyDurably(const QString& from, const QString& to) {
    // QFile::copy refuses to overwrite, so `to` must be a free name. The sync runs only after a
    // complete copy.
    return QFile::copy(from, to) && syncPath(to, O_RDONLY);
}

// Files made by the repair that go again unless it completes.
class Scratch {
public:
    Scratch() = default;
    // A second object with the same list would delete the files while the first still needs them.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    // Runs on every way out of repairHeld. A path that was never created, or was renamed away,
    // fails to be removed and is ignored, so a name can be added before its file exists.
    ~Scratch() {
        for (const QString& path : paths_)
            QFile::remove(path);
    }
    void add(const QString& path) { paths_.push_back(path); }
    // Keeping a path that was never added does nothing.
    void keep(const QString& path) { paths_.removeAll(path); }

private:
    QStringList paths_;
};

using store::ErrorCode;
using store::backend::Connection;
using store::backend::Query;

// The tables of the example file, each with the statement that creates it: every record file of
// the database, the table of their declarations and the engine's counters of positions.
std::vector<WantedTable> exampleTables(const QString& example, QString& error) {
    std::unique_ptr<Connection> db;
    std::vector<WantedTable> tables;
    if (!QFileInfo(example).isFile()) {
        error = QStringLiteral("the example file ") + example + QStringLiteral(" does not exist");
        return {};
    }
    // A failed open gives no message of its own here: the list stays empty and the size test below
    // reports it.
    if (Connection::open(example, false, db).code == ErrorCode::None) {
        Query query(*db,
                    "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND "
                    "(name IN (SELECT label FROM orv_files) OR name IN ('orv_files', 'sqlite_sequence')) "
                    "ORDER BY name");
        while (query.next())
            tables.push_back({QString::fromStdString(query.text(0)), QString::fromStdString(query.text(1))});
    }
    // An example with nothing but orv_files yields one table and is refused. The list is still
    // returned then, so a caller has to look at `error` as well as at emptiness.
    if (tables.size() <= 1)
        error = QStringLiteral("the example file ") + example + QStringLiteral(" holds no record file");
    return tables;
}

// Tables without a declaration in the program are dropped; the others keep their order.
QStringList recordFileLabels(const std::vector<WantedTable>& tables) {
    QStringList labels;
    for (const WantedTable& table : tables)
        if (data::fileByLabel(table.name))
            labels.push_back(table.name);
    return labels;
}

// Every file a program may open in the database: those of the example and every declared one.
QStringList lockLabels(QStringList labels) {
    // A union without duplicates: labels A, B and declared files B, C give A, B, C. A declared
    // file missing from the example may still be open in a program, so it needs its lock too.
    for (const store::FileDecl* file : data::allFiles()) {
        const QString label = QString::fromUtf8(file->label);
        if (!labels.contains(label))
            labels.push_back(label);
    }
    return labels;
}

// The kept name is cleared because a failed repair normally deletes that copy, and the report must
// not point to a file that goes. The report is taken by value, so the caller's own stays as it
// was.
RepairReport notRepaired(RepairReport report, const QString& why, ExitCode code = NotRepaired) {
    report.failure = why;
    report.exitCode = code;
    report.keptAs.clear();
    return report;
}

// Builds every key of every declared table of `scratch` from its records through the store, and
// checks that the store counts the records the salvage saved.
QString buildKeys(const QString& scratch, const std::vector<TableReport>& tables) {
    // Stops at the first table that fails and returns its message; an empty text means every table
    // passed.
    for (const TableReport& table : tables) {
        const store::FileDecl* file = data::fileByLabel(table.label);
        if (!file)
            continue;
        // The store reaches a file through its declaration, so that is pointed at the scratch file
        // before opening; the keys are then built there and not in the damaged database.
        store::setFileName(*file, store::recordFileName(scratch, table.label));
        const store::ErrorCode opened = store::open(*file, {store::Access::ReadWrite, store::Share::DenyAll});
        // A demand to rebuild the keys is no failure here, as the build comes next.
        if (opened != store::ErrorCode::None && opened != store::ErrorCode::KeyFileMustBeRebuilt)
            return table.label + QStringLiteral(": the repaired file cannot be opened: ") +
                   store::errorDescription();
        const store::ErrorCode built = store::build(*file);
        // Read before the next store calls, which could replace the text. Both results are judged
        // only after the close, so a failure does not leave the file open.
        const QString error = store::errorDescription();
        const std::int64_t records = store::records(*file);
        store::close(*file);
        if (built != store::ErrorCode::None)
            return table.label + QStringLiteral(": the keys cannot be built: ") + error;
        // If the salvage saved 120 records and the store counts 119, the repair ends here, before
        // the database is replaced.
        if (records != table.saved)
            return table.label + QStringLiteral(": the repaired file holds %1 records instead of %2")
                                     .arg(records)
                                     .arg(table.saved);
    }
    return {};
}

// Whether the engine finds the database whole. Opening it plays back a journal an interrupted write
// left beside it, as every open of the store does.
bool isWhole(const QString& database) {
    std::unique_ptr<Connection> db;
    if (Connection::open(database, false, db).code != ErrorCode::None)
        return false;
    // SQLite answers a single row "ok" for a whole database and otherwise rows describing the
    // problems. No row at all, like a failed open above, counts as damaged.
    Query check(*db, "PRAGMA integrity_check");
    return check.next() && check.text(0) == "ok" && !check.next();
}

// The recovered rows go into a database in memory first, and each table is then salvaged from
// there into `scratch`, which must already be a copy of the example. Each step runs only if the
// one before succeeded. Both connections end with this function, before buildKeys asks for the
// scratch file with DenyAll.
std::vector<TableReport> salvageAll(const Recovery& recovery, const QString& scratch, QString& error) {
    std::unique_ptr<Connection> recovered;
    std::unique_ptr<Connection> target;
    store::StoreError failure = Connection::open(QStringLiteral(":memory:"), true, recovered);
    if (failure.code == ErrorCode::None)
        failure = loadRecovered(*recovered, recovery);
    if (failure.code == ErrorCode::None)
        failure = Connection::open(scratch, false, target);
    if (failure.code != ErrorCode::None) {
        error = QStringLiteral("the recovered records cannot be written: ") + store::errorText(failure.code) +
                u' ' + failure.systemText;
        return {};
    }
    std::vector<TableReport> tables;
    // Only tables the program declares are salvaged and reported; others in the recovery are
    // passed over.
    for (const RecoveredTable& table : recovery.tables)
        if (const store::FileDecl* file = data::fileByLabel(table.name))
            tables.push_back(salvageTable(*recovered, *target, *file, table));
    return tables;
}

std::int64_t savedRecords(const std::vector<TableReport>& tables) {
    std::int64_t saved = 0;
    for (const TableReport& table : tables)
        saved += table.saved;
    return saved;
}

// The scratch file takes the database's place. The damaged file's journal goes first: a journal
// beside the repaired file would be played into it at its next open.
QString putInPlace(const QString& scratch, const QString& database) {
    if (QFileInfo::exists(journalOf(database)) && !QFile::remove(journalOf(database)))
        return QStringLiteral("the damaged file's journal cannot be removed");
    // The scratch name is the database's name with a suffix, so both lie in one directory and the
    // rename replaces the old file in a single step.
    if (::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(database).constData()) != 0)
        return QStringLiteral("the repaired file cannot be put in place");
    // Syncing the directory puts the new name itself on the disk. The swap has already happened,
    // so the result does not alter the outcome.
    syncPath(QFileInfo(database).absolutePath(), O_RDONLY | O_DIRECTORY);
    return {};
}

bool lostRecords(const std::vector<TableReport>& tables) {
    return std::any_of(tables.begin(), tables.end(), [](const TableReport& t) { return t.lostRecords(); });
}

// Only the file name counts, not its directory. A confirmed name must match exactly, and an empty
// one confirms nothing.
bool namedAsDataFile(const RepairRequest& request) {
    const QString name = QFileInfo(request.database).fileName();
    return name == QFileInfo(store::databasePath(QStringLiteral("."))).fileName() ||
           (!request.confirmedName.isEmpty() && request.confirmedName == name);
}

QString notConfirmedText(const RepairRequest& request) {
    const QString name = QFileInfo(request.database).fileName();
    return QStringLiteral("the file ") + request.database +
           QStringLiteral(" is not named as the program's data file (") +
           QFileInfo(store::databasePath(QStringLiteral("."))).fileName() +
           QStringLiteral("); to repair it all the same, confirm its name with /Y:") + name;
}

// Whether the damaged file's schema shows a database of another program: tables, but not the
// table of the record files' declarations.
bool heldByAnotherProgram(const Recovery& recovery) {
    // With a schema read only in part, a missing orv_files proves nothing, so the answer is no.
    // The name alone is not enough either: a recovered table may take its columns from the
    // example, which `inSchema` tells apart.
    return recovery.schemaRead &&
           std::none_of(recovery.tables.begin(), recovery.tables.end(),
                        [](const auto& t) { return t.name == QLatin1String("orv_files") && t.inSchema; });
}

// Steps 2 to 5, with the database held.
RepairReport repairHeld(const RepairRequest& request, const std::vector<WantedTable>& tables,
                        RepairReport report) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    Scratch scratch;
    report.keptAs = freeName(request.database + QStringLiteral(".damaged-") + stamp);
    // Registered before copying, so that a partial copy is removed too.
    scratch.add(report.keptAs);
    if (!copyDurably(request.database, report.keptAs))
        return notRepaired(report, QStringLiteral("the damaged file cannot be copied to ") + report.keptAs);
    // This has to precede isWhole: its open may play the journal back and delete it.
    if (QFileInfo::exists(journalOf(request.database))) {
        scratch.add(journalOf(report.keptAs));
        if (!copyDurably(journalOf(request.database), journalOf(report.keptAs)))
            return notRepaired(report, QStringLiteral("the damaged file's journal cannot be copied"));
    }
    // The copies made above are removed again on this return.
    if (isWhole(request.database))
        return notRepaired(report, QStringLiteral("the database is not damaged"), NotDamaged);
    // Read after the check, so that whatever its open played back from the journal is already in
    // the pages.
    const Recovery recovery = recoverTables(request.database, tables);
    if (heldByAnotherProgram(recovery) && request.confirmedName.isEmpty())
        return notRepaired(report, QStringLiteral("the file is a database of another program"), NotConfirmed);
    const QString repaired = freeName(request.database + QStringLiteral(".repairing-") + stamp);
    // The journal and lock file are listed as well, since working on the scratch file through
    // SQLite and the store can create them.
    for (const QString& path : {repaired, journalOf(repaired), store::lockPathFor(repaired)})
        scratch.add(path);
    if (!QFile::copy(request.example, repaired))
        return notRepaired(report, QStringLiteral("the example file cannot be copied"));

    QString error;
    report.tables = salvageAll(recovery, repaired, error);
    // Nothing saved with losses is a failure, while nothing saved without losses is an empty
    // database and goes on. With 5 saved and some lost, the repair completes as
    // RepairedWithLosses.
    if (error.isEmpty() && savedRecords(report.tables) == 0 && lostRecords(report.tables))
        error =
            QStringLiteral("no record of the damaged file could be read; the database was left as it was");
    if (error.isEmpty())
        error = buildKeys(repaired, report.tables);
    if (!error.isEmpty())
        return notRepaired(report, error);
    // From here the damaged file's copies stay whatever happens: the journal may be gone already.
    scratch.keep(report.keptAs);
    scratch.keep(journalOf(report.keptAs));
    if (const QString failure = putInPlace(repaired, request.database); !failure.isEmpty()) {
        RepairReport failed = notRepaired(report, failure);
        // notRepaired cleared the name, but here the copy stays on the disk, so the report has to
        // name it.
        failed.keptAs = report.keptAs;
        return failed;
    }
    report.exitCode = lostRecords(report.tables) ? RepairedWithLosses : Repaired;
    return report;
}

} // namespace

RepairReport repair(const RepairRequest& request, const std::function<void(const QString& line)>& say,
                    const std::function<bool()>& cancelled) {
    RepairReport report{.database = request.database, .example = request.example};
    if (!QFileInfo(request.database).isFile())
        return notRepaired(report, QStringLiteral("the database ") + request.database +
                                       QStringLiteral(" does not exist"));
    if (!namedAsDataFile(request))
        return notRepaired(report, notConfirmedText(request), NotConfirmed);
    QString error;
    const std::vector<WantedTable> tables = exampleTables(request.example, error);
    // Both tests are needed, as a refused example can still return a table along with its error.
    if (tables.empty() || !error.isEmpty())
        return notRepaired(report, error);

    // Lives until this function returns, so the whole of repairHeld, including the removal of its
    // scratch files, runs with the database held.
    ExclusiveHold hold;
    const store::StoreError held = hold.take(
        request.database, lockLabels(recordFileLabels(tables)), request.waitSeconds,
        [&](const QString& label) {
            say(QStringLiteral("Waiting for every program and station to close the database (the file ") +
                label +
                QStringLiteral(" is open): close the program on every station, or cancel the repair."));
        },
        cancelled);
    // Tested before the code of `held`, so a cancelled wait is reported as cancelled whatever code
    // came back with it.
    if (hold.cancelled())
        return notRepaired(report, QStringLiteral("the repair was cancelled while it waited"), Cancelled);
    // A file still open elsewhere gets its own exit code, InUse; other lock errors fall through to
    // the general one.
    if (held.code == store::ErrorCode::FileLocked)
        return notRepaired(report,
                           QStringLiteral("the database is in use: the file ") + hold.busyLabel() +
                               QStringLiteral(" is open in a program or station. Close the program on every "
                                              "station and run dbfix again"),
                           InUse);
    if (held.code != store::ErrorCode::None)
        return notRepaired(report, QStringLiteral("the lock file cannot be used: ") + held.systemText);
    return repairHeld(request, tables, report);
}

// The suffix follows the whole name, extension included: "a.db" gives "a.db.dbfix.txt", beside the
// database.
QString summaryFilePath(const QString& database) {
    return database + QStringLiteral(".dbfix.txt");
}

} // namespace orv::dbfix
