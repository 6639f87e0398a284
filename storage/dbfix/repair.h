#pragma once
// The repair of one database. It is refused, changing nothing, for a file not named as the
// program's data file ("orvanel.db") or whose schema shows another program's database, unless the
// request confirms the file's name.
//
// 1. Wait until no program and no station has any of its files open, and keep it so (the store's
//    share locks of every file, deny-all) until the repair is over.
// 2. Copy the damaged file (and a journal left beside it) to "<database>.damaged-<date>-<time>".
//    A database the engine finds whole is left as it is, and its copy goes again.
// 3. Read every table of the example from the damaged file's pages (page_walk.h), copy the example
//    file to a scratch file beside the database and salvage the rows into it, record by record
//    (salvage.h). When not one record could be read and some were lost, the repair stops: an
//    empty database never takes the place of a damaged one.
// 4. Build every key of every file in the scratch file through the store, from the fields.
// 5. Put the scratch file in the database's place (an atomic rename; the damaged file's journal,
//    kept with its copy, is removed so that it can never be played into the repaired one).
//
// Until step 5 the database is untouched but for the engine rolling back a journal left by an
// interrupted write when it is first read (the copy of step 2 is taken before); a failure before
// step 5 removes the copies and changes nothing.

#include "storage/dbfix/command_line.h"
#include "storage/dbfix/salvage.h"

#include <QString>

#include <functional>
#include <vector>

namespace orv::dbfix {

enum ExitCode : int {
    Repaired = 0,           // every record was saved
    RepairedWithLosses = 1, // repaired, but records could not be saved (the report says which)
    BadCommandLine = 2,
    NotRepaired = 3,  // nothing was changed (the report says why)
    InUse = 4,        // a program or station kept a file of the database open: nothing changed
    NotDamaged = 5,   // the engine finds the database whole: nothing changed
    Cancelled = 6,    // the user cancelled the wait for the database: nothing changed
    NotConfirmed = 7, // not named as the data file, or another program's database: nothing changed
};

struct RepairReport {
    QString database;
    QString example;
    QString keptAs; // the damaged file's copy; empty when nothing was changed
    std::vector<TableReport> tables;
    QString failure; // why nothing was changed
    ExitCode exitCode = NotRepaired;
};

// `say` is told of the progress (the wait for other holders) as it happens; the wait ends when
// `cancelled` answers true.
RepairReport repair(const RepairRequest& request, const std::function<void(const QString& line)>& say,
                    const std::function<bool()>& cancelled = {});

// What the repair saved and could not save, or why it did not happen, for people to read.
QString reportText(const RepairReport& report);

// The summary file beside the database: "<database>.dbfix.txt", rewritten by every run.
QString summaryFilePath(const QString& database);

} // namespace orv::dbfix
