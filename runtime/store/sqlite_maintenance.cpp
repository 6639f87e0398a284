/*
 * Creates, checks, rebuilds and repairs the tables that hold declared files, together with their
 * key columns, indexes and trigger. verifySchema() compares the stored table with the declaration,
 * and rebuildTable() puts a differing or damaged one right: it drops the indexes or copies the
 * rows into a new table, fills checksums and keys in batches, leaves out duplicates and makes the
 * indexes last. keyWaitingRows() does the smaller job for single rows whose chk is NULL, the mark
 * that a row waits for its keys or has something to report. Writers work inside a Change, so a
 * failure undoes the whole step. The layout and keys a table was built for are recorded in
 * orv_files.
 */
#include "store/sqlite_maintenance.h"

#include "store/sqlite_query.h"
#include "store/sqlite_rows.h"

#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace orv::store::backend {
namespace {

// Limits the rows held in memory at once. A batch of exactly this size means that more may follow,
// so 1024 rows take three reads, the last one empty.
constexpr int rowsPerBatch = 512;

bool failed(const StoreError& error) {
    return error.code != ErrorCode::None;
}

// SQLite treats column names without regard to ASCII case, so names are brought to one case before
// they are compared. Taking each byte as unsigned keeps those above 127 from reaching toupper() as
// negative numbers, which would be undefined.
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
    // ROLLBACK TO undoes the work but leaves the savepoint on the stack, so RELEASE must follow
    // it. The surrounding frame or stream goes on with its earlier writes intact.
    ~Change() {
        if (open_)
            connection_.exec(nested_ ? "ROLLBACK TO orv_change; RELEASE orv_change" : "ROLLBACK");
    }
    StoreError begin() {
        // Autocommit is off exactly when a transaction is open, and a second BEGIN would then be
        // refused.
        nested_ = !sqlite3_get_autocommit(connection_.handle());
        const StoreError error = connection_.exec(nested_ ? "SAVEPOINT orv_change" : "BEGIN IMMEDIATE");
        open_ = !failed(error);
        return error;
    }
    StoreError commit() {
        const StoreError error = connection_.exec(nested_ ? "RELEASE orv_change" : "COMMIT");
        // After a failed commit the destructor has work only if a transaction is still open; the
        // engine may have ended it by itself.
        open_ = failed(error) && !sqlite3_get_autocommit(connection_.handle());
        return error;
    }

private:
    Connection& connection_;
    bool nested_ = false;
    bool open_ = false;
};

QString keyLabel(const FileDecl& file, const KeyDecl& key) {
    return QString::fromUtf8(file.prefix) + u':' + QString::fromUtf8(key.name);
}

// The key's label is put in last, so a percent sign in a name cannot be taken for one of the
// numbered places.
QString duplicateFinding(const FileDecl& file, const KeyDecl& key, RecordId kept, RecordId leftOut) {
    return QStringLiteral("Records %1 and %2 share the value of key %3: record %2 is left out of that key "
                          "until one of them changes.")
        .arg(kept)
        .arg(leftOut)
        .arg(keyLabel(file, key));
}

// Meant for a row decoded as unfit: `unfitColumn` must be an index into the schema's columns.
QString unfitFinding(const TableSchema& schema, RecordId id, const DecodedRow& row) {
    return QStringLiteral(
               "Record %1: its field %2 holds a value the field cannot hold; the record is kept as "
               "written, out of the lists, until the value is corrected.")
        .arg(id)
        .arg(QString::fromStdString(schema.columns[row.unfitColumn].name));
}

// What the engine's schema lists under one table's name. The SQL text is kept because objects are
// compared by it and because it tells triggers from indexes.
struct StoredObjects {
    bool table = false;
    std::map<std::string, std::string> sqlOf; // indexes and triggers by name
};

// A missing table is no error here: `table` stays false and the caller decides what that means.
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

// `out` stays empty when the table has no record, which verifySchema() treats like a layout that
// differs.
StoreError readLayout(Connection& connection, const TableSchema& schema, std::optional<StoredLayout>& out) {
    Query query(connection, "SELECT layout, keys FROM orv_files WHERE label = ?1");
    query.bind(1, schema.label);
    if (query.next())
        out = StoredLayout{query.text(0), query.text(1)};
    const StoreError error = query.error();
    return error.code == ErrorCode::FileNotFound ? StoreError{} : error; // no orv_files: nothing recorded
}

