#pragma once
// Schema work of the SQLite back end: checking a stored table against its declaration, creating
// it, rebuilding its keys and converting it to another layout. Each change runs in one
// transaction (a savepoint inside the task's frame): it happens whole or not at all.

#include "store/codec.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_schema.h"

#include <functional>

namespace orv::store::backend {

// 2 no such table, 47 another layout or other field columns, 46 other keys or a missing index or
// trigger.
StoreError verifySchema(Connection& connection, const TableSchema& schema, const FileDecl& file);

// Rows another program wrote (chk NULL) are handed to `rewrite` with their decoded record; a
// duplicate of a unique key among them gives 46 and leaves them as they were. A row holding a
// value its field cannot hold is left as it is (its reads give 36).
StoreError repairUncheckedRows(Connection& connection, const TableSchema& schema, const FileDecl& file,
                               const RowCodec& codec,
                               const std::function<StoreError(RecordId, const char*)>& rewrite);

// An empty table of the declared layout, replacing any stored one of that label.
StoreError createTable(Connection& connection, const TableSchema& schema, const FileDecl& file);

// Brings the stored table to the declared layout and keys: a table with other columns is copied
// column by column into a new one; then every key column, index and checksum is computed again.
// 2 when there is no table, 36 when a row is damaged, 40 when a unique key has duplicates, 46 when
// `progress` cancelled.
StoreError rebuildTable(Connection& connection, const TableSchema& schema, const FileDecl& file,
                        const BuildProgress& progress);

// As rebuildTable, creating the table when it is missing.
StoreError convertTable(Connection& connection, const TableSchema& schema, const FileDecl& file);

} // namespace orv::store::backend
