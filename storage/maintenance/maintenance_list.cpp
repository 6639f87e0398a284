/*
 * Keeps the rows of the maintenance list and turns them into what the list control shows. The mark
 * text is the state that counts; the icon is derived from it and does not follow by itself. After
 * toggleMark or setAllMarks, recomputeMarkIcons has to run before shownRows, which looks at the
 * icon.
 */
#include "storage/maintenance/maintenance_list.h"

#include "data/files.h"

#include <algorithm>

namespace orv::maintenance {
namespace {

const QString markedValue = QStringLiteral("1");
// The tick of a marked row: the list shows texts, so the tick is the character.
const QString tick = QStringLiteral("\u2714");

} // namespace

MaintenanceList maintenanceRows() {
    MaintenanceList rows;
    for (const store::FileDecl* file : data::usedFiles()) {
        const QString label = QString::fromUtf8(file->label);
        // Both columns start as the same text, but fileOfRow looks at the label alone.
        rows.push_back({.file = label, .records = QStringLiteral("?"), .label = label});
    }
    return rows;
}

bool isMarked(const MaintenanceRow& row) {
    return row.mark == markedValue;
}

void toggleMark(MaintenanceRow& row) {
    row.mark = isMarked(row) ? QString() : markedValue;
}

void setAllMarks(MaintenanceList& rows, bool marked) {
    for (MaintenanceRow& row : rows)
        row.mark = marked ? markedValue : QString();
}

void recomputeMarkIcons(MaintenanceList& rows) {
    for (MaintenanceRow& row : rows)
        row.markIcon = isMarked(row) ? 1 : 0;
}

std::vector<std::size_t> rowsToProcess(const MaintenanceList& rows, int highlighted) {
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (isMarked(rows[i]))
            chosen.push_back(i);
    }
    // The highlight counts just when nothing is marked: highlight 3 then gives index 2. With rows
    // 0 and 4 marked the result is 0 and 4, wherever the highlight is. An empty result means there
    // is nothing to do.
    if (chosen.empty() && highlighted >= 1 && highlighted <= static_cast<int>(rows.size()))
        chosen.push_back(static_cast<std::size_t>(highlighted - 1));
    return chosen;
}

const store::FileDecl* fileOfRow(const MaintenanceRow& row) {
    // Held in a local so that both iterators come from the same object and stay valid until the
    // result is read.
    const auto used = data::usedFiles();
    const auto found = std::find_if(used.begin(), used.end(), [&](const store::FileDecl* file) {
        return row.label.compare(QLatin1StringView(file->label), Qt::CaseInsensitive) == 0;
    });
    return found == used.end() ? nullptr : *found;
}

std::vector<QStringList> shownRows(const MaintenanceList& rows) {
    std::vector<QStringList> shown;
    for (const MaintenanceRow& row : rows)
        shown.push_back({row.markIcon == 1 ? tick : QString(), row.file, row.records, row.physicalName});
    return shown;
}

// The four columns must stay in the order in which shownRows fills them.
QString maintenanceListFormat() {
    return QStringLiteral("14C|~~@s2@56L(2)|M~Archivo~@s40@48R(4)|M~Registros~@s10@"
                          "400L(4)|M~Nombre Físico Archivi~@s144@");
}

} // namespace orv::maintenance
