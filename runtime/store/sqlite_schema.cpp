/*
 * Turns a file declaration and a label into the SQL for its table, key indexes, unchecked-row
 * index and edit trigger, plus the column list that reads select. schemaOf fills the names and
 * columns first, because the helpers that build the statements read them from the half-filled
 * schema. Nothing is executed here; the caller gets text.
 */
#include "store/sqlite_schema.h"

namespace orv::store::backend {
namespace {

std::string fieldColumns(const std::vector<ColumnDecl>& columns) {
    std::string list;
    for (const ColumnDecl& column : columns)
        list += ", " + quoted(column.name);
    return list;
}

std::string createTableSql(const TableSchema& schema) {
    std::string sql =
        "CREATE TABLE " + schema.table + " (id INTEGER PRIMARY KEY AUTOINCREMENT, ver INTEGER, chk INTEGER";
    for (const ColumnDecl& column : schema.columns)
        sql += ", " + quoted(column.name) + " " + column.sqlType;
    for (const std::string& key : schema.keyColumns)
        sql += ", " + quoted(key) + " BLOB";
    return sql + ")";
}

NamedSql keyIndexSql(const TableSchema& schema, const KeyDecl& key, const std::string& column) {
    const std::string name = schema.label + "_" + key.name;
    std::string sql = std::string("CREATE ") + (key.unique ? "UNIQUE " : "") + "INDEX " + quoted(name) +
                      " ON " + schema.table + " (" + quoted(column) + ")";
    // Records without a value for an optional key have NULL in its column and stay out of the
    // index.
    if (key.optional)
        sql += " WHERE " + quoted(column) + " IS NOT NULL";
    return {name, sql};
}

} // namespace

std::string quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out.push_back(c);
        // Doubling an inner quote keeps it part of the name: a"b becomes "a""b".
        if (c == '"')
            out.push_back('"');
    }
    return out + "\"";
}

TableSchema schemaOf(const FileDecl& file, const QString& label) {
    TableSchema schema;
    schema.label = label.toStdString();
    schema.table = quoted(schema.label);
    schema.columns = RowCodec(file).columns();
    schema.keyColumns = keyColumnNames(file);
    schema.createTable = createTableSql(schema);
    for (std::size_t i = 0; i < file.keys.size(); ++i)
        schema.keyIndexes.push_back(keyIndexSql(schema, file.keys[i], schema.keyColumns[i]));
    const std::string unchecked = schema.label + "_unchecked";
    schema.uncheckedIndex = {unchecked, "CREATE INDEX " + quoted(unchecked) + " ON " + schema.table +
                                            " (id) WHERE chk IS NULL"};
    const std::string trigger = schema.label + "_edited";
    // Fires on an update that leaves ver as it was; IS also matches two NULLs. It clears chk, so
    // the row waits for its keys again, and raises ver: 4 becomes 5, NULL becomes 1. Its own
    // update changes ver and so cannot fire it again.
    schema.editTrigger = {trigger,
                          "CREATE TRIGGER " + quoted(trigger) + " AFTER UPDATE ON " + schema.table +
                              " WHEN NEW.ver IS OLD.ver BEGIN UPDATE " + schema.table +
                              " SET ver = coalesce(OLD.ver, 0) + 1, chk = NULL WHERE id = NEW.id; END"};
    // The three leading columns must match firstFieldResult, where decoding starts.
    schema.selectList = "id, ver, chk" + fieldColumns(schema.columns);
    return schema;
}

} // namespace orv::store::backend
