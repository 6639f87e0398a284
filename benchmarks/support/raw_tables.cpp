/*
 * Reads and writes the store's tables through SQLite directly, converting rows with the store's
 * own codec and key encoding. RawDatabase owns the connection and a cache of prepared statements;
 * RawTable builds the SQL and moves rows between a table and the file's record buffer. A read
 * leaves the row's id, stored fields and keys behind, and put() and remove() act on that row, so a
 * get(), first(), forEach() or add() has to come before them. Two free functions stand beside the
 * classes: one fills a table in bulk, the other runs a plain keyed read on its own connection.
 */
#include "raw_tables.h"

#include "store/store.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string_view>
#include <utility>

namespace orv::benchsupport {
namespace {

// Makes an SQL identifier of a name. The name goes in unchanged, so it must hold no double quote
// itself.
std::string quoted(std::string_view name) {
    std::string out(1, '"');
    out.append(name);
    out.push_back('"');
    return out;
}

// ROW and DONE count as success because the results of sqlite3_step pass through here too. The
// message is the connection's latest, so no other call on it should come between the failure and
// this check.
void check(sqlite3* db, int rc, const std::string& what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

// Receives a row's values from the codec and appends them. put() and add() pair fields[i] with
// columns()[i], so the values have to arrive one per column and in column order.
struct ValueSink {
    std::vector<RawValue>& values;
    void integer(std::int64_t value) { values.push_back({.kind = RawValue::Kind::Integer, .integer = value}); }
    void real(double value) { values.push_back({.kind = RawValue::Kind::Real, .real = value}); }
    void text(std::string_view value) { values.push_back({.kind = RawValue::Kind::Text, .text = std::string(value)}); }
};

// Goes by the type stored in this row, not by the column's declared type, so that put() compares
// like with like. A blob takes the default branch and is kept as text.
RawValue valueOf(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return {.kind = RawValue::Kind::Integer, .integer = sqlite3_column_int64(statement, column)};
    case SQLITE_FLOAT:
        return {.kind = RawValue::Kind::Real, .real = sqlite3_column_double(statement, column)};
    case SQLITE_NULL:
        return {};
    default: {
        // The text is fetched before its length: sqlite3_column_bytes then counts the bytes of the
        // UTF-8 form, and embedded zero bytes survive.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return {.kind = RawValue::Kind::Text,
                .text = std::string(text ? text : "", std::size_t(sqlite3_column_bytes(statement, column)))};
    }
    }
}

// Keeps a NULL key apart from an empty one. SQLite returns a null pointer for a blob of length
// zero, which is why the type is asked first and the pointer replaced below.
std::optional<std::string> keyOf(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return std::string(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(statement, column)));
}

// The stored values of a row as the codec decodes them.
struct StoredFields {
    // Only a reference: the vector must outlive the decoding. readRow() passes the table's own
    // fields_.
    const std::vector<RawValue>& values;
    store::ColumnValue column(std::size_t i) const {
        const RawValue& value = values[i];
        switch (value.kind) {
        case RawValue::Kind::Integer:
            return {.kind = store::ColumnValue::Kind::Integer, .integer = value.integer};
        case RawValue::Kind::Real:
            return {.kind = store::ColumnValue::Kind::Real, .real = value.real};
        case RawValue::Kind::Text:
            return {.kind = store::ColumnValue::Kind::Text, .text = value.text};
        case RawValue::Kind::Null:
            break;
        }
        return {};
    }
};

void bindValue(sqlite3_stmt* statement, int parameter, const RawValue& value) {
    switch (value.kind) {
    case RawValue::Kind::Integer:
        sqlite3_bind_int64(statement, parameter, value.integer);
        break;
    case RawValue::Kind::Real:
        sqlite3_bind_double(statement, parameter, value.real);
        break;
    case RawValue::Kind::Text:
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the value must stay in
        // place until the statement has been stepped. put() and add() hold their vectors until
        // after write() and bind every parameter anew each time.
        sqlite3_bind_text(statement, parameter, value.text.data(), int(value.text.size()), SQLITE_STATIC);
        break;
    case RawValue::Kind::Null:
        sqlite3_bind_null(statement, parameter);
        break;
    }
}