using Columns = std::vector<std::pair<std::string, std::string>>; // upper-case name, type

// Keeps the columns in table order, which the two match functions below rely on.
StoreError readColumns(Connection& connection, const TableSchema& schema, Columns& out) {
    Query query(connection, "SELECT name, type FROM pragma_table_info(?1)");
    query.bind(1, schema.label);
    while (query.next())
        out.emplace_back(upperAscii(query.text(0)), upperAscii(query.text(1)));
    return query.error();
}

// The three fixed columns come first in every table, then the fields in declared order. Stored
// types are compared in upper case and `sqlType` is taken as it is, so it has to be written in
// upper case to match.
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

// Only the front of the table is compared, since key columns follow the fields. With 4 fields the
// first 7 columns must match in name, type and order. The size test comes first so that the
// comparison cannot run past the stored columns.
bool fieldColumnsMatch(const Columns& stored, const TableSchema& schema) {
    const Columns declared = declaredFieldColumns(schema);
    return stored.size() >= declared.size() && std::equal(declared.begin(), declared.end(), stored.begin());
}

// Here the total must fit exactly: 4 fields and 2 keys need 3 + 4 + 2 = 9 columns, with the keys
// starting at index 7. One column too many or too few fails before any position is used.
bool keyColumnsMatch(const Columns& stored, const TableSchema& schema) {
    const Columns declared = declaredKeyColumns(schema);
    const std::size_t fields = declaredFieldColumns(schema).size();
    return stored.size() == fields + declared.size() &&
           std::equal(declared.begin(), declared.end(), stored.begin() + static_cast<std::ptrdiff_t>(fields));
}

// Compares the SQL to the letter, so an index of the right name with other columns, or just other
// spacing, counts as missing.
bool holds(const StoredObjects& objects, const NamedSql& expected) {
    const auto found = objects.sqlOf.find(expected.name);
    return found != objects.sqlOf.end() && found->second == expected.sql;
}

// Looks only for the declared objects; further indexes or triggers on the table do not count as a
// difference.
bool objectsMatch(const StoredObjects& objects, const TableSchema& schema) {
    return holds(objects, schema.uncheckedIndex) && holds(objects, schema.editTrigger) &&
           std::all_of(schema.keyIndexes.begin(), schema.keyIndexes.end(),
                       [&](const NamedSql& index) { return holds(objects, index); });
}

// Comes after the keys are filled and duplicates left out, because an index declared unique cannot
// be made over shared values. The orv_files record is written last, from the same texts that
// verifySchema() compares.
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

// The two codes that sqliteError() gives for a corrupt database.
bool damaged(const StoreError& error) {
    return error.code == ErrorCode::InvalidDataFile || error.code == ErrorCode::KeyFileMustBeRebuilt;
}

// The index's entry leaves the schema; its pages stay unused until the database is compacted.
StoreError forgetIndex(Connection& connection, const std::string& name) {
    // Without this setting the engine refuses a DELETE on its own schema table.
    StoreError error = connection.exec("PRAGMA writable_schema=ON");
    if (!failed(error)) {
        Query forget(connection, "DELETE FROM sqlite_schema WHERE type = 'index' AND name = ?1");
        error = forget.bind(1, name).run();
    }
    // RESET also makes the connection read the schema again.
    const StoreError reset = connection.exec("PRAGMA writable_schema=RESET");
    // The setting is reset even when the deletion failed, and the earlier error is the one
    // reported.
    return failed(error) ? error : reset;
}

