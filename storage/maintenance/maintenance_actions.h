#pragma once
// The five actions of the file maintenance utility on the files of its list.
//
// Build, Pack and Release need the file to themselves: an exclusive open through the upgrade kit
// (read/write, deny all), which fails while another program, another station or another task of
// this program has the file open. A file that is not there (2) is skipped silently; any other
// error shows message X and skips the file. After the action the file's record count goes into its
// row and the file is closed.
//
//   Build    rebuilds every key of the file from its records ("FULLBUILD=on")
//   Pack     gives the space of deleted records back
//   Release  reads every record and releases those the driver reports held
//   Fix      hands the file's database to the repair tool (F0 first: every record file is a table
//            of the one database), with an example file of the declared structure beside it
//   Info     the record count and the file's name on disk, through a shared read-only open

#include "storage/maintenance/maintenance_list.h"
#include "storage/maintenance/progress_window.h"
#include "store/layout.h"
#include "tasks/task.h"

#include <QString>

#include <set>
#include <vector>

namespace orv::maintenance {

enum class Action { Build, Pack, Release, Fix, Info };

// The action's text in the progress window.
QString actionText(Action action);

// Fix works on the whole database: the databases handed to the repair tool in one run of the
// action, so that each is handed over once however many of its files are marked.
using RepairedDatabases = std::set<QString>;

// Fix on its own: F0 for a table of a multi-table file (No stops), the example file (F1 to F3 when
// it cannot be made), then the repair tool on the database, unless it is in `repaired` already.
// Answers whether the tool was started.
Task<bool> fixFile(const store::FileDecl& file, RepairedDatabases& repaired);

// Runs `action` on the rows `targets` of `rows`, in that order, with the progress window open, and
// leaves what it found in the rows.
Task<> runAction(Action action, MaintenanceList& rows, std::vector<std::size_t> targets);

} // namespace orv::maintenance
