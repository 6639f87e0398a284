#pragma once
// The receiving report `imprirecep` "Recepción de Mercancía por Factura": the lines of one posted
// supplier invoice as a delivery note, with their totals, the receiver's name and a line for the
// checker, through the marking preview and the print options. Only that invoice's lines are read
// (a range of `FFD:NUMKEY`).

#include "report/layout.h"
#include "tasks/task.h"

#include <QString>

namespace orv::inventory {

// The invoice the report prints, for the whole run of the program (the posting sets it).
QString& reportInvoiceNumber();

// Prints the invoice named by reportInvoiceNumber(); "No Records" when it has no lines.
Proc imprirecep();

inline const QString imprirecepName = QStringLiteral("imprirecep");

report::Layout receivingReportLayout();

} // namespace orv::inventory