// Drops the table's indexes and triggers; with `forget` its indexes leave the schema instead.
StoreError dropObjects(Connection& connection, const StoredObjects& objects, bool forget) {
    for (const auto& [name, sql] : objects.sqlOf) {
        if (sql.empty())
            continue; // the engine's own index of a constraint
        // A trigger has no pages that could be damaged, so it is dropped in the usual way even
        // when the indexes are to be forgotten.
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

// Builds two column lists of equal length and order for INSERT ... SELECT. Only fields found on
// both sides are copied: with A and B declared and A and C stored, the lists hold id, ver and A; B
// keeps the new table's default and C is dropped. A table without versions starts at 1. Checksum
// and key columns are left out because fillKeys() computes them.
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

// Reads the highest position AUTOINCREMENT has handed out for the table. No row, or no sequence
// table in the database, gives 0.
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
    // The new table is built under a temporary name, as the stored one is still needed as the
    // source.
    const TableSchema fresh = schemaOf(file, QString::fromStdString(schema.label + "__new"));
    std::string into, from;
    columnSelect(stored, schema, into, from);
    std::int64_t last = 0;
    StoreError error = lastPosition(connection, schema, last);
    // The order matters: the rows are copied before the stored table is dropped, and its name must
    // be free before the new one can take it. Dropping the table also removes its indexes and
    // triggers. After the first failure the remaining steps are skipped.
    for (const std::string& sql :
         {fresh.createTable,
          "INSERT INTO " + fresh.table + " (" + into + ") SELECT " + from + " FROM " + schema.table,
          "DROP TABLE " + schema.table, "ALTER TABLE " + fresh.table + " RENAME TO " + schema.table}) {
        if (!failed(error))
            error = connection.exec(sql);
    }
    if (failed(error) || last == 0)
        return error;
    // The copy alone would set the sequence to the highest surviving position. If records 8 to 10
    // were deleted from ten, it would stand at 7 and hand out 8 again; max(7, 10) keeps it at 10,
    // so the next record gets 11.
    Query sequence(connection, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2");
    return sequence.bind(1, last).bind(2, schema.label).run();
}

// What one pass over the table writes: a key column, the checksum or both. `key` points into the
// file's declaration, which must outlive the pass.
struct PassTarget {
    const KeyDecl* key; // null: the checksum only
    std::string column; // the key's column
    bool checksum;
};

// The numbers stay fixed even when a part is missing: ?3 alone gives the statement three
// parameters, so writeBatch() can bind all of them for every kind of pass. A NULL version counts
// as 0 and becomes 1.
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
    std::optional<std::int64_t> checksum; // none for a row with an unfit value: it stays unchecked
};

StoreError readBatch(Connection& connection, const TableSchema& schema, const FileDecl& file,
                     const RowCodec& codec, const PassTarget& target, RecordId after,
                     std::vector<PassRow>& rows, QStringList& findings) {
    // Each batch starts after the last position of the one before. Positions do not change during
    // a pass, so the updates in between can neither skip a row nor bring one back.
    Query query(connection, "SELECT " + schema.selectList + " FROM " + schema.table +
                                " WHERE id > ?1 ORDER BY id LIMIT " + std::to_string(rowsPerBatch));
    query.bind(1, after);
    // One buffer serves all rows: the key must be taken from it before the next row is decoded
    // into it.
    std::vector<char> record(file.bufferSize);
    rows.clear();
    while (query.next()) {
        const DecodedRow decoded = decodeFields(query.statement(), codec, record.data());
        if (decoded.state == RowState::Damaged)
            return {ErrorCode::InvalidDataFile};
        // An unfit row gets no checksum. It is reported in the pass that writes checksums only, so
        // a file with three keys names it once and not three times.
        PassRow row{query.integer(0), {}, {}};
        if (decoded.state == RowState::Whole)
            row.checksum = decoded.checksum;
        else if (target.checksum)
            findings << unfitFinding(schema, row.id, decoded);
        if (target.key && decoded.state == RowState::Whole) // an unfit row is left out of every key
            row.key = encodeKey(file, *target.key, record.data());
        rows.push_back(std::move(row));
    }
    return query.error();
}

// Runs after readBatch() has finished its select, so the table is not being read while its rows
// change.
StoreError writeBatch(Connection& connection, const std::string& updateSql,
                      const std::vector<PassRow>& rows) {
    Query update(connection, updateSql);
    for (const PassRow& row : rows) {
        sqlite3_stmt* statement = update.statement();
        if (!statement)
            return update.error();
        // The engine refuses new bindings on a statement that has run until it is reset.
        update.reset();
        bindKey(statement, 1, row.key);
        // A NULL here leaves the row waiting. In a pass without a checksum the SQL does not use
        // ?2, and the value bound has no effect.
        if (row.checksum)
            sqlite3_bind_int64(statement, 2, *row.checksum);
        else
            sqlite3_bind_null(statement, 2);
        sqlite3_bind_int64(statement, 3, row.id);
        if (StoreError error = update.run(); failed(error))
            return error;
    }
    return {};
}

StoreError fillPass(Connection& connection, const TableSchema& schema, const FileDecl& file,
                    const PassTarget& target, std::int64_t total, const BuildProgress& progress,
                    QStringList& findings) {
    const RowCodec codec(file);
    const std::string updateSql = passUpdateSql(schema, target);
    std::vector<PassRow> rows;
    // Starts at the smallest number there is, so rows with zero or negative positions are met as
    // well.
    RecordId after = std::numeric_limits<RecordId>::min();
    std::int64_t done = 0;
    do {
        if (StoreError error = readBatch(connection, schema, file, codec, target, after, rows, findings);
            failed(error))
            return error;
        if (StoreError error = writeBatch(connection, updateSql, rows); failed(error))
            return error;
        done += static_cast<std::int64_t>(rows.size());
        if (!rows.empty())
            after = rows.back().id;
        // An empty table counts as complete. With 1100 rows the batches are 512, 512 and 76, told
        // as 46, 93 and 100 percent; the cap below holds if more rows are met than were counted.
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

// Of records sharing a unique key's value the first keeps it; the others are left out of that key
// (their key column NULL) and wait (chk NULL: every open reports them again), each reported.
StoreError leaveOutDuplicates(Connection& connection, const TableSchema& schema, const FileDecl& file,
                              std::size_t key, QStringList& findings) {
    const std::string column = quoted(schema.keyColumns[key]);
    // Returns only the rows whose value occurs more than once, sorted by value and then position,
    // so that sharers stand next to each other with the lowest position first. NULL keys, already
    // left out, are not compared.
    Query shared(connection, "SELECT id, " + column + " FROM " + schema.table + " WHERE " + column +
                                 " IN (SELECT " + column + " FROM " + schema.table + " WHERE " + column +
                                 " IS NOT NULL GROUP BY " + column + " HAVING count(*) > 1) ORDER BY " +
                                 column + ", id");
    // The pairs are collected first and the rows changed afterwards, since the update alters the
    // very column the query reads.
    std::vector<std::pair<RecordId, RecordId>> extras; // (kept, left out)
    std::string value;
    RecordId kept = 0;
    while (shared.next()) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(shared.statement(), 1));
        std::string current(bytes ? bytes : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(shared.statement(), 1)));
        // For records 3, 7 and 9 with one value, 3 is kept and the pairs are (3, 7) and (3, 9).
        // The test for 0 covers the first row, whose value could be empty and so equal the initial
        // `value`.
        if (kept != 0 && current == value)
            extras.emplace_back(kept, shared.integer(0));
        else
            kept = shared.integer(0);
        value = std::move(current);
    }
    if (StoreError error = shared.error(); failed(error))
        return error;
    // Only this key's column is cleared; the record stays in its other keys.
    Query leaveOut(connection, "UPDATE " + schema.table + " SET ver = coalesce(ver, 0) + 1, chk = NULL, " +
                                   column + " = NULL WHERE id = ?1");
    for (const auto& [first, other] : extras) {
        leaveOut.reset();
        if (StoreError error = leaveOut.bind(1, other).run(); failed(error))
            return error;
        findings << duplicateFinding(file, file.keys[key], first, other);
    }
    return {};
}

