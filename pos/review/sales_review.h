#pragma once
// The sales review `verVentas` "Visualizar Ventas por Caja Registradora": on one tab the sales of
// a chosen day with the sums of their subtotals, discounts and net amounts (a double click shows
// a sale); on another the daily cash records of a chosen month with the sums of their operations,
// sales, discounts and cash, and the credit total. Nothing is written. The chosen day is the
// program's report date (daily_sales_report.h) from the moment it is chosen.

#include "tasks/task.h"

#include <QString>

namespace orv::pos {

Proc verVentas();

inline const QString verVentasName = QStringLiteral("verVentas");

namespace verventas {
inline constexpr int Sheet = 1, DayTab = 2, Day = 3, DayList = 4, DaySubTotal = 5, DayDiscount = 6,
                     DayNet = 7, MonthTab = 8, Month = 9, MonthList = 10, MonthOperations = 11,
                     MonthSales = 12, MonthDiscount = 13, MonthCash = 14, MonthCredit = 15, CloseButton = 16;
}

} // namespace orv::pos
