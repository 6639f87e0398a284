#pragma once
// The sale receipt ("ticket"): the company heading, the sale's number, date and time, its lines
// (one row for a single unit, two rows otherwise) and its totals, on a page about 4 inches wide,
// through the standard preview to the printer or the PDF folder. Called while the sale is still
// in the `venta` and `compania` record buffers, before it is posted.

#include "report/layout.h"
#include "tasks/task.h"

#include <QString>

namespace orv::pos {

Proc ComprobanteVenta();

inline const QString comprobanteVentaName = QStringLiteral("ComprobanteVenta");

// The layout, for tests: details[0] is the one-row line, details[1] the two-row line.
report::Layout receiptLayout();

// The text printed on the second heading row: two control characters (code 7) and blanks, 20 in
// all. A page printer has no use for them; they are printed as blanks.
QString receiptControlText();
QString printable(QString text);

} // namespace orv::pos