StoreError fillKeys(Connection& connection, const TableSchema& schema, const FileDecl& file,
                    const BuildProgress& progress, QStringList& findings) {
    std::int64_t total = 0;
    if (StoreError error = countRows(connection, schema, total); failed(error))
        return error;
    std::vector<PassTarget> passes;
    // `passes` is empty only while the first entry is made, so with three keys the first pass
    // writes the checksum too and the other two write just their key.
    for (std::size_t i = 0; i < file.keys.size(); ++i)
        passes.push_back({&file.keys[i], schema.keyColumns[i], passes.empty()});
    // A file without keys still needs its checksums, which takes one pass with no key.
    if (passes.empty())
        passes.push_back({nullptr, {}, true});
    for (const PassTarget& pass : passes) {
        if (StoreError error = fillPass(connection, schema, file, pass, total, progress, findings);
            failed(error))
            return error;
    }
    // Runs after all passes, because clearing chk for a duplicate before the checksum pass would
    // be undone by it. Keys that allow duplicates are passed over.
    for (std::size_t key = 0; key < file.keys.size(); ++key) {
        if (!file.keys[key].unique)
            continue;
        if (StoreError error = leaveOutDuplicates(connection, schema, file, key, findings); failed(error))
            return error;
    }
    return {};
}

// The work of one rebuild attempt, done inside the caller's Change, which undoes it when an error
// is returned.
StoreError rebuildInside(Connection& connection, const TableSchema& schema, const FileDecl& file,
                         const BuildProgress& progress, QStringList& findings, bool forget) {
    StoredObjects objects;
    Columns stored;
    StoreError error = readObjects(connection, schema, objects);
    if (!failed(error) && !objects.table)
        return {ErrorCode::FileNotFound};
    if (!failed(error))
        error = readColumns(connection, schema, stored);
    if (failed(error))
        return error;
    // When the columns are already as declared, the rows stay where they are and only indexes and
    // triggers go, so that filling the keys does not have to maintain them. Otherwise the rows
    // move to a new table, with whatever fields both layouts share.
    if (fieldColumnsMatch(stored, schema) && keyColumnsMatch(stored, schema))
        error = dropObjects(connection, objects, forget);
    else
        error = copyIntoDeclared(connection, schema, file, stored);
    if (!failed(error))
        error = fillKeys(connection, schema, file, progress, findings);
    return failed(error) ? error : createObjects(connection, schema, file);
}

