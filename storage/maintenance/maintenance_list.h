#pragma once
// The maintenance list: one row per file the procedures use, in label order, with its mark and
// what the last action on it found. It lives only while the utility's window is open.

#include "store/layout.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace orv::maintenance {

struct MaintenanceRow {
    QString mark;         // "1" when the row is marked, blank otherwise
    int markIcon = 0;     // 1 when marked (the row shows a tick), recomputed from the mark
    QString file;         // the file's label
    QString records;      // number of records, "?" until known
    QString physicalName; // the file's name on disk, or "Error : " and the error code
    QString label;        // the label again: how an action finds the file
};

using MaintenanceList = std::vector<MaintenanceRow>;

// The 17 files, nothing marked, records "?", physical names blank.
MaintenanceList maintenanceRows();

bool isMarked(const MaintenanceRow& row);
void toggleMark(MaintenanceRow& row);
void setAllMarks(MaintenanceList& rows, bool marked);
void recomputeMarkIcons(MaintenanceList& rows);

// The rows an action works on: the marked ones in list order or, with none marked, the
// highlighted one (1-based; 0 for none).
std::vector<std::size_t> rowsToProcess(const MaintenanceList& rows, int highlighted);

// The file of a row: its label looked up among the 17; nullptr when it is not one of them.
const store::FileDecl* fileOfRow(const MaintenanceRow& row);

// The list's page: per row the tick (when marked), the file, the records and the physical name.
std::vector<QStringList> shownRows(const MaintenanceList& rows);

// The list format of the list control: the mark, "Archivo", "Registros", "Nombre Físico Archivi".
QString maintenanceListFormat();

} // namespace orv::maintenance
