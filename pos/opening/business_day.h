#pragma once
// Values of the business day that every task shares. Only one task runs at a time, so they need
// no locks.

#include <QString>

namespace orv {

// The working date as the main menu shows it (a day number, 0 for none): taken from COM.FECHA by
// the main menu and set by the daily opening.
extern int workingDateDisplay;
// The company name printed at the head of reports: taken from COM.RAZON by the main menu.
extern QString companyNameForHeadings;

} // namespace orv
