#pragma once
// The start-up sequence, from the launch to the frame: help file, data directory, file names,
// registration with the upgrade kit, the recovery after a run that stopped inside an open, and the
// first opening of the central files.

#include "app/menu_procedures.h"
#include "tasks/task.h"

#include <QString>

namespace orv::app {

// The application's help file ("orvanel.hlp"); ".HLP" is added to a name without an extension.
void setApplicationHelpFile(const QString& name);
QString applicationHelpFile();

// Opens `lineas`, `venta` and `transa` with the open-or-create routine (probe) and closes them
// again: creates any that is missing, mends a damaged or outdated one.
Task<> probeCentralFiles();

// The steps of the start-up that need no window, also the catalogue command's: the declared files
// named after the data folder, the program's own data folder made when it is missing, the files
// registered with the upgrade kit.
void prepareDataFolder();

// Steps 1 to 7; the frame (Main) follows. A crash marker left by the last run hands over to
// `maintenance` (the file maintenance utility) before any file is opened; a central file found
// damaged before step 7 is offered to the repair tool as after a crash. False when a repair was
// started and the program is to end, or when `compania` or `default` could not be created.
Task<bool> startUp(ProcedureEntry maintenance = fileMaintenanceProcedure());

} // namespace orv::app
