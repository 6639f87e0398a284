#pragma once
// The pocket calculator a form opens to work out an amount. It runs in the caller's task, modal
// to the caller's window, and hands back the displayed value however it is closed ("Select",
// the close box or Escape).

#include "tasks/task.h"

#include <QString>

namespace orv {

// `caption` replaces the window's own caption "Calculator" unless it is empty; `initial` is the
// starting value (0 starts empty); `flatButtons` gives the buttons without an icon a blank one.
Task<double> Calculator(QString caption, double initial, bool flatButtons = false);

// Control numbers of the display and the memory value, beside the buttons' numbers
// (calculator_engine.h).
inline constexpr int CalcDisplay = 31;
inline constexpr int CalcMemoryValue = 32;
inline constexpr int CalcMemoryPrompt = 35;

} // namespace orv