// Puts right the key values and checksum of rows another program wrote or rewrote (chk NULL). A
// row whose unique key value another record holds is left out of that key; a row with an unfit
// value is left out of every key and its unique values are held for the write that follows; both
// are reported and keep waiting.
class WaitingRows {
public:
    WaitingRows(Connection& connection, const TableSchema& schema, const FileDecl& file,
                const RowCodec& codec, QStringList& findings, HeldValues& held)
        : schema_(schema), file_(file), codec_(codec), findings_(findings), held_(held),
          select_(connection, selectSql(schema)), update_(connection, updateSql(schema)) {
        // One lookup per key, at the same index as the key in the declaration. It excludes the
        // row's own position, since a row may hold the value it is about to get.
        for (std::size_t key = 0; key < file.keys.size(); ++key)
            holders_.push_back(std::make_unique<Query>(
                connection, "SELECT id FROM " + schema.table + " WHERE " + quoted(schema.keyColumns[key]) +
                                " = ?1 AND id <> ?2 ORDER BY id LIMIT 1"));
    }

    // Keys the rows after `after` up to a batch; `after` moves on, `more` tells whether a batch may
    // follow.
    StoreError keyBatch(RecordId& after, bool& more) {
        struct Waiting {
            RecordId id;
            DecodedRow row;
            std::vector<char> record;
            std::vector<std::optional<std::string>> stored;
        };
        // The batch is read completely, with each row's record and stored keys, before anything is
        // written: the updates change chk, the column the select filters on.
        std::vector<Waiting> rows;
        select_.reset();
        select_.bind(1, after);
        while (select_.next()) {
            Waiting waiting{select_.integer(0), {}, std::vector<char>(file_.bufferSize), {}};
            waiting.row = decodeFields(select_.statement(), codec_, waiting.record.data());
            for (std::size_t key = 0; key < file_.keys.size(); ++key)
                waiting.stored.push_back(storedKey(key));
            rows.push_back(std::move(waiting));
        }
        if (StoreError error = select_.error(); failed(error))
            return error;
        select_.reset();
        for (const Waiting& waiting : rows) {
            if (StoreError error = keyRow(waiting.id, waiting.row, waiting.record.data(), waiting.stored);
                failed(error))
                return error;
        }
        // `after` also moves past rows that keep waiting; without that a full batch of them would
        // be read again and again.
        more = rows.size() == static_cast<std::size_t>(rowsPerBatch);
        if (!rows.empty())
            after = rows.back().id;
        return {};
    }

private:
    // The key columns follow the select list in declared order; storedKey() finds them by that
    // position.
    static std::string selectSql(const TableSchema& schema) {
        std::string sql = "SELECT " + schema.selectList;
        for (const std::string& key : schema.keyColumns)
            sql += ", " + quoted(key);
        return sql + " FROM " + schema.table + " WHERE chk IS NULL AND id > ?1 ORDER BY id LIMIT " +
               std::to_string(rowsPerBatch);
    }

