#pragma once
// The page footer every report of the program prints: the day and time the report was made at
// the left, "Página N de M" at the right, in the bottom margin of the page, so that the bands
// above keep their places.

#include "report/layout.h"
#include "report/report.h"

#include <QString>

namespace orv::reports {

// Names of the day number and clock value of the run, as the footer's fields show them.
inline const QString reportDayValue = QStringLiteral("FECHAINFORME");
inline const QString reportClockValue = QStringLiteral("HORAINFORME");

// `layout` with the footer in its bottom margin (its own footer, if any, is replaced).
report::Layout withReportFooter(report::Layout layout);

// The values of the footer's names for a report made now; other names are asked of `fallback`.
report::ValueMap madeNow(const report::ValueProvider* fallback);

} // namespace orv::reports
