#pragma once
// The daily sales report "Informe de Venta Diaria": every sale of the report date in operation
// order, with its time and amounts, then the number of sales and the sums of their subtotals,
// discounts and net amounts; through the progress window and the standard preview to the printer
// or the PDF folder. A day without sales prints its headings and a totals row of zeros. Only the
// day's range of `VTA:FECKEY` is read.

#include "report/layout.h"
#include "tasks/task.h"

#include <QString>

namespace orv::pos {

// The report date, one day number for the whole program: the day the report prints and the day
// the sales review shows and the day the closing counts. 0 until a window sets it.
int& reportDate();

// Prints the sales of reportDate(), as it is when the report starts.
Proc InformeVentaDiaria();

inline const QString informeVentaDiariaName = QStringLiteral("InformeVentaDiaria");

report::Layout dailySalesLayout();

} // namespace orv::pos
