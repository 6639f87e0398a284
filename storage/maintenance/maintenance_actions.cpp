/*
 * Runs one maintenance action over the chosen rows of the list. runAction goes through the targets
 * with one progress window and one set of repaired databases, and runOne picks the work for each
 * file. Build, Pack and Release share a frame: openExclusively first, finishExclusive last, which
 * counts the records, closes the file and reports a failure. Info opens the file shared and puts
 * errors into the row instead of a message. Fix opens nothing here and hands the database to an
 * outside tool. Results reach the caller through references into its rows.
 */
#include "storage/maintenance/maintenance_actions.h"

#include "storage/maintenance/maintenance_messages.h"
#include "storage/maintenance/repair_tool.h"
#include "storage/messages.h"
#include "storage/upgrade_kit.h"
#include "store/store.h"

#include <algorithm>

namespace orv::maintenance {
namespace {

using store::ErrorCode;
using store::FileDecl;

constexpr store::OpenMode exclusiveMode{store::Access::ReadWrite, store::Share::DenyAll};
constexpr store::OpenMode readOnlyShared{store::Access::ReadOnly, store::Share::DenyNone};
// Release lets the event loop run after this many records.
constexpr std::int64_t recordsPerTurn = 200;

// The file's name on disk with trailing blanks removed.
QString nameOnDisk(const FileDecl& file) {
    QString name = store::fileName(file);
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

// Prefix and key name joined by a colon: prefix "PRE" and key "KEY" give "PRE:KEY".
QString keyLabel(const FileDecl& file, const store::KeyDecl& key) {
    return QString::fromUtf8(file.prefix) + u':' + QString::fromUtf8(key.name);
}

// The file open exclusively; 46 counts as open (the keys are rebuilt or not needed). A missing
// file is skipped silently, any other failure shows X.
Task<bool> openExclusively(const FileDecl& file) {
    const ErrorCode code = storage::upgradeKit().open(file, exclusiveMode);
    if (code == ErrorCode::None || code == ErrorCode::KeyFileMustBeRebuilt)
        co_return true;
    // Read before the further store call below, so that the number shown belongs to the failed
    // open.
    const int error = store::errorNumber();
    // Affects just the wording of the message: a lock held by this process is not cured by sending
    // other users away.
    const bool heldHere = code == ErrorCode::FileLocked && store::openInThisProcess(file);
    if (code != ErrorCode::FileNotFound)
        co_await reportNoExclusiveAccess(error, heldHere);
    co_return false;
}

// The record count into the row, then the file closed; a failure of the action itself is shown.
Task<> finishExclusive(const FileDecl& file, MaintenanceRow& row, ErrorCode outcome) {
    // Taken first, because counting and closing are store calls too and the text must describe the
    // action's own failure.
    const QString failure = store::errorDescription();
    row.records = QString::number(store::records(file));
    store::close(file);
    const QString name = nameOnDisk(file);
    if (outcome != ErrorCode::None && outcome != ErrorCode::KeyFileMustBeRebuilt)
        co_await reportActionFailed(name, failure);
}

Task<> build(const FileDecl& file, MaintenanceRow& row, ProgressWindow& progress) {
    const bool open = co_await openExclusively(file);
    if (!open)
        co_return;
    store::sendOption(file, QStringLiteral("FULLBUILD=on"));
    // store::build runs to its end without being awaited, so the callback cannot let events in. It
    // relies on the progress calls repainting the window directly, and it does not look at Cancel.
    const ErrorCode built = store::build(file, [&](const store::KeyDecl& key, int percent) {
        progress.showAction(QStringLiteral("Key :") + keyLabel(file, key));
        progress.showPercent(percent);
        return true;
    });
    // Fetched while the file is still open, since finishExclusive closes it. A failed build passes
    // on an empty list.
    const QStringList found = built == ErrorCode::None ? store::findings(file) : QStringList();
    co_await finishExclusive(file, row, built);
    // The task is a named object before it is awaited, which keeps temporaries out of the co_await
    // expression.
    Task<> report = storage::keptRecordsMessage(nameOnDisk(file), found);
    co_await std::move(report);
}

// Takes no progress window: the display stays at 0% until runAction sets it to 100% afterwards.
Task<> pack(const FileDecl& file, MaintenanceRow& row) {
    const bool open = co_await openExclusively(file);
    if (!open)
        co_return;
    const ErrorCode packed = store::pack(file);
    co_await finishExclusive(file, row, packed);
}

bool reportsHeld(const FileDecl& file) {
    return store::sendOption(file, QStringLiteral("HELD")).compare(u"ON", Qt::CaseInsensitive) == 0;
}

// Reads every record in physical order and reads a held one again, which releases it.
Task<> release(const FileDecl& file, MaintenanceRow& row, ProgressWindow& progress) {
    store::sendOption(file, QStringLiteral("RECOVER=1"));
    const bool open = co_await openExclusively(file);
    if (!open)
        co_return;
    const std::int64_t total = store::records(file);
    row.records = QString::number(total);
    store::sendOption(file, QStringLiteral("IGNORESTATUS=ON"));
    store::setToStart(file);
    std::int64_t read = 0;
    // A Cancel shows up here after a pause in the loop, because presses are collected in
    // letEventsIn. Stopping early keeps the releases already made and still goes through the
    // closing steps below.
    while (!progress.cancelled() && store::next(file) == ErrorCode::None) {
        ++read;
        if (reportsHeld(file)) {
            // Sent again for each held record, just before the get that reads it by its own record
            // id.
            store::sendOption(file, QStringLiteral("RECOVER=1"));
            store::get(file, store::recordId(file));
        }
        if (read % recordsPerTurn == 0) {
            // Multiplied before dividing, as integer division would otherwise give 0 until the
            // end: 200 of 850 records is 20000 / 850 = 23. The lower bound of 1 avoids a division
            // by zero when the count is 0.
            progress.showPercent(static_cast<int>(read * 100 / std::max<std::int64_t>(total, 1)));
            co_await progress.letEventsIn();
        }
    }
    // Both options are switched back while the file is still open, also after a Cancel.
    store::sendOption(file, QStringLiteral("RECOVER=0"));
    store::sendOption(file, QStringLiteral("IGNORESTATUS=OFF"));
    co_await finishExclusive(file, row, ErrorCode::None);
}

void info(const FileDecl& file, MaintenanceRow& row) {
    const ErrorCode code = storage::upgradeKit().open(file, readOnlyShared);
    // A file this program already has open can be counted as it is, so that answer is no error.
    if (code != ErrorCode::None && code != ErrorCode::FileAlreadyOpen) {
        row.records = QStringLiteral("?");
        row.physicalName = QStringLiteral("Error : ") + QString::number(store::errorNumber());
        return;
    }
    row.records = QString::number(store::records(file));
    row.physicalName = nameOnDisk(file);
    // Closes just what this call opened. Closing after FileAlreadyOpen would take the file away
    // from the window that is using it.
    if (code == ErrorCode::None)
        store::close(file);
}

// Other answers are taken to be the example file, which fixFile passes on to the repair tool.
bool isKitFailure(const QString& answer) {
    return answer == QLatin1String("1") || answer == QLatin1String("2") || answer == QLatin1String("3");
}

Task<> runOne(Action action, const FileDecl& file, MaintenanceRow& row, ProgressWindow& progress,
              RepairedDatabases& repaired) {
    switch (action) {
    case Action::Build:
        co_await build(file, row, progress);
        break;
    case Action::Pack:
        co_await pack(file, row);
        break;
    case Action::Release:
        co_await release(file, row, progress);
        break;
    case Action::Fix:
        // The answer is not needed here: fixFile has shown its own messages, and the run goes on
        // with the next file.
        co_await fixFile(file, repaired);
        break;
    case Action::Info:
        info(file, row);
        break;
    }
}

} // namespace

QString actionText(Action action) {
    switch (action) {
    case Action::Build:
        return QStringLiteral("Building File");
    case Action::Pack:
        return QStringLiteral("Packing File");
    case Action::Release:
        return QStringLiteral("Releasing Records");
    case Action::Fix:
        return QStringLiteral("Fixing File");
    case Action::Info:
        return QStringLiteral("File Information");
    }
    return {};
}

// False covers a refusal, a failure and a database handed over earlier in the run. With two marked
// files of one database, the first starts the tool and the second returns at the check below,
// without asking again.
Task<bool> fixFile(const FileDecl& file, RepairedDatabases& repaired) {
    const QString name = nameOnDisk(file);
    const QString database = store::splitRecordFileName(name).databasePath;
    if (repaired.contains(database))
        co_return false;
    if (name.contains(u'!')) {
        const bool proceed = co_await askToFixMultiTableFile();
        if (!proceed)
            co_return false;
    }
    const QString example = storage::upgradeKit().createExampleFile(file);
    if (isKitFailure(example)) {
        // Read before the message is awaited, as other store calls could run while it is open.
        const int error = store::errorNumber();
        co_await reportExampleFailure(example, error);
        co_return false;
    }
    QString why;
    if (!startRepairTool(database, example, why)) {
        const QString tool = repairToolPath();
        co_await reportRepairToolNotStarted(tool, why);
        co_return false;
    }
    // Recorded after a successful start alone, so that after a failure another marked file of the
    // same database can try again.
    repaired.insert(database);
    co_return true;
}

// The targets are 0-based indexes and are used unchecked, so they must come from the same list.
// The rows must outlive the task and must not be resized meanwhile, because a reference to the
// current row is held across the waits.
Task<> runAction(Action action, MaintenanceList& rows, std::vector<std::size_t> targets) {
    ProgressWindow progress;
    RepairedDatabases repaired;
    for (std::size_t i = 0; i < targets.size() && !progress.closed(); ++i) {
        MaintenanceRow& row = rows[targets[i]];
        // Cancel applies to one file: without this reset, a press during one file would skip the
        // files after it.
        progress.forgetCancel();
        // Counts the files after this one: with 3 targets it shows 2, 1 and 0.
        progress.showFile(row.label, static_cast<int>(targets.size() - i - 1));
        progress.showAction(actionText(action));
        progress.showPercent(0);
        co_await progress.letEventsIn();
        // A Cancel before the work starts skips this file alone. Closing the window counts as a
        // cancel as well, and then the loop condition ends the run.
        if (progress.cancelled())
            continue;
        if (const FileDecl* file = fileOfRow(row))
            co_await runOne(action, *file, row, progress, repaired);
        progress.showPercent(100);
        // Presses made while the file was worked on came too late for it: it is done.
        co_await progress.letEventsIn();
    }
}

} // namespace orv::maintenance
