#include "storage/dbfix/repair.h"

#include "data/files.h"
#include "storage/dbfix/exclusive_hold.h"
#include "storage/dbfix/sqlite_handles.h"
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

QString journalOf(const QString& database) {
    return database + QStringLiteral("-journal");
}

// `base`, or `base` with "-2", "-3"... when a file of that name exists.
QString freeName(const QString& base) {
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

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
    return QFile::copy(from, to) && syncPath(to, O_RDONLY);
}

// Files made by the repair that go again unless it completes.
class Scratch {
public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        for (const QString& path : paths_)
            QFile::remove(path);
    }
    void add(const QString& path) { paths_.push_back(path); }
    void keep(const QString& path) { paths_.removeAll(path); }

private:
    QStringList paths_;
};

// The tables of the example file: every record file of the database.
QStringList exampleLabels(const QString& example, QString& error) {
    Database db;
    if (!QFileInfo(example).isFile()) {
        error = QStringLiteral("the example file ") + example + QStringLiteral(" does not exist");
        return {};
    }
    QStringList labels;
    if (db.open(example, SQLITE_OPEN_READONLY) == SQLITE_OK) {
        Statement query(db.handle(), "SELECT label FROM orv_files ORDER BY label");
        while (query.ok() && query.step() == SQLITE_ROW)
            labels.push_back(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0))));
    }
    if (labels.isEmpty())
        error = QStringLiteral("the example file ") + example + QStringLiteral(" holds no record file");
    return labels;
}

// Every file a program may open in the database: those of the example and every declared one.
QStringList lockLabels(QStringList labels) {
    for (const store::FileDecl* file : data::allFiles()) {
        const QString label = QString::fromUtf8(file->label);
        if (!labels.contains(label))
            labels.push_back(label);
    }
    return labels;
}

RepairReport notRepaired(RepairReport report, const QString& why, ExitCode code = NotRepaired) {
    report.failure = why;
    report.exitCode = code;
    report.keptAs.clear();
    return report;
}

// Builds every key of every declared table of `scratch` from its records through the store, and
// checks that the store counts the records the salvage saved.
QString buildKeys(const QString& scratch, const std::vector<TableReport>& tables) {
    for (const TableReport& table : tables) {
        const store::FileDecl* file = data::fileByLabel(table.label);
        if (!file)
            continue;
        store::setFileName(*file, store::recordFileName(scratch, table.label));
        const store::ErrorCode opened = store::open(*file, {store::Access::ReadWrite, store::Share::DenyAll});
        if (opened != store::ErrorCode::None && opened != store::ErrorCode::KeyFileMustBeRebuilt)
            return table.label + QStringLiteral(": the repaired file cannot be opened: ") +
                   store::errorDescription();
        const store::ErrorCode built = store::build(*file);
        const QString error = store::errorDescription();
        const std::int64_t records = store::records(*file);
        store::close(*file);
        if (built != store::ErrorCode::None)
            return table.label + QStringLiteral(": the keys cannot be built: ") + error;
        if (records != table.saved)
            return table.label + QStringLiteral(": the repaired file holds %1 records instead of %2")
                                     .arg(records)
                                     .arg(table.saved);
    }
    return {};
}