    // With two keys the parameters are ?1 for chk, ?2 and ?3 for the keys and ?4 for the position.
    // keyRow() binds in this order.
    static std::string updateSql(const TableSchema& schema) {
        std::string sql = "UPDATE " + schema.table + " SET ver = coalesce(ver, 0) + 1, chk = ?1";
        int parameter = 2;
        for (const std::string& key : schema.keyColumns)
            sql += ", " + quoted(key) + " = ?" + std::to_string(parameter++);
        return sql + " WHERE id = ?" + std::to_string(parameter);
    }

    // With 4 fields, key 1 is at firstFieldResult + 5. NULL means left out of the key and is kept
    // apart from an empty value, for which the engine also returns a null pointer.
    std::optional<std::string> storedKey(std::size_t key) const {
        const int result = firstFieldResult + static_cast<int>(schema_.columns.size() + key);
        if (sqlite3_column_type(select_.statement(), result) == SQLITE_NULL)
            return std::nullopt;
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select_.statement(), result));
        return std::string(bytes ? bytes : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(select_.statement(), result)));
    }

    // The first other record holding `value` in the unique key, or 0.
    StoreError holder(std::size_t key, const std::string& value, RecordId id, RecordId& other) {
        Query& query = *holders_[key];
        query.reset();
        if (!query.statement())
            return query.error();
        // The bytes are bound without a copy, so `value` must stay unchanged while the query runs.
        sqlite3_bind_blob(query.statement(), 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        query.bind(2, id);
        other = query.next() ? query.integer(0) : 0;
        return query.error();
    }

    // Rows are written one by one, so a lookup sees the keys given to earlier rows of the batch.
    // If waiting rows 5 and 8 get the same unique value and no other record holds it, 5 takes it,
    // and 8 then finds 5 and is left out.
    StoreError keyRow(RecordId id, const DecodedRow& row, const char* record,
                      const std::vector<std::optional<std::string>>& stored) {
        std::vector<std::optional<std::string>> values;
        QStringList found;
        for (std::size_t key = 0; key < file_.keys.size(); ++key) {
            std::optional<std::string> value = encodeKey(file_, file_.keys[key], record);
            if (row.state == RowState::Unfit) {
                // Left out of every key (a list would stop at it); its unique values stay taken.
                if (value && file_.keys[key].unique)
                    held_.values.push_back({key, id, std::move(*value)});
                // An empty entry keeps `values` in step with the keys, which both the comparison
                // with `stored` and the binding by position need.
                values.emplace_back();
                continue;
            }
            RecordId other = 0;
            if (value && file_.keys[key].unique) {
                if (StoreError error = holder(key, *value, id, other); failed(error))
                    return error;
            }
            if (other != 0) {
                found << duplicateFinding(file_, file_.keys[key], other, id);
                value.reset();
            }
            values.push_back(std::move(value));
        }
        if (row.state == RowState::Unfit)
            found.prepend(unfitFinding(schema_, id, row));
        findings_ << found;
        // A row with something to tell keeps waiting, so that every open tells it again.
        const bool waits = !found.isEmpty();
        // Without this, every open would raise the version of a row that is merely reported again.
        // A row with nothing to report is always written, as its chk must be set.
        if (waits && values == stored)
            return {}; // keyed already: its version stays
        sqlite3_stmt* statement = update_.statement();
        if (!statement)
            return update_.error();
        update_.reset();
        if (waits)
            sqlite3_bind_null(statement, 1);
        else
            sqlite3_bind_int64(statement, 1, row.checksum);
        int parameter = 2;
        for (const std::optional<std::string>& value : values)
            bindKey(statement, parameter++, value);
        sqlite3_bind_int64(statement, parameter, id);
        return update_.run();
    }

    const TableSchema& schema_;
    const FileDecl& file_;
    const RowCodec& codec_;
    QStringList& findings_;
    HeldValues& held_;
    Query select_;
    Query update_;
    std::vector<std::unique_ptr<Query>> holders_;
};

} // namespace

