#pragma once
// The file maintenance utility, `ArreglarArchivos`: rebuilds keys, packs files, releases held
// records, shows file information and hands a damaged database to the repair tool "dbfix".
//
// It is started from the main menu on a task of its own, and called by the start-up before the
// first open of the central files. Either way it first reads the crash marker:
//
// - Blank: the window "Arreglar Archivos Orvanel Punto de Venta" with the list of the 17 files
//   until "&Finalizar" or its close box.
// - Set (the last run stopped inside an open): message W1. On "No" it returns at once without
//   showing its window; the caller goes on. On "Yes" message W2, the Fix action on the file the
//   marker names (none when it names none of the 17), the marker cleared, and the program ends:
//   programMustEnd() becomes true and every task is asked to close down. A start-up that called
//   it tests programMustEnd() and ends the run instead of going on (opening files, the frame).
//
// Marking in the list: the space bar, a click on the mark's column or a double click marks or
// unmarks the row (the list's tip says so); "Selecciona &Todos" and "&Ninguno" mark and unmark all. An action
// works on the marked rows in list order, or on the highlighted row when none is marked.

#include "store/layout.h"
#include "tasks/task.h"

#include <QString>

namespace orv {

Proc ArreglarArchivos();

namespace maintenance {

// The procedure's name: the task's and the window's.
inline constexpr const char* procedureName = "ArreglarArchivos";

// Control numbers of the utility's window.
enum MaintenanceControl : int {
    FileListControl = 1,
    MarkAllButton = 2,
    UnmarkAllButton = 3,
    BuildButton = 4,
    PackButton = 5,
    ReleaseButton = 6,
    FixButton = 7,
    InfoButton = 8,
    CloseButton = 9,
    BackupButton = 10,
    RestoreButton = 11,
};

// True once the crash warning W1 was answered "Yes" (and the Fix action run, the marker cleared):
// the program is to end now. False before, and after W1 "No".
bool programMustEnd();

// A file the start-up cannot open because it is damaged (`error`: the error description): the
// repair offered as after a crash, with the damage named in the question. On "Yes" W2, the Fix
// action on the file and the program ends as after W1; true then (programMustEnd() too). On "No"
// false: the caller goes on as it would have.
Task<bool> offerFixOfDamagedFile(const store::FileDecl& file, QString error);

} // namespace maintenance
} // namespace orv
