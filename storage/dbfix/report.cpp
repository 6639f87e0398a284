// The repair's report for people: what each file kept and lost.

#include "storage/dbfix/repair.h"

#include <QStringList>

#include <limits>

namespace orv::dbfix {
namespace {

QString records(std::int64_t count) {
    return count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count);
}

// The positions a loss covers, as the report shows them: the record positions count from 1.
QString positionsText(const LostPositions& lost) {
    // The range leaves out `after` and takes in `upTo`: after 4 and upTo 5 is "position 5", after
    // 4 and upTo 9 is "positions 5 to 9", after 0 and upTo 9 is "the positions up to 9". The
    // largest 64-bit number means no upper end. The open ends are handled first, so that their
    // limits are not printed as positions.
    const bool fromStart = lost.after < 1;
    const bool toEnd = lost.upTo == std::numeric_limits<std::int64_t>::max();
    if (fromStart && toEnd)
        return QStringLiteral("every position");
    if (toEnd)
        return QStringLiteral("the positions after %1").arg(lost.after);
    if (fromStart)
        return QStringLiteral("the positions up to %1").arg(lost.upTo);
    if (lost.upTo == lost.after + 1)
        return QStringLiteral("position %1").arg(lost.upTo);
    return QStringLiteral("positions %1 to %2").arg(lost.after + 1).arg(lost.upTo);
}

QString lostText(const LostPositions& lost) {
    // When records of the range turned up elsewhere, the text says that the pages are unreadable
    // and gives the number found, instead of calling the records themselves unreadable.
    if (lost.found == 0)
        return QStringLiteral("the records at ") + positionsText(lost) + QStringLiteral(" could not be read");
    return QStringLiteral("the table's pages for ") + positionsText(lost) +
           QStringLiteral(" could not be read; %1 found elsewhere in the file").arg(records(lost.found));
}

QString tableLine(const TableReport& table) {
    // The saved count comes first even when it is 0, so a table that lost everything still says
    // so.
    QStringList parts{records(table.saved) + QStringLiteral(" saved")};
    if (table.damaged > 0)
        parts.push_back(records(table.damaged) + QStringLiteral(" damaged, left out"));
    if (table.duplicates > 0)
        parts.push_back(records(table.duplicates) + QStringLiteral(" left out for repeating a unique key"));
    for (const LostPositions& lost : table.lost)
        parts.push_back(lostText(lost));
    if (!table.failure.isEmpty())
        parts.push_back(table.failure);
    return QStringLiteral("  ") + table.label + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

QString outcomeLine(const RepairReport& report) {
    if (!report.failure.isEmpty()) {
        // The name of the copy decides the wording: a failure that comes with a kept copy must not
        // claim that nothing was changed.
        const QString kept = report.keptAs.isEmpty()
                                 ? QStringLiteral(" Nothing was changed.")
                                 : QStringLiteral(" The damaged file is kept as ") + report.keptAs + u'.';
        return QStringLiteral("Not repaired: ") + report.failure + u'.' + kept;
    }
    QStringList losing;
    for (const TableReport& table : report.tables) {
        if (table.lostRecords())
            losing.push_back(table.label);
    }
    if (losing.isEmpty())
        return QStringLiteral("Repaired: every record was saved.");
    return QStringLiteral("Repaired, but records could not be saved in: ") +
           losing.join(QStringLiteral(", ")) + u'.';
}

} // namespace

QString reportText(const RepairReport& report) {
    QStringList lines{QStringLiteral("dbfix: ") + report.database};
    if (report.failure.isEmpty()) {
        lines.push_back(QStringLiteral("The damaged file is kept as ") + report.keptAs);
        for (const TableReport& table : report.tables) {
            // Tables that were empty and lost nothing are passed over, so that they do not bury
            // the ones that matter.
            if (table.saved > 0 || table.lostRecords())
                lines.push_back(tableLine(table));
        }
    }
    // After a failure this is the one line below the title, as the tables are skipped.
    lines.push_back(outcomeLine(report));
    return lines.join(u'\n') + u'\n';
}

} // namespace orv::dbfix