// Keys are bound as blobs, which SQLite compares byte by byte. A missing key is stored as NULL,
// and a search with "= ?1" never finds it.
void bindKey(sqlite3_stmt* statement, int parameter, const std::optional<std::string>& key) {
    if (key)
        sqlite3_bind_blob(statement, parameter, key->data(), int(key->size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(statement, parameter);
}

// Steps a read to its next row: false at the end.
bool stepRead(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The statement lives on in the cache, so it is reset before the exception leaves. The
        // reset reports the step's error again, which keeps the message for check().
        sqlite3_reset(statement);
        check(db, rc, "raw read");
    }
    return rc == SQLITE_ROW;
}

// Steps a write through and makes the statement ready for the next one.
void write(sqlite3* db, sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    // Reset before the check, so that a failed write also leaves the statement ready. Resetting
    // does not clear the bound values; the next caller overwrites them.
    sqlite3_reset(statement);
    check(db, rc, "raw write");
}

} // namespace

RawDatabase::RawDatabase(const QString& path) {
    // NOMUTEX leaves out SQLite's own locking of the connection: one thread at a time may use it.
    // Without the CREATE flag a missing database is an error and no empty file is made.
    check(db_, sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          "raw open");
    // Waits up to 10 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 10000);
    // A negative cache size is in KiB: -16384 is 16 MiB. fillTable() replaces the last two
    // settings for its own connection.
    exec("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16384");
}

RawDatabase::~RawDatabase() {
    // The statements go first: sqlite3_close_v2 would keep the connection alive for as long as one
    // of them remained.
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
}

sqlite3_stmt* RawDatabase::prepare(const std::string& sql) {
    // A reference into the map: new text gets a null entry, which the prepare below fills in
    // place. The same text always gives the same statement, so a user must have reset it before
    // another asks for it.
    sqlite3_stmt*& statement = statements_[sql];
    if (!statement)
        check(db_, sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr),
              "prepare " + sql);
    return statement;
}

void RawDatabase::exec(const std::string& sql) {
    check(db_, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), sql);
}

// Keeps references to the database and the file declaration, which must both outlive the table.
RawTable::RawTable(RawDatabase& database, const store::FileDecl& file, Rewrite rewrite)
    : database_(database), file_(file), rewrite_(rewrite), codec_(file), table_(quoted(file.label)),
      keyColumns_(store::keyColumnNames(file)) {}

// Sets the column order readRow() counts on: id at 0, ver at 1, then the fields, then the keys.
// With three fields and two keys, the fields are 2 to 4 and the keys 5 and 6.
std::string RawTable::select(const std::string& where) const {
    std::string sql = "SELECT id, ver";
    for (const store::ColumnDecl& column : codec_.columns())
        sql += ", " + quoted(column.name);
    for (const std::string& key : keyColumns_)
        sql += ", " + quoted(key);
    return sql + " FROM " + table_ + " " + where;
}

// Prepares the search for the key value now in the record buffer. Rows with equal keys come in
// order of id. The suffix is appended as it is, so it needs its leading space.
sqlite3_stmt* RawTable::byKey(const std::string& suffix, const store::KeyDecl& key) {
    const std::string& column = keyColumns_[std::size_t(store::keyIndex(file_, key))];
    sqlite3_stmt* statement = database_.prepare(select("WHERE " + quoted(column) + " = ?1 ORDER BY id" + suffix));
    const std::optional<std::string> value =
        store::encodeKey(file_, key, static_cast<const char*>(file_.buffer), store::KeyUse::Seek);
    // The encoded key dies on return, before the caller steps the statement, so SQLite has to take
    // its own copy.
    sqlite3_bind_blob(statement, 1, value->data(), int(value->size()), SQLITE_TRANSIENT);
    return statement;
}

// Makes the statement's current row the table's current row: id_ says which row put() and remove()
// touch, fields_ and keys_ are what put() compares with. Decoding overwrites the record buffer,
// including the key value that was searched for.
void RawTable::readRow(sqlite3_stmt* statement) {
    const int fields = int(codec_.columns().size());
    id_ = sqlite3_column_int64(statement, 0);
    fields_.clear();
    for (int i = 0; i < fields; ++i)
        fields_.push_back(valueOf(statement, 2 + i));
    keys_.clear();
    for (std::size_t i = 0; i < keyColumns_.size(); ++i)
        keys_.push_back(keyOf(statement, 2 + fields + int(i)));
    StoredFields source{fields_};
    codec_.decode(source, static_cast<char*>(file_.buffer));
}

// When nothing is found, the buffer and the row read before stay as they were, and put() would
// still write to that earlier row.
bool RawTable::get(const store::KeyDecl& key) {
    sqlite3_stmt* statement = byKey(" LIMIT 1", key);
    const bool found = stepRead(database_.handle(), statement);
    if (found)
        readRow(statement);
    sqlite3_reset(statement);
    return found;
}

