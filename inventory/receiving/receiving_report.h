#pragma once
// The receiver window `recibido` and the receiving report `imprirecep` "Recepción de Mercancía por Factura": the lines of one posted
// supplier invoice as a delivery note, with their totals, the receiver's name and a line for the
// checker, through the marking preview and the print options. Only that invoice's lines are read
// (a range of `FFD:NUMKEY`).

#include "report/layout.h"
#include "tasks/task.h"

#include <QString>

namespace orv::inventory {

// The invoice the report prints, for the whole run of the program (the posting sets it).
QString& reportInvoiceNumber();
// Who received the goods of the last posting of the run (20 characters; blank at first).
QString& receiverName();

// The window "Recepción de Factura" that asks receiverName(), starting with the last one; there is
// no cancel: what the entry holds when the window closes (by " OK" or its close box) is taken.
Proc recibido();

// Prints the invoice named by reportInvoiceNumber(); "No Records" when it has no lines.
Proc imprirecep();

inline const QString imprirecepName = QStringLiteral("imprirecep");
inline const QString recibidoName = QStringLiteral("recibido");

namespace recibidoControls {
inline constexpr int Prompt = 1, Name = 2, OkButton = 3;
}

report::Layout receivingReportLayout();

} // namespace orv::inventory
