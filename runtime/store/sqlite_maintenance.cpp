#include "store/sqlite_maintenance.h"

#include "store/sqlite_query.h"
#include "store/sqlite_rows.h"

#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace orv::store::backend {
namespace {

constexpr int rowsPerBatch = 512;

bool failed(const StoreError& error) {
    return error.code != ErrorCode::None;
}

std::string upperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// One transaction, or a savepoint inside the task's frame or stream; rolled back unless committed.
class Change {
public:
    explicit Change(Connection& connection) : connection_(connection) {}
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    ~Change() {
        if (open_)
            connection_.exec(nested_ ? "ROLLBACK TO orv_change; RELEASE orv_change" : "ROLLBACK");
    }
    StoreError begin() {
        nested_ = !sqlite3_get_autocommit(connection_.handle());
        const StoreError error = connection_.exec(nested_ ? "SAVEPOINT orv_change" : "BEGIN IMMEDIATE");
        open_ = !failed(error);
        return error;
    }
    StoreError commit() {
        const StoreError error = connection_.exec(nested_ ? "RELEASE orv_change" : "COMMIT");
        open_ = failed(error) && !sqlite3_get_autocommit(connection_.handle());
        return error;
    }

private:
    Connection& connection_;
    bool nested_ = false;
    bool open_ = false;
};

struct StoredObjects {
    bool table = false;
    std::map<std::string, std::string> sqlOf; // indexes and triggers by name
};

StoreError readObjects(Connection& connection, const TableSchema& schema, StoredObjects& out) {
    Query query(connection, "SELECT type, name, sql FROM sqlite_schema WHERE tbl_name = ?1");
    query.bind(1, schema.label);
    while (query.next()) {
        if (query.text(0) == "table")
            out.table = true;
        else
            out.sqlOf[query.text(1)] = query.text(2);
    }
    return query.error();
}

struct StoredLayout {
    std::string layout;
    std::string keys;
};

StoreError readLayout(Connection& connection, const TableSchema& schema, std::optional<StoredLayout>& out) {
    Query query(connection, "SELECT layout, keys FROM orv_files WHERE label = ?1");
    query.bind(1, schema.label);
    if (query.next())
        out = StoredLayout{query.text(0), query.text(1)};
    const StoreError error = query.error();
    return error.code == ErrorCode::FileNotFound ? StoreError{} : error; // no orv_files: nothing recorded
}

using Columns = std::vector<std::pair<std::string, std::string>>; // upper-case name, type

StoreError readColumns(Connection& connection, const TableSchema& schema, Columns& out) {
    Query query(connection, "SELECT name, type FROM pragma_table_info(?1)");
    query.bind(1, schema.label);
    while (query.next())
        out.emplace_back(upperAscii(query.text(0)), upperAscii(query.text(1)));
    return query.error();
}

Columns declaredFieldColumns(const TableSchema& schema) {
    Columns columns = {{"ID", "INTEGER"}, {"VER", "INTEGER"}, {"CHK", "INTEGER"}};
    for (const ColumnDecl& column : schema.columns)
        columns.emplace_back(upperAscii(column.name), column.sqlType);
    return columns;
}

Columns declaredKeyColumns(const TableSchema& schema) {
    Columns columns;
    for (const std::string& key : schema.keyColumns)
        columns.emplace_back(upperAscii(key), "BLOB");
    return columns;
}

bool fieldColumnsMatch(const Columns& stored, const TableSchema& schema) {
    const Columns declared = declaredFieldColumns(schema);
    return stored.size() >= declared.size() && std::equal(declared.begin(), declared.end(), stored.begin());
}

bool keyColumnsMatch(const Columns& stored, const TableSchema& schema) {
    const Columns declared = declaredKeyColumns(schema);
    const std::size_t fields = declaredFieldColumns(schema).size();
    return stored.size() == fields + declared.size() &&
           std::equal(declared.begin(), declared.end(), stored.begin() + static_cast<std::ptrdiff_t>(fields));
}

bool holds(const StoredObjects& objects, const NamedSql& expected) {
    const auto found = objects.sqlOf.find(expected.name);
    return found != objects.sqlOf.end() && found->second == expected.sql;
}

bool objectsMatch(const StoredObjects& objects, const TableSchema& schema) {
    return holds(objects, schema.uncheckedIndex) && holds(objects, schema.editTrigger) &&
           std::all_of(schema.keyIndexes.begin(), schema.keyIndexes.end(),
                       [&](const NamedSql& index) { return holds(objects, index); });
}

StoreError createObjects(Connection& connection, const TableSchema& schema, const FileDecl& file) {
    std::vector<std::string> statements = {createFilesTable, schema.uncheckedIndex.sql,
                                           schema.editTrigger.sql};
    for (const NamedSql& index : schema.keyIndexes)
        statements.push_back(index.sql);
    for (const std::string& sql : statements) {
        if (StoreError error = connection.exec(sql); failed(error))
            return error;
    }
    Query files(connection, "INSERT OR REPLACE INTO orv_files (label, layout, keys) VALUES (?1, ?2, ?3)");
    files.bind(1, schema.label).bind(2, layoutText(file)).bind(3, keysText(file));
    return files.run();
}

bool damaged(const StoreError& error) {
    return error.code == ErrorCode::InvalidDataFile || error.code == ErrorCode::KeyFileMustBeRebuilt;
}

// The index's entry leaves the schema; its pages stay unused until the database is compacted.
StoreError forgetIndex(Connection& connection, const std::string& name) {
    StoreError error = connection.exec("PRAGMA writable_schema=ON");
    if (!failed(error)) {
        Query forget(connection, "DELETE FROM sqlite_schema WHERE type = 'index' AND name = ?1");
        error = forget.bind(1, name).run();
    }
    // RESET also makes the connection read the schema again.
    const StoreError reset = connection.exec("PRAGMA writable_schema=RESET");
    return failed(error) ? error : reset;
}

// Drops the table's indexes and triggers; with `forget` its indexes leave the schema instead.
StoreError dropObjects(Connection& connection, const StoredObjects& objects, bool forget) {
    for (const auto& [name, sql] : objects.sqlOf) {
        if (sql.empty())
            continue; // the engine's own index of a constraint
        const bool trigger = sql.rfind("CREATE TRIGGER", 0) == 0;
        const StoreError error =
            !trigger && forget
                ? forgetIndex(connection, name)
                : connection.exec(std::string(trigger ? "DROP TRIGGER " : "DROP INDEX ") + quoted(name));
        if (failed(error))
            return error;
    }
    return {};
}

StoreError columnSelect(const Columns& stored, const TableSchema& schema, std::string& into,
                        std::string& from) {
    const auto has = [&](const std::string& name) {
        return std::any_of(stored.begin(), stored.end(),
                           [&](const auto& column) { return column.first == name; });
    };
    into = "id, ver";
    from = std::string("rowid, ") + (has("VER") ? "ver" : "1");
    for (const ColumnDecl& column : schema.columns) {
        if (!has(upperAscii(column.name)))
            continue;
        into += ", " + quoted(column.name);
        from += ", " + quoted(column.name);
    }
    return {};
}

StoreError lastPosition(Connection& connection, const TableSchema& schema, std::int64_t& out) {
    Query query(connection, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
    query.bind(1, schema.label);
    out = query.next() ? query.integer(0) : 0;
    const StoreError error = query.error();
    return error.code == ErrorCode::FileNotFound ? StoreError{} : error;
}

// Copies the stored rows, field by field by column name, into a new table of the declared layout
// that then takes the stored table's place. Positions and versions are kept.
StoreError copyIntoDeclared(Connection& connection, const TableSchema& schema, const FileDecl& file,
                            const Columns& stored) {
    const TableSchema fresh = schemaOf(file, QString::fromStdString(schema.label + "__new"));
    std::string into, from;
    columnSelect(stored, schema, into, from);
    std::int64_t last = 0;
    StoreError error = lastPosition(connection, schema, last);
    for (const std::string& sql :
         {fresh.createTable,
          "INSERT INTO " + fresh.table + " (" + into + ") SELECT " + from + " FROM " + schema.table,
          "DROP TABLE " + schema.table, "ALTER TABLE " + fresh.table + " RENAME TO " + schema.table}) {
        if (!failed(error))
            error = connection.exec(sql);
    }
    if (failed(error) || last == 0)
        return error;
    Query sequence(connection, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2");
    return sequence.bind(1, last).bind(2, schema.label).run();
}

struct PassTarget {
    const KeyDecl* key; // null: the checksum only
    std::string column; // the key's column
    bool checksum;
};

std::string passUpdateSql(const TableSchema& schema, const PassTarget& target) {
    std::string sql = "UPDATE " + schema.table + " SET ver = coalesce(ver, 0) + 1";
    if (target.key)
        sql += ", " + quoted(target.column) + " = ?1";
    if (target.checksum)
        sql += ", chk = ?2";
    return sql + " WHERE id = ?3";
}

struct PassRow {
    RecordId id;
    std::optional<std::string> key;
    std::int64_t checksum;
};

StoreError readBatch(Connection& connection, const TableSchema& schema, const FileDecl& file,
                     const RowCodec& codec, const PassTarget& target, RecordId after,
                     std::vector<PassRow>& rows) {
    Query query(connection, "SELECT " + schema.selectList + " FROM " + schema.table +
                                " WHERE id > ?1 ORDER BY id LIMIT " + std::to_string(rowsPerBatch));
    query.bind(1, after);
    std::vector<char> record(file.bufferSize);
    rows.clear();
    while (query.next()) {
        Record read;
        PassRow row{};
        if (StoreError error = decodeRow(query.statement(), codec, record.data(), -1, read, &row.checksum);
            failed(error))
            return error;
        row.id = read.id;
        if (target.key)
            row.key = encodeKey(file, *target.key, record.data());
        rows.push_back(std::move(row));
    }
    return query.error();
}

StoreError writeBatch(Connection& connection, const std::string& updateSql,
                      const std::vector<PassRow>& rows) {
    Query update(connection, updateSql);
    for (const PassRow& row : rows) {
        sqlite3_stmt* statement = update.statement();
        if (!statement)
            return update.error();
        update.reset();
        bindKey(statement, 1, row.key);
        sqlite3_bind_int64(statement, 2, row.checksum);
        sqlite3_bind_int64(statement, 3, row.id);
        if (StoreError error = update.run(); failed(error))
            return error;
    }
    return {};
}

StoreError fillPass(Connection& connection, const TableSchema& schema, const FileDecl& file,
                    const PassTarget& target, std::int64_t total, const BuildProgress& progress) {
    const RowCodec codec(file);
    const std::string updateSql = passUpdateSql(schema, target);
    std::vector<PassRow> rows;
    RecordId after = std::numeric_limits<RecordId>::min();
    std::int64_t done = 0;
    do {
        if (StoreError error = readBatch(connection, schema, file, codec, target, after, rows); failed(error))
            return error;
        if (StoreError error = writeBatch(connection, updateSql, rows); failed(error))
            return error;
        done += static_cast<std::int64_t>(rows.size());
        if (!rows.empty())
            after = rows.back().id;
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
        if (target.key && progress && !progress(*target.key, std::min(percent, 100)))
            return {ErrorCode::KeyFileMustBeRebuilt};
    } while (rows.size() == static_cast<std::size_t>(rowsPerBatch));
    return {};
}

StoreError countRows(Connection& connection, const TableSchema& schema, std::int64_t& out) {
    Query query(connection, "SELECT count(*) FROM " + schema.table);
    out = query.next() ? query.integer(0) : 0;
    return query.error();
}

StoreError fillKeys(Connection& connection, const TableSchema& schema, const FileDecl& file,
                    const BuildProgress& progress) {
    std::int64_t total = 0;
    if (StoreError error = countRows(connection, schema, total); failed(error))
        return error;
    std::vector<PassTarget> passes;
    for (std::size_t i = 0; i < file.keys.size(); ++i)
        passes.push_back({&file.keys[i], schema.keyColumns[i], passes.empty()});
    if (passes.empty())
        passes.push_back({nullptr, {}, true});
    for (const PassTarget& pass : passes) {
        if (StoreError error = fillPass(connection, schema, file, pass, total, progress); failed(error))
            return error;
    }
    return {};
}

StoreError rebuildInside(Connection& connection, const TableSchema& schema, const FileDecl& file,
                         const BuildProgress& progress, bool forget) {
    StoredObjects objects;
    Columns stored;
    StoreError error = readObjects(connection, schema, objects);
    if (!failed(error) && !objects.table)
        return {ErrorCode::FileNotFound};
    if (!failed(error))
        error = readColumns(connection, schema, stored);
    if (failed(error))
        return error;
    if (fieldColumnsMatch(stored, schema) && keyColumnsMatch(stored, schema))
        error = dropObjects(connection, objects, forget);
    else
        error = copyIntoDeclared(connection, schema, file, stored);
    if (!failed(error))
        error = fillKeys(connection, schema, file, progress);
    return failed(error) ? error : createObjects(connection, schema, file);
}

} // namespace

StoreError verifySchema(Connection& connection, const TableSchema& schema, const FileDecl& file) {
    StoredObjects objects;
    std::optional<StoredLayout> layout;
    Columns columns;
    for (StoreError error : {readObjects(connection, schema, objects), readLayout(connection, schema, layout),
                             readColumns(connection, schema, columns)}) {
        if (failed(error))
            return error;
    }
    if (!objects.table)
        return {ErrorCode::FileNotFound};
    if (!layout || layout->layout != layoutText(file) || !fieldColumnsMatch(columns, schema))
        return {ErrorCode::InvalidRecordDeclaration};
    if (layout->keys != keysText(file) || !keyColumnsMatch(columns, schema) || !objectsMatch(objects, schema))
        return {ErrorCode::KeyFileMustBeRebuilt};
    return {};
}

namespace {

std::int64_t uncheckedRows(Connection& connection, const TableSchema& schema) {
    Query count(connection, "SELECT count(*) FROM " + schema.table + " WHERE chk IS NULL");
    return count.next() ? count.integer(0) : 0;
}

// `rowsDone` after each batch with the number of rows handed to `rewrite` so far.
StoreError rewriteUncheckedRows(Connection& connection, const TableSchema& schema, const FileDecl& file,
                                const RowCodec& codec,
                                const std::function<StoreError(RecordId, const char*)>& rewrite,
                                const std::function<void(std::int64_t)>& rowsDone) {
    const std::string select = "SELECT " + schema.selectList + " FROM " + schema.table +
                               " WHERE chk IS NULL AND id > ?1 ORDER BY id LIMIT " +
                               std::to_string(rowsPerBatch);
    Change change(connection);
    bool begun = false;
    std::int64_t done = 0;
    RecordId after = std::numeric_limits<RecordId>::min();
    for (;;) {
        std::vector<std::pair<RecordId, std::vector<char>>> rows;
        Query query(connection, select);
        query.bind(1, after);
        RecordId last = after;
        while (query.next()) {
            Record read;
            std::vector<char> record(file.bufferSize);
            last = sqlite3_column_int64(query.statement(), 0);
            // A row whose values its fields cannot hold stays as it was written: reads report it.
            if (!failed(decodeRow(query.statement(), codec, record.data(), -1, read)))
                rows.emplace_back(last, std::move(record));
        }
        if (StoreError error = query.error(); failed(error))
            return error;
        if (last == after)
            return begun ? change.commit() : StoreError{};
        if (!begun && !rows.empty()) {
            if (StoreError error = change.begin(); failed(error))
                return error;
            begun = true;
        }
        for (const auto& [id, record] : rows) {
            StoreError error = rewrite(id, record.data());
            if (error.code == ErrorCode::DuplicateKey)
                return {ErrorCode::KeyFileMustBeRebuilt};
            if (failed(error))
                return error;
        }
        done += std::int64_t(rows.size());
        if (rowsDone)
            rowsDone(done);
        after = last;
    }
}

} // namespace

StoreError repairUncheckedRows(Connection& connection, const TableSchema& schema, const FileDecl& file,
                               const RowCodec& codec,
                               const std::function<StoreError(RecordId, const char*)>& rewrite) {
    const RepairProgress& progress = repairProgress();
    const std::int64_t total = progress ? uncheckedRows(connection, schema) : 0;
    if (total == 0)
        return rewriteUncheckedRows(connection, schema, file, codec, rewrite, {});
    progress(file, 0, total);
    const StoreError error =
        rewriteUncheckedRows(connection, schema, file, codec, rewrite,
                             [&](std::int64_t done) { progress(file, std::min(done, total), total); });
    progress(file, total, total);
    return error;
}

StoreError createTable(Connection& connection, const TableSchema& schema, const FileDecl& file) {
    Change change(connection);
    StoreError error = change.begin();
    for (const std::string& sql :
         {std::string(createFilesTable), "DROP TABLE IF EXISTS " + schema.table, schema.createTable}) {
        if (!failed(error))
            error = connection.exec(sql);
    }
    if (!failed(error))
        error = createObjects(connection, schema, file);
    return failed(error) ? error : change.commit();
}

StoreError rebuildTable(Connection& connection, const TableSchema& schema, const FileDecl& file,
                        const BuildProgress& progress) {
    const auto attempt = [&](bool forget) {
        Change change(connection);
        StoreError error = change.begin();
        if (!failed(error))
            error = rebuildInside(connection, schema, file, progress, forget);
        return failed(error) ? error : change.commit();
    };
    StoreError error = attempt(false);
    if (!failed(error))
        indexesRebuilt(connection, schema.label);
    if (!damaged(error))
        return error;
    // A damaged index cannot be dropped (the engine walks its pages to free them): the indexes
    // are forgotten and made anew from the rows, and their old pages go back to the file now, or
    // at the next pack when others are using the database or a frame is open.
    error = attempt(true);
    if (!failed(error) && sqlite3_get_autocommit(connection.handle()))
        connection.exec("VACUUM");
    if (!failed(error))
        indexesRebuilt(connection, schema.label);
    return error;
}

StoreError convertTable(Connection& connection, const TableSchema& schema, const FileDecl& file) {
    StoredObjects objects;
    if (StoreError error = readObjects(connection, schema, objects); failed(error))
        return error;
    return objects.table ? rebuildTable(connection, schema, file, {}) : createTable(connection, schema, file);
}

} // namespace orv::store::backend