bool RawTable::first() {
    sqlite3_stmt* statement = database_.prepare(select("ORDER BY id LIMIT 1"));
    const bool found = stepRead(database_.handle(), statement);
    if (found)
        readRow(statement);
    sqlite3_reset(statement);
    return found;
}

// The key value is bound once, so overwriting the buffer with each row does not change the search.
// The statement is still in mid-read while visit() runs: a nested forEach() by the same key would
// get this very statement and disturb the loop. A nested get() has its own, thanks to LIMIT 1, but
// changes the current row.
void RawTable::forEach(const store::KeyDecl& key, const std::function<void()>& visit) {
    sqlite3_stmt* statement = byKey("", key);
    while (stepRead(database_.handle(), statement)) {
        readRow(statement);
        visit();
    }
    sqlite3_reset(statement);
}

// Reads no row into the buffer and leaves id_, fields_ and keys_ alone, so it can be called
// between a read and its put().
bool RawTable::exists(const store::KeyDecl& key) {
    const std::string& column = keyColumns_[std::size_t(store::keyIndex(file_, key))];
    sqlite3_stmt* statement =
        database_.prepare("SELECT 1 FROM " + table_ + " WHERE " + quoted(column) + " = ?1 LIMIT 1");
    const std::optional<std::string> value =
        store::encodeKey(file_, key, static_cast<const char*>(file_.buffer), store::KeyUse::Seek);
    sqlite3_bind_blob(statement, 1, value->data(), int(value->size()), SQLITE_TRANSIENT);
    const bool found = stepRead(database_.handle(), statement);
    sqlite3_reset(statement);
    return found;
}

// Appends to both vectors, so they must come in empty. The keys follow the order of file_.keys,
// and callers match them with keyColumns_ by position.
std::int64_t RawTable::encode(std::vector<RawValue>& fields, std::vector<std::optional<std::string>>& keys) {
    const char* buffer = static_cast<const char*>(file_.buffer);
    ValueSink sink{fields};
    const std::int64_t checksum = codec_.encode(buffer, sink);
    for (const store::KeyDecl& key : file_.keys)
        keys.push_back(store::encodeKey(file_, key, buffer));
    return checksum;
}

void RawTable::put() {
    std::vector<RawValue> fields;
    std::vector<std::optional<std::string>> keys;
    const std::int64_t checksum = encode(fields, keys);
    // The text grows with the changes. One changed field and one changed key give chk = ?1, the
    // field = ?2, the key = ?3 and WHERE id = ?4. Each set of changed columns is a text of its own
    // and so a statement of its own in the cache. With no changes at all, the version and checksum
    // are still written.
    std::string sql = "UPDATE " + table_ + " SET ver = ver + 1, chk = ?1";
    int parameter = 2;
    const bool whole = rewrite_ == Rewrite::WholeRow;
    // Pairs of parameter number and index. Binding has to wait until the whole text is known and
    // prepared.
    std::vector<std::pair<int, std::size_t>> changedFields, changedKeys;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!whole && fields[i] == fields_[i])
            continue;
        sql += ", " + quoted(codec_.columns()[i].name) + " = ?" + std::to_string(parameter);
        changedFields.emplace_back(parameter++, i);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!whole && keys[i] == keys_[i])
            continue;
        sql += ", " + quoted(keyColumns_[i]) + " = ?" + std::to_string(parameter);
        changedKeys.emplace_back(parameter++, i);
    }
    sqlite3_stmt* statement = database_.prepare(sql + " WHERE id = ?" + std::to_string(parameter));
    sqlite3_bind_int64(statement, 1, checksum);
    for (const auto& [at, i] : changedFields)
        bindValue(statement, at, fields[i]);
    for (const auto& [at, i] : changedKeys)
        bindKey(statement, at, keys[i]);
    sqlite3_bind_int64(statement, parameter, id_);
    write(database_.handle(), statement);
    // What was written is the new basis of comparison, so a second put() without another read
    // sends only later changes.
    fields_ = std::move(fields);
    keys_ = std::move(keys);
}