// The record `except` does not conflict with itself, so it can be written again with a unique
// value it already holds.
bool HeldValues::holds(std::size_t key, const std::string& value, RecordId except) const {
    return std::any_of(values.begin(), values.end(), [&](const Value& held) {
        return held.key == key && held.id != except && held.value == value;
    });
}

StoreError verifySchema(Connection& connection, const TableSchema& schema, const FileDecl& file) {
    StoredObjects objects;
    std::optional<StoredLayout> layout;
    Columns columns;
    // All three reads run before the first result is looked at; the first failure in this order is
    // returned.
    for (StoreError error : {readObjects(connection, schema, objects), readLayout(connection, schema, layout),
                             readColumns(connection, schema, columns)}) {
        if (failed(error))
            return error;
    }
    if (!objects.table)
        return {ErrorCode::FileNotFound};
    // The fields are judged before the keys, so the answer that a rebuild of the keys is needed
    // also says that the fields are as declared.
    if (!layout || layout->layout != layoutText(file) || !fieldColumnsMatch(columns, schema))
        return {ErrorCode::InvalidRecordDeclaration};
    // The recorded key text, the key columns and the actual indexes and trigger must all agree; a
    // difference in one of them is enough.
    if (layout->keys != keysText(file) || !keyColumnsMatch(columns, schema) || !objectsMatch(objects, schema))
        return {ErrorCode::KeyFileMustBeRebuilt};
    return {};
}

namespace {

// Rows waiting for their keys, counted for the progress shown while they are keyed.
std::int64_t waitingRowCount(Connection& connection, const TableSchema& schema) {
    // A count that fails gives 0, so no progress is told, but the keying itself goes on.
    Query count(connection, "SELECT count(*) FROM " + schema.table + " WHERE chk IS NULL");
    return count.next() ? count.integer(0) : 0;
}

// Tells the receiver of repairProgress() how far the keying of `total` waiting rows has come:
// at the start, after each batch, and with done equal to the total at the end, also when the work
// stopped early. Nothing is told when no receiver is set or no row waits.
class ToldProgress {
public:
    ToldProgress(const FileDecl& file, std::int64_t total) : file_(file), total_(total) { tell(0); }
    ~ToldProgress() { tell(total_); }
    // With 1100 rows the receiver hears 0, 512, 1024 and 1100, and 1100 once more from the
    // destructor, which also covers an early return.
    void batchDone(bool more) { tell(more ? (done_ = std::min(done_ + rowsPerBatch, total_)) : total_); }

private:
    void tell(std::int64_t done) const {
        // keyWaitingRows() passes a total of 0 when no receiver is set, so this test also keeps an
        // empty function from being called.
        if (total_ > 0)
            repairProgress()(file_, done, total_);
    }
    const FileDecl& file_;
    const std::int64_t total_;
    std::int64_t done_ = 0;
};

} // namespace

