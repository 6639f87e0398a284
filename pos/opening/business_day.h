#pragma once
// The working date every task shares. Only one task runs at a time, so it needs no lock.

namespace orv {

// The working date as the main menu shows it (a day number, 0 for none): taken from COM.FECHA by
// the main menu and set by the daily opening.
extern int workingDateDisplay;

} // namespace orv
