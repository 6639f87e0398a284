#pragma once
// The stock report "Informe de Existencias en Inventario": every product of `inventar` in
// `INV.LINKEY` order (line, then description), grouped by line with the total cost of each line,
// the grand total and the closing lines, through the marking preview and the print options.

#include "report/layout.h"
#include "tasks/task.h"

#include <QString>

namespace orv::inventory {

// The procedure the main menu's "&Existencias Inventario" starts on a task of its own.
Proc ExistenciasInventario();

inline const QString existenciasInventarioName = QStringLiteral("ExistenciasInventario");

// Names of the report-wide values the layout shows besides the `inventar` fields.
inline const QString companyValue = QStringLiteral("EMPRESA");
inline const QString lineTotalValue = QStringLiteral("TOTALLINEA");
inline const QString grandTotalValue = QStringLiteral("TOTALINVENTARIO");

// Horizontal positions in thousandths of an inch from the left margin.
report::Layout stockReportLayout();

} // namespace orv::inventory
