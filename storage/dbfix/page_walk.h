#pragma once
// Reading the rows of a damaged database straight from its pages, below the engine: what SQLite's
// own recovery does, page by page.
//
// The file is read as pages of the size its header names (a damaged size is found again from the
// pages themselves; nothing else of the header is needed, so a file whose header alone is damaged
// reads whole). The schema is read from the tree of page 1. Each table's tree is walked from its
// root page; where a page cannot be read (past the end of a cut file, not a tree page, a loop),
// the positions that page held are lost to the walk, and the leaf pages that no tree and no free
// list reaches are searched for them: a row found there is taken for a table when its number of
// values is the table's and its position lies where that table lost positions and holds no other
// row. A row whose values do not match the table's checksum is left out later (salvage.h), so a
// row taken for the wrong table, or an old copy of a row on a page freed without a trace, costs
// nothing.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv::dbfix {

// A stored value as the record format holds it.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

struct Row {
    std::int64_t position = 0;
    std::vector<Value> values; // one per column of the stored table, in its order
};

// Positions after `after` up to `upTo` (included) whose page could not be read; `found` counts the
// rows of those positions found on other pages.
struct LostPositions {
    std::int64_t after;
    std::int64_t upTo;
    std::int64_t found = 0;
};

struct Column {
    QString name;
    QString type; // as declared: it gives the column its affinity
};

struct RecoveredTable {
    QString name;
    std::vector<Column> columns;
    bool inSchema = false; // the damaged file's schema names it (else its columns are the example's)
    std::map<std::int64_t, Row> rows;
    std::vector<LostPositions> lost;
};

struct WantedTable {
    QString name;
    QString createSql; // the example file's statement that creates it
};

struct Recovery {
    bool readable = false;   // the file has pages of a database at all
    bool schemaRead = false; // the schema's tree was read whole
    int pageSize = 0;
    std::vector<RecoveredTable> tables;
    std::int64_t orphanRows = 0; // rows on unreached pages, taken for a table
};

// The tables `wanted` read from the file `path`, with the columns the damaged file's schema gives
// them (the example's where the schema does not name a table). A table the schema, read whole,
// does not name has lost nothing.
Recovery recoverTables(const QString& path, const std::vector<WantedTable>& wanted);

} // namespace orv::dbfix