// Keys the waiting rows and runs the caller's write `then` in the same transaction, so the write
// meets complete keys. `then` is given the unique values of unfit rows, which are in no key column
// and could not be found there.
StoreError keyWaitingRows(Connection& connection, const TableSchema& schema, const FileDecl& file,
                          const RowCodec& codec, QStringList& findings,
                          const std::function<StoreError(const HeldValues&)>& then) {
    // Declared first and so destroyed last: the queries below are gone before an uncommitted
    // change is rolled back.
    Change change(connection);
    if (StoreError error = change.begin(); failed(error))
        return error;
    HeldValues held;
    WaitingRows waiting(connection, schema, file, codec, findings, held);
    const RepairProgress& progress = repairProgress();
    const std::int64_t total = progress ? waitingRowCount(connection, schema) : 0;
    ToldProgress told(file, total);
    bool more = true;
    for (RecordId after = std::numeric_limits<RecordId>::min(); more;) {
        if (StoreError error = waiting.keyBatch(after, more); failed(error))
            return error;
        told.batchDone(more);
    }
    // A write refused as a duplicate changed nothing of its own: the keys computed stay.
    const StoreError written = then ? then(held) : StoreError{};
    // Other failures return here without a commit, which undoes the keying as well.
    if (failed(written) && written.code != ErrorCode::DuplicateKey)
        return written;
    // A duplicate is still reported after a successful commit; a failed commit takes its place, as
    // nothing was kept then.
    const StoreError committed = change.commit();
    return failed(committed) ? committed : written;
}

// False can also mean that the question failed, so the caller must look at `error`, which is set
// on every path.
bool hasWaitingRows(Connection& connection, const TableSchema& schema, StoreError& error) {
    StoreError prepared;
    sqlite3_stmt* statement = connection.statement(waitingRowSql(schema), prepared);
    if (!statement) {
        error = prepared;
        return false;
    }
    StatementUse use(statement);
    const int rc = sqlite3_step(statement);
    // Read before `use` resets the statement at the end of the scope, while the connection still
    // holds the step's own error.
    error = rc == SQLITE_ROW || rc == SQLITE_DONE ? StoreError{} : sqliteError(connection.handle(), rc);
    return rc == SQLITE_ROW;
}

// One row is enough for the answer. The text is the same for a table each time, so the cached
// statement is found again.
std::string waitingRowSql(const TableSchema& schema) {
    return "SELECT 1 FROM " + schema.table + " WHERE chk IS NULL LIMIT 1";
}

// Replaces a stored table of this name together with its rows. Since the drop is part of the
// Change, a failure later on leaves the old table in place.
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
                        const BuildProgress& progress, QStringList& findings) {
    // Each attempt has its own Change, destroyed on return, so whatever a failed first attempt did
    // is undone before the second begins.
    const auto attempt = [&](bool forget) {
        Change change(connection);
        StoreError error = change.begin();
        if (!failed(error))
            error = rebuildInside(connection, schema, file, progress, findings, forget);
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
    findings.clear();
    error = attempt(true);
    // VACUUM cannot run inside a transaction, hence the test. Its result is not looked at: the
    // rebuild is already committed and only unused space is at stake.
    if (!failed(error) && sqlite3_get_autocommit(connection.handle()))
        connection.exec("VACUUM");
    if (!failed(error))
        indexesRebuilt(connection, schema.label);
    return error;
}

// Keeps the rows of a table that exists and creates an empty one otherwise. The findings are not
// handed on, but the rows concerned keep chk NULL and so are still waiting for keyWaitingRows().
StoreError convertTable(Connection& connection, const TableSchema& schema, const FileDecl& file) {
    StoredObjects objects;
    if (StoreError error = readObjects(connection, schema, objects); failed(error))
        return error;
    QStringList findings;
    return objects.table ? rebuildTable(connection, schema, file, {}, findings)
                         : createTable(connection, schema, file);
}

StoreError createMissingTable(Connection& connection, const TableSchema& schema, const FileDecl& file) {
    // The write lock is taken before looking, so two stations cannot both find the table missing
    // and create it.
    Change change(connection);
    StoreError error = change.begin();
    StoredObjects objects;
    if (!failed(error))
        error = readObjects(connection, schema, objects);
    // A table that is already there is left untouched, whatever its layout; the commit only ends
    // the empty change.
    if (failed(error) || objects.table)
        return failed(error) ? error : change.commit();
    for (const std::string& sql : {std::string(createFilesTable), schema.createTable}) {
        if (!failed(error))
            error = connection.exec(sql);
    }
    if (!failed(error))
        error = createObjects(connection, schema, file);
    return failed(error) ? error : change.commit();
}

} // namespace orv::store::backend
