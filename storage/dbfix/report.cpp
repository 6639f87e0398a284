// The repair's report for people: what each file kept and lost.

#include "storage/dbfix/repair.h"

#include <QStringList>

#include <limits>

namespace orv::dbfix {
namespace {

QString records(std::int64_t count);

// Positions as the report shows them: the damaged file's record positions count from 1.
QString lostText(const LostPositions& lost) {
    const bool fromStart = lost.after < 1;
    const bool toEnd = lost.upTo == std::numeric_limits<std::int64_t>::max();
    QString text;
    if (fromStart && toEnd)
        text = QStringLiteral("the records could not be read");
    else if (toEnd)
        text = QStringLiteral("the records after position %1 could not be read").arg(lost.after);
    else if (fromStart)
        text = QStringLiteral("the records up to position %1 could not be read").arg(lost.upTo);
    else if (lost.upTo == lost.after + 1)
        text = QStringLiteral("the record at position %1 could not be read").arg(lost.upTo);
    else
        text = QStringLiteral("the records at positions %1 to %2 could not be read").arg(lost.after + 1).arg(lost.upTo);
    if (lost.found > 0)
        text += QStringLiteral(" (%1 of them found on other pages)").arg(records(lost.found));
    return text;
}

QString records(std::int64_t count) {
    return count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count);
}

QString tableLine(const TableReport& table) {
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
            if (table.saved > 0 || table.lostRecords())
                lines.push_back(tableLine(table));
        }
    }
    lines.push_back(outcomeLine(report));
    return lines.join(u'\n') + u'\n';
}

} // namespace orv::dbfix
