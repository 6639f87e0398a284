#pragma once
// Salvaging one record file's table: the rows read from the damaged file's pages (page_walk.h)
// decoded through the store's codec into an empty table of the declared layout.
//
// A row whose values do not match their stored checksum is damaged and is left out, and so is a
// row that would repeat a unique key of one saved before it. The saved records keep their
// positions and versions; their key values are left for the store to build.

#include "storage/dbfix/page_walk.h"
#include "store/layout.h"
#include "store/sqlite_connection.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orv::dbfix {

struct TableReport {
    QString label;
    bool inSource = true;        // the damaged database has the table, or had it before the damage
    std::int64_t saved = 0;      // records copied
    std::int64_t damaged = 0;    // read, but their values do not match their checksum
    std::int64_t duplicates = 0; // would repeat a unique key of a record saved before them
    std::vector<LostPositions> lost;
    QString failure; // why the table could not be written at all; empty otherwise

    bool lostRecords() const { return damaged > 0 || duplicates > 0 || !lost.empty() || !failure.isEmpty(); }
};

// The recovered rows as plain tables of a scratch database (`recovered`, usually in memory): each
// table by its name with its stored columns and no constraints, the row's position as its rowid;
// the engine's counters of positions as the table "dbfix_sequence".
store::StoreError loadRecovered(store::backend::Connection& recovered, const Recovery& recovery);

// Copies the rows of the table `table` (declared by `file`) from `recovered` into the same table of
// `target`, which holds it empty, inside one transaction of `target`.
TableReport salvageTable(store::backend::Connection& recovered, store::backend::Connection& target,
                         const store::FileDecl& file, const RecoveredTable& table);

} // namespace orv::dbfix
