#pragma once
// The main menu `MenuPtoVta`: the working date and the company, and one button per task, each
// started on a task of its own without waiting for it. One menu at a time: starting it again
// brings the running one to the front (unless it is called with RequestSelect).

#include "tasks/task.h"

namespace orv {

Proc MenuPtoVta();

namespace app {

// Starts MenuPtoVta on a new task (the frame does so when it opens and from "&Punto de Venta").
void startMainMenu();

} // namespace app
} // namespace orv
