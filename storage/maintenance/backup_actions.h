#pragma once
// The utility's backups: "&Respaldar" copies the database into its backups folder now,
// "Restau&rar" lists the backups there with their date and size and, once one is chosen and
// confirmed, ends the program: the program's own windows keep files of the database open, so the
// backup is put in place at the next start, before any file is opened (and refused then while
// another station has the database open).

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
// True when a backup was chosen and the program is to end now.
Task<bool> chooseBackupToRestore();
// At start-up: puts the backup chosen before the last close in the database's place, and says how
// that went. Nothing when none was chosen.
Task<> restorePendingBackup();

} // namespace orv::maintenance