std::vector<TableReport> salvageAll(const QString& database, const QString& scratch,
                                    const QStringList& labels, QString& error) {
    Database source;
    Database target;
    if (source.open(database, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
        error = QStringLiteral("the damaged file cannot be opened: ") + source.errorText();
        return {};
    }
    source.exec("PRAGMA cell_size_check=ON");
    if (target.open(scratch, SQLITE_OPEN_READWRITE) != SQLITE_OK) {
        error = QStringLiteral("the repaired file cannot be opened: ") + target.errorText();
        return {};
    }
    std::vector<TableReport> tables;
    for (const QString& label : labels) {
        const store::FileDecl* file = data::fileByLabel(label);
        if (!file)
            continue; // a table of another program's: not ours to fill
        tables.push_back(salvageTable(source.handle(), target.handle(), *file, label));
        if (tables.back().refused) {
            error = label + QStringLiteral(": ") + tables.back().failure;
            return {};
        }
    }
    return tables;
}

// The scratch file takes the database's place. The damaged file's journal goes first: a journal
// beside the repaired file would be played into it at its next open.
QString putInPlace(const QString& scratch, const QString& database) {
    if (QFileInfo::exists(journalOf(database)) && !QFile::remove(journalOf(database)))
        return QStringLiteral("the damaged file's journal cannot be removed");
    if (::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(database).constData()) != 0)
        return QStringLiteral("the repaired file cannot be put in place");
    syncPath(QFileInfo(database).absolutePath(), O_RDONLY | O_DIRECTORY);
    return {};
}

bool lostRecords(const std::vector<TableReport>& tables) {
    return std::any_of(tables.begin(), tables.end(), [](const TableReport& t) { return t.lostRecords(); });
}

} // namespace

RepairReport repair(const RepairRequest& request, const std::function<void(const QString& line)>& say) {
    RepairReport report{.database = request.database, .example = request.example};
    if (!QFileInfo(request.database).isFile())
        return notRepaired(report, QStringLiteral("the database ") + request.database +
                                       QStringLiteral(" does not exist"));
    QString error;
    const QStringList labels = exampleLabels(request.example, error);
    if (labels.isEmpty())
        return notRepaired(report, error);

    ExclusiveHold hold;
    const store::StoreError held =
        hold.take(request.database, lockLabels(labels), request.waitSeconds, [&](const QString& label) {
            say(QStringLiteral("Waiting for every program and station to "
                               "close the database (the file ") +
                label + QStringLiteral(" is open)..."));
        });
    if (held.code == store::ErrorCode::FileLocked)
        return notRepaired(report,
                           QStringLiteral("the database is in use: the file ") + hold.busyLabel() +
                               QStringLiteral(" is open in a program or station. Close the program on every "
                                              "station and run dbfix again"),
                           InUse);
    if (held.code != store::ErrorCode::None)
        return notRepaired(report, QStringLiteral("the lock file cannot be used: ") + held.systemText);

    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    Scratch scratch;
    report.keptAs = freeName(request.database + QStringLiteral(".damaged-") + stamp);
    scratch.add(report.keptAs);
    if (!copyDurably(request.database, report.keptAs))
        return notRepaired(report, QStringLiteral("the damaged file cannot be copied to ") + report.keptAs);
    if (QFileInfo::exists(journalOf(request.database))) {
        scratch.add(journalOf(report.keptAs));
        if (!copyDurably(journalOf(request.database), journalOf(report.keptAs)))
            return notRepaired(report, QStringLiteral("the damaged file's journal cannot be copied"));
    }
    const QString repaired = freeName(request.database + QStringLiteral(".repairing-") + stamp);
    for (const QString& path : {repaired, journalOf(repaired), store::lockPathFor(repaired)})
        scratch.add(path);
    if (!QFile::copy(request.example, repaired))
        return notRepaired(report, QStringLiteral("the example file cannot be copied"));

    report.tables = salvageAll(request.database, repaired, labels, error);
    if (error.isEmpty())
        error = buildKeys(repaired, report.tables);
    if (!error.isEmpty())
        return notRepaired(report, error);
    // From here the damaged file's copies stay whatever happens: the journal may be gone already.
    scratch.keep(report.keptAs);
    scratch.keep(journalOf(report.keptAs));
    if (const QString failure = putInPlace(repaired, request.database); !failure.isEmpty()) {
        RepairReport failed = notRepaired(report, failure);
        failed.keptAs = report.keptAs;
        return failed;
    }
    report.exitCode = lostRecords(report.tables) ? RepairedWithLosses : Repaired;
    return report;
}

QString summaryFilePath(const QString& database) {
    return database + QStringLiteral(".dbfix.txt");
}

} // namespace orv::dbfix
