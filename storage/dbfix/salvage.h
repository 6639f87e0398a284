#pragma once
// Salvaging one record file's table, record by record, from a damaged database into an empty table
// of the declared layout.
//
// The records are read in position order straight from the table (no index is used: a damaged
// index costs nothing). Where the engine reports damage, reading goes on at the first position from
// which it can read again, found by probing positions further and further ahead and then
// closing in on the edge: a damaged page loses its own records and no others. A record that reads
// but whose values do not match their stored checksum is damaged too and is left out, and so is a
// record that would repeat a unique key of one saved before it. The saved records keep their
// positions and versions; their key values are left for the store to build.

#include "store/layout.h"
#include "store/store.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <sqlite3.h>
#include <vector>

namespace orv::dbfix {

inline constexpr store::RecordId noPosition = std::numeric_limits<store::RecordId>::min();
inline constexpr store::RecordId lastPosition = std::numeric_limits<store::RecordId>::max();

// The records at positions `from` to `upTo` (both included) could not be read; `from` noPosition:
// from the first record, `upTo` lastPosition: to the end.
struct UnreadableRange {
    store::RecordId from;
    store::RecordId upTo;
};

struct TableReport {
    QString label;
    bool inSource = true;        // the damaged database has the table
    std::int64_t saved = 0;      // records copied
    std::int64_t damaged = 0;    // read, but their values do not match their checksum
    std::int64_t duplicates = 0; // would repeat a unique key of a record saved before them
    std::vector<UnreadableRange> unreadable;
    QString failure;      // why the table could not be read or written at all; empty otherwise
    bool refused = false; // the engine refused to read (busy, out of memory): not the file's fault

    bool lostRecords() const {
        return damaged > 0 || duplicates > 0 || !unreadable.empty() || !failure.isEmpty();
    }
};

// Copies the readable records of the table `label` (declared by `file`) from `source` into the same
// table of `target`, which holds it empty, inside one transaction of `target`.
TableReport salvageTable(sqlite3* source, sqlite3* target, const store::FileDecl& file, const QString& label);

} // namespace orv::dbfix