void RawTable::add() {
    std::string names = "ver, chk", values = "1, ?1";
    int parameter = 2;
    for (const store::ColumnDecl& column : codec_.columns()) {
        names += ", " + quoted(column.name);
        values += ", ?" + std::to_string(parameter++);
    }
    for (const std::string& key : keyColumns_) {
        names += ", " + quoted(key);
        values += ", ?" + std::to_string(parameter++);
    }
    sqlite3_stmt* statement = database_.prepare("INSERT INTO " + table_ + " (" + names + ") VALUES (" + values + ")");
    std::vector<RawValue> fields;
    std::vector<std::optional<std::string>> keys;
    // encode() runs inside this call and fills fields and keys, so it must stay ahead of the two
    // loops below. They bind in the order in which the names were listed: fields, then keys.
    sqlite3_bind_int64(statement, 1, encode(fields, keys));
    parameter = 2;
    for (const RawValue& value : fields)
        bindValue(statement, parameter++, value);
    for (const std::optional<std::string>& key : keys)
        bindKey(statement, parameter++, key);
    write(database_.handle(), statement);
    // SQLite chose the id, as the insert names none. Keeping it makes the new row the current one,
    // for a put() or remove() to follow.
    id_ = sqlite3_last_insert_rowid(database_.handle());
    fields_ = std::move(fields);
    keys_ = std::move(keys);
}

// id_ still holds the deleted row's number afterwards; read or add another row before calling
// put().
void RawTable::remove() {
    sqlite3_stmt* statement = database_.prepare("DELETE FROM " + table_ + " WHERE id = ?1");
    sqlite3_bind_int64(statement, 1, id_);
    write(database_.handle(), statement);
}

std::int64_t RawTable::count() {
    sqlite3_stmt* statement = database_.prepare("SELECT count(*) FROM " + table_);
    stepRead(database_.handle(), statement);
    // count(*) gives one row even for an empty table. The value is fetched before the reset, which
    // ends access to it.
    const std::int64_t records = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    return records;
}

void fillTable(const QString& databasePath, const store::FileDecl& file, std::int64_t records,
               const std::function<void(std::int64_t)>& prime) {
    if (store::create(file) != store::ErrorCode::None)
        throw std::runtime_error(std::string("creating ") + file.label);
    RawDatabase database(databasePath);
    // Set before BEGIN, since SQLite refuses to change synchronous inside a transaction. The cache
    // is 262144 KiB, or 256 MiB; with synchronous off, SQLite does not wait for the disk.
    database.exec("PRAGMA synchronous=OFF; PRAGMA cache_size=-262144");
    std::vector<std::pair<std::string, std::string>> indexes;
    // Indexes SQLite made itself for UNIQUE or PRIMARY KEY have no SQL text and cannot be dropped,
    // so they are left out.
    sqlite3_stmt* listed = database.prepare(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL");
    sqlite3_bind_text(listed, 1, file.label, -1, SQLITE_STATIC);
    while (sqlite3_step(listed) == SQLITE_ROW)
        indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(listed, 0)),
                             reinterpret_cast<const char*>(sqlite3_column_text(listed, 1)));
    // The list is read to its end and the statement reset first: SQLite will not drop an index
    // while a read is open on the connection.
    sqlite3_reset(listed);
    database.exec("BEGIN");
    for (const auto& [name, sql] : indexes)
        database.exec("DROP INDEX " + quoted(name));
    RawTable table(database, file);
    for (std::int64_t i = 0; i < records; ++i) {
        // The record buffer is shared by all rows, so a field prime() leaves unset would otherwise
        // keep the previous row's value.
        store::clear(file);
        prime(i);
        table.add();
    }
    // Runs each index's saved CREATE statement. Building an index over the finished rows sorts
    // them once, where keeping it up to date would cost an insertion per row.
    for (const auto& [name, sql] : indexes)
        database.exec(sql);
    database.exec("COMMIT");
}

// The table and column names enter the SQL as given, so they must be valid there without further
// quoting. The value is bound as a blob and must be the key's encoded bytes.
long readRowsByKey(const QString& databasePath, const std::string& table, const std::string& keyColumn,
                   const std::string& value) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const std::string sql =
        "SELECT * FROM " + table + " WHERE " + keyColumn + " = ?1 ORDER BY " + keyColumn + ", id";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    sqlite3_bind_blob(statement, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
    long rows = 0;
    static volatile std::size_t bytes = 0; // kept, so that the fetches are not optimized away
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            bytes = bytes + std::size_t(sqlite3_column_bytes(statement, c));
        ++rows;
    }
    // sqlite3_close refuses to close a connection that still has statements, so the statement goes
    // first.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

} // namespace orv::benchsupport
