#pragma once
// The SQL of one record file's table in the SQLite back end, built from its declaration.
//
// Table `label`: id INTEGER PRIMARY KEY AUTOINCREMENT (the record position; never reused, so a
// position or a change watch never meets another record under an old number), ver (the change
// watch: counts rewrites), chk (the row checksum; NULL for a row written by another program), one
// column per field, one BLOB column per key named as the key. Per key one index `label_KEY`
// (UNIQUE for unique keys, partial for optional ones). A trigger marks every row that another
// program rewrites (its ver moves and its chk becomes NULL), and an index on those rows lets the
// next open put their key values and checksum right. Table orv_files records each label's declared
// layout and keys.

#include "store/codec.h"
#include "store/layout.h"

#include <QString>

#include <string>
#include <vector>

namespace orv::store::backend {

std::string quoted(std::string_view name);

struct NamedSql {
    std::string name;
    std::string sql;
};

struct TableSchema {
    std::string label;
    std::string table; // quoted label
    std::vector<ColumnDecl> columns;
    std::vector<std::string> keyColumns;
    std::string createTable;
    std::vector<NamedSql> keyIndexes;
    NamedSql uncheckedIndex;
    NamedSql editTrigger;
    std::string selectList; // id, ver, chk and the field columns
};

TableSchema schemaOf(const FileDecl& file, const QString& label);

constexpr const char* createFilesTable =
    "CREATE TABLE IF NOT EXISTS orv_files (label TEXT PRIMARY KEY, layout TEXT NOT NULL, keys TEXT NOT NULL)";

} // namespace orv::store::backend
