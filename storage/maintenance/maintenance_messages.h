#pragma once
// The messages of the file maintenance utility, each shown and awaited ("|" breaks the line).
//
//   W1  "Warning", Yes/No (Yes): the last run may have crashed opening a file; fix it? The same
//       question for a file the start-up found damaged names the damage instead of a crash.
//   W2  "Information", OK: the program closes while the repair tool works
//   X   "File Access Error", OK: an action that needs the file to itself could not have it; where
//       this program itself holds the file, the text says so in place of "ensure no other users"
//   F0  "Warning", exclamation, Yes/No (No): the file is a table of a multi-table data file
//   F1  "Error", OK: the example file cannot be created
//   F2  "Error", OK: not a data file of the store
//   F3  "Error", OK: creating the example file failed, with the error code
//
// Two more report what would otherwise go unnoticed: the repair tool could not be started, and an
// action (a rebuild, a pack) failed on a file. All but F0 show the program's own icon.

#include "tasks/task.h"

#include <QString>

namespace orv::maintenance {

QString crashWarningText(const QString& marker);
QString damagedFileWarningText(const QString& fileName, const QString& error);
QString closingNoticeText();
QString exclusiveAccessText(int errorCode);
QString heldByThisProgramText(int errorCode);
QString multiTableWarningText();
QString exampleFailureText(const QString& kitAnswer, int errorCode);

// W1: true on Yes.
Task<bool> askToFixAfterCrash(QString marker);
// W1 for a file found damaged (`error`: the error description): true on Yes.
Task<bool> askToFixDamagedFile(QString fileName, QString error);
// W2.
Task<> tellProgramCloses();
// X with the error code of the failed open, told whether a task of this program holds the file.
Task<> reportNoExclusiveAccess(int errorCode, bool heldByThisProgram);
// F0: true on Yes.
Task<bool> askToFixMultiTableFile();
// F1, F2 or F3 by the upgrade kit's answer ("1", "2" or "3"), F3 with the error code.
Task<> reportExampleFailure(QString kitAnswer, int errorCode);
// The repair tool `tool` could not be started, and why.
Task<> reportRepairToolNotStarted(QString tool, QString why);
// An action failed on the file `name`; `error` is the error description ("Text (code)").
Task<> reportActionFailed(QString name, QString error);

} // namespace orv::maintenance
