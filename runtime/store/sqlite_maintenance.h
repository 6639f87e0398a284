#pragma once
// Schema work of the SQLite back end: checking a stored table against its declaration, creating
// it, rebuilding its keys and converting it to another layout. Each change runs in one
// transaction (a savepoint inside the task's frame): it happens whole or not at all.

#include "store/codec.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_schema.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace orv::store::backend {

// 2 no such table, 47 another layout or other field columns, 46 other keys or a missing index or
// trigger.
StoreError verifySchema(Connection& connection, const TableSchema& schema, const FileDecl& file);

// Rows waiting for their keys: written or rewritten by another program (chk NULL).
bool hasWaitingRows(Connection& connection, const TableSchema& schema, StoreError& error);
// The SQL that selects one waiting row, if any.
std::string waitingRowSql(const TableSchema& schema);
// The unique key values of waiting rows that no index holds (rows with an unfit value): a write
// of the same value would duplicate them.
struct HeldValues {
    struct Value {
        std::size_t key;
        RecordId id;
        std::string value;
    };
    std::vector<Value> values;
    bool holds(std::size_t key, const std::string& value, RecordId except) const;
};

// Computes the key values (and checksums) of the waiting rows from their columns, in one change,
// so that the key indexes guard every later write. A row whose unique key's value another record
// holds already is kept and left out of that key; a row holding a value its field cannot hold
// stays as written (its reads give 36), left out of every key (a list would stop at it), and its
// unique values are handed to `then` as held. Each is added to `findings`; both keep waiting.
// Field columns are never rewritten. `then` (a write) runs inside the same change after them: no
// other writer comes between; its failure undoes the whole change, except a 40 (nothing of the
// write's own was written; the keys computed stay).
StoreError keyWaitingRows(Connection& connection, const TableSchema& schema, const FileDecl& file,
                          const RowCodec& codec, QStringList& findings,
                          const std::function<StoreError(const HeldValues&)>& then = {});

// An empty table of the declared layout, replacing any stored one of that label.
StoreError createTable(Connection& connection, const TableSchema& schema, const FileDecl& file);

// An empty table of the declared layout unless one of that label is stored, in one transaction:
// stations creating it at once make one table between them.
StoreError createMissingTable(Connection& connection, const TableSchema& schema, const FileDecl& file);

// Brings the stored table to the declared layout and keys: a table with other columns is copied
// column by column into a new one; then every key column, index and checksum is computed again.
// Records sharing a unique key's value are all kept, the first in record order in that key, the
// others left out of it; a row with an unfit value keeps it and stays unchecked; each is added to
// `findings`. 2 when there is no table, 36 when a row is damaged, 46 when `progress` cancelled.
StoreError rebuildTable(Connection& connection, const TableSchema& schema, const FileDecl& file,
                        const BuildProgress& progress, QStringList& findings);

// As rebuildTable, creating the table when it is missing.
StoreError convertTable(Connection& connection, const TableSchema& schema, const FileDecl& file);

} // namespace orv::store::backend
