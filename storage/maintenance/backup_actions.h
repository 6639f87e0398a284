#pragma once
// The utility's backups: "&Respaldar" copies the database into its backups folder now,
// "Restau&rar" lists the backups there with their date and size and puts the chosen one in the
// database's place once confirmed.

#include "tasks/task.h"

namespace orv::maintenance {

// The window that lists the backups; also the name of its procedure.
inline constexpr const char* restoreWindowName = "RestaurarRespaldo";

enum RestoreControl : int {
    BackupListControl = 1,
    RestoreChosenButton = 2,
    RestoreCancelButton = 3,
};

Task<> backUpNow();
Task<> restoreChosenBackup();

} // namespace orv::maintenance
