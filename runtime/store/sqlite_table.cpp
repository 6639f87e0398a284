/*
 * Reads, writes and maintains the records of one label through cached statements on a connection
 * that other tables may share. A read turns a Seek into a statement, decodes the row into image_
 * and then copies it to the program's buffer; with read-ahead on, the statement stays open and the
 * next read in line merely steps it. Adds and rewrites go from the buffer to the row and then
 * refresh the image, which lets update() store just the columns that differ. Where a key is
 * unique, they also take account of rows still waiting for their key values, recognised by a NULL
 * checksum.
 */
#include "store/sqlite_table.h"

#include "store/sqlite_maintenance.h"
#include "store/sqlite_rows.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace orv::store::backend {
namespace {

StoreError ok() {
    return {};
}

bool failed(const StoreError& error) {
    return error.code != ErrorCode::None;
}

// A key value above every stored one: one byte longer than the key, all ones.
std::string beyondEveryKey(std::size_t width) {
    // Blobs compare bytewise and, when one is a prefix of the other, the longer is greater. For a
    // key 4 bytes wide this gives five FF bytes, which sorts above even a stored key of four FF
    // bytes.
    return std::string(width + 1, '\xFF');
}

// The value must outlive the statement's run. An empty value is an empty blob, not NULL.
void bindBlob(sqlite3_stmt* statement, int parameter, const std::string& value) {
    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy. A NULL parameter would make
    // comparisons such as `>= ?1` unknown, and the statement would find no row.
    sqlite3_bind_blob(statement, parameter, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                      SQLITE_STATIC);
}

} // namespace

// seeks_ has one entry more than there are keys, because entry 0 serves record order. guarded_ is
// set when at least one key is unique; without one, rows waiting for their key values cannot hide
// a duplicate and writes skip that check.
SqliteTable::SqliteTable(Connection& connection, const FileDecl& file, const QString& label, OpenMode mode,
                         ShareLock lock, std::function<void(Connection&)> release)
    : connection_(connection), file_(file), mode_(mode), lock_(std::move(lock)), release_(std::move(release)),
      schema_(schemaOf(file, label)), codec_(file), image_(file.bufferSize), seeks_(file.keys.size() + 1),
      guarded_(
          std::any_of(file.keys.begin(), file.keys.end(), [](const KeyDecl& key) { return key.unique; })) {
    // Balanced in the destructor; the session keeps the connection while this count is above zero.
    ++connection_.users;
}

SqliteTable::~SqliteTable() {
    // The open scan and the stream are ended while the connection surely still exists: release_
    // may close it, so it has to come last, after the count has dropped. The scan is ended only if
    // it is still this table's.
    if (connection_.scanning(scan_, this))
        connection_.endScan();
    if (streamed_)
        connection_.endStream();
    --connection_.users;
    release_(connection_);
}

// ---- statements --------------------------------------------------------------------------------

template <class MakeSql>
sqlite3_stmt* SqliteTable::statement(std::optional<sqlite3_stmt*>& cached, MakeSql makeSql,
                                     StoreError& error) {
    // The SQL text is built only on the first use. A failed preparation is not cached, so the next
    // call tries again.
    if (cached)
        return *cached;
    sqlite3_stmt* prepared = connection_.statement(makeSql(), error);
    if (prepared)
        cached = prepared;
    return prepared;
}

int SqliteTable::keyResultOf(int key) const {
    // Zero-based result column of the key value, which keyedSql() selects after the field columns;
    // -1 means record order, with no key in the row. With id, ver, chk and five fields in front,
    // the key is result 8.
    return key < 0 ? -1 : firstFieldResult + static_cast<int>(schema_.columns.size());
}

std::string SqliteTable::keyedSql(int key, Slot slot) const {
    const std::string column = quoted(schema_.keyColumns[static_cast<std::size_t>(key)]);
    const std::string select = "SELECT " + schema_.selectList + ", " + column + " FROM " + schema_.table;
    const std::string ascending = " ORDER BY " + column + ", id";
    const std::string descending = " ORDER BY " + column + " DESC, id DESC";
    // Within one key value records follow their positions; the two halves of a compound are each
    // an index range, merged in key order.
    const std::string byNumber = std::to_string(keyResultOf(key) + 1);
    switch (slot) {
    // Rows whose key column is NULL, as an optional key without a value has, match none of these
    // comparisons, so they do not appear when reading by that key.
    case ForwardValue:
        return select + " WHERE " + column + " >= ?1" + ascending;
    case BackwardValue:
        return select + " WHERE " + column + " <= ?1" + descending;
    // Continues from one exact record among duplicates. With rows (A,3), (A,7) and (B,2),
    // ForwardAfter from A and 3 yields (A,7), then (B,2); ForwardAt yields (A,3) first.
    case ForwardAt:
    case ForwardAfter:
        return select + " WHERE " + column + " = ?1 AND id " + (slot == ForwardAt ? ">=" : ">") +
               " ?2 UNION ALL " + select + " WHERE " + column + " > ?1 ORDER BY " + byNumber + ", 1";
    case BackwardAt:
    case BackwardAfter:
        return select + " WHERE " + column + " = ?1 AND id " + (slot == BackwardAt ? "<=" : "<") +
               " ?2 UNION ALL " + select + " WHERE " + column + " < ?1 ORDER BY " + byNumber +
               " DESC, 1 DESC";
    // Among duplicates, the record with the lowest position is the one found.
    case Equal:
        return select + " WHERE " + column + " = ?1 ORDER BY id LIMIT 1";
    // The excluded id lets a record keep its own key value without counting as its own duplicate.
    case Other:
        return "SELECT 1 FROM " + schema_.table + " WHERE " + column + " = ?1 AND id <> ?2 LIMIT 1";
    case Values: // the key's index alone
        return "SELECT " + column + " FROM " + schema_.table + " WHERE " + column + " >= ?1 ORDER BY " + column;
    case Slots:
        break;
    }
    return {};
}

std::string SqliteTable::physicalSql(Slot slot) const {
    const std::string select = "SELECT " + schema_.selectList + " FROM " + schema_.table;
    switch (slot) {
    case ForwardAt:
        return select + " WHERE id >= ?1 ORDER BY id";
    case ForwardAfter:
        return select + " WHERE id > ?1 ORDER BY id";
    case BackwardAt:
        return select + " WHERE id <= ?1 ORDER BY id DESC";
    case BackwardAfter:
        return select + " WHERE id < ?1 ORDER BY id DESC";
    case Equal:
        return select + " WHERE id = ?1";
    default:
        return {};
    }
}

sqlite3_stmt* SqliteTable::keyStatement(int key, Slot slot, StoreError& error) {
    // Key -1 stands for record order and uses entry 0; key 0 uses entry 1, and so on.
    return statement(
        seeks_[static_cast<std::size_t>(key + 1)][slot],
        [&] { return key < 0 ? physicalSql(slot) : keyedSql(key, slot); }, error);
}

sqlite3_stmt* SqliteTable::prepareSeek(const Seek& seek, StoreError& error) {
    if (seek.key < 0) {
        // In record order only After leaves out the starting id. Start becomes an inclusive bound
        // at the lowest or highest possible id, so it finds the first or last record without SQL
        // of its own.
        const bool at = seek.bound != Bound::After;
        const Slot slot = seek.forward ? (at ? ForwardAt : ForwardAfter) : (at ? BackwardAt : BackwardAfter);
        sqlite3_stmt* prepared = keyStatement(-1, slot, error);
        const RecordId start =
            seek.forward ? std::numeric_limits<RecordId>::min() : std::numeric_limits<RecordId>::max();
        if (prepared)
            sqlite3_bind_int64(prepared, 1, seek.bound == Bound::Start ? start : seek.id);
        return prepared;
    }
    if (seek.bound == Bound::Start || seek.bound == Bound::Value) {
        sqlite3_stmt* prepared = keyStatement(seek.key, seek.forward ? ForwardValue : BackwardValue, error);
        // Kept in a member because the bound bytes are not copied, and a scan may go on stepping
        // the statement after this call and the caller's Seek are gone.
        if (seek.bound == Bound::Value)
            seekValue_ = seek.value;
        else
            seekValue_ = seek.forward ? std::string() : beyondEveryKey(keyWidth(file_, file_.keys[seek.key]));
        if (prepared)
            bindBlob(prepared, 1, seekValue_);
        return prepared;
    }
    // At and After need the id as well as the key value, to find the place among records with
    // equal keys.
    const bool at = seek.bound == Bound::At;
    const Slot slot = seek.forward ? (at ? ForwardAt : ForwardAfter) : (at ? BackwardAt : BackwardAfter);
    sqlite3_stmt* prepared = keyStatement(seek.key, slot, error);
    seekValue_ = seek.value;
    if (prepared) {
        bindBlob(prepared, 1, seekValue_);
        sqlite3_bind_int64(prepared, 2, seek.id);
    }
    return prepared;
}

// ---- reading -----------------------------------------------------------------------------------

StoreError SqliteTable::stepRow(sqlite3_stmt* prepared, int keyResult, Record& out, StoreError notFound) {
    // Running out of rows is reported with the caller's own code: a sequential read and a direct
    // lookup answer differently.
    const int rc = sqlite3_step(prepared);
    if (rc == SQLITE_DONE)
        return notFound;
    if (rc != SQLITE_ROW)
        return sqliteError(connection_.handle(), rc);
    // Decoding overwrites image_, so until it succeeds the image must not pass for any record.
    // Positions start at 1 under AUTOINCREMENT, so 0 fits none.
    imageId_ = 0;
    if (StoreError error = decodeRow(prepared, codec_, image_.data(), keyResult, out); failed(error))
        return error;
    imageId_ = out.id;
    imageVersion_ = out.version;
    // Copied only after a full decode, so a failed read leaves the program's buffer as it was.
    std::memcpy(file_.buffer, image_.data(), file_.bufferSize);
    return ok();
}

StoreError SqliteTable::read(const Seek& seek, Record& out) {
    // The open statement can be stepped on only if it is still this table's scan and the request
    // is for the record right after the last one returned, in the same key and direction. Any
    // difference, for instance after a jump to another record, starts a new statement.
    const bool goesOn = readAhead_ && connection_.scanning(scan_, this) && seek.bound == Bound::After &&
                        seek.key == scanSeek_.key && seek.forward == scanSeek_.forward &&
                        seek.id == scanSeek_.id && seek.value == scanSeek_.value;
    StoreError error;
    sqlite3_stmt* prepared = scan_;
    if (!goesOn) {
        // Ends whichever scan the connection has, perhaps another table's; that table notices
        // through scanning() at its next read.
        connection_.endScan();
        scan_ = nullptr;
        prepared = prepareSeek(seek, error);
        if (!prepared)
            return error;
    }
    StatementUse use(prepared);
    error = stepRow(prepared, keyResultOf(seek.key), out, {ErrorCode::RecordNotAvailable});
    // scanSeek_ is set to the request that would continue from here: After the record just read.
    // The next read compares itself with it.
    if (readAhead_ && !failed(error)) {
        use.keep();
        scan_ = prepared;
        scanSeek_.key = seek.key;
        scanSeek_.bound = Bound::After;
        scanSeek_.forward = seek.forward;
        scanSeek_.value.assign(out.key); // keeps its room from one read to the next
        scanSeek_.id = out.id;
        connection_.keepScan(prepared, this);
    } else {
        // At the end of the file, after an error or with read-ahead off, no statement stays open.
        if (connection_.scanning(prepared, this))
            connection_.endScan();
        scan_ = nullptr;
    }
    return error;
}

StoreError SqliteTable::readEqual(int key, const std::string& value, Record& out) {
    connection_.endScan();
    StoreError error;
    sqlite3_stmt* prepared = keyStatement(key, Equal, error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    bindBlob(prepared, 1, value);
    return stepRow(prepared, keyResultOf(key), out, {ErrorCode::RecordNotFound});
}

StoreError SqliteTable::readId(RecordId id, Record& out) {
    connection_.endScan();
    StoreError error;
    sqlite3_stmt* prepared = keyStatement(-1, Equal, error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    sqlite3_bind_int64(prepared, 1, id);
    return stepRow(prepared, -1, out, {ErrorCode::RecordNotFound});
}

// Looks in two places: among the values of rows waiting for their keys, then in the key column
// itself. A match in either is enough. The record `except` is left out of both, so a record does
// not conflict with itself.
StoreError SqliteTable::holdsOther(int key, const std::string& value, RecordId except, bool& found) {
    connection_.endScan();
    StoreError error;
    bool held = false;
    if (waitingRowsToKey(error)) {
        findings_.clear();
        error = keyWaitingRows(connection_, schema_, file_, codec_, findings_, [&](const HeldValues& values) {
            held = values.holds(static_cast<std::size_t>(key), value, except);
            return ok();
        });
    }
    // waitingRowsToKey() also returns false when its look failed, so the error has to be tested
    // outside the branch as well.
    if (failed(error))
        return error;
    sqlite3_stmt* prepared = keyStatement(key, Other, error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    bindBlob(prepared, 1, value);
    sqlite3_bind_int64(prepared, 2, except);
    const int rc = sqlite3_step(prepared);
    found = held || rc == SQLITE_ROW;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? ok() : sqliteError(connection_.handle(), rc);
}

// Visits values in ascending order from `from`, once per record, so duplicates come repeatedly.
// Returning false from `visit` stops the walk without an error.
StoreError SqliteTable::scanKeyValues(int key, const std::string& from,
                                      const std::function<bool(std::string_view)>& visit) {
    connection_.endScan();
    StoreError error;
    sqlite3_stmt* prepared = keyStatement(key, Values, error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    bindBlob(prepared, 1, from);
    int rc = SQLITE_DONE;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
        // Points into SQLite's memory, which the next step invalidates; `visit` must copy what it
        // wants to keep.
        const std::string_view value(static_cast<const char*>(sqlite3_column_blob(prepared, 0)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(prepared, 0)));
        if (!visit(value))
            return ok();
    }
    return rc == SQLITE_DONE ? ok() : sqliteError(connection_.handle(), rc);
}

StoreError SqliteTable::count(std::int64_t& records) {
    connection_.endScan();
    StoreError error;
    sqlite3_stmt* prepared = statement(
        count_, [&] { return "SELECT count(*) FROM " + schema_.table; }, error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    const int rc = sqlite3_step(prepared);
    // count(*) yields one row even for an empty table, so anything else is an error.
    if (rc != SQLITE_ROW)
        return sqliteError(connection_.handle(), rc);
    records = sqlite3_column_int64(prepared, 0);
    return ok();
}

// ---- writing -----------------------------------------------------------------------------------

StoreError SqliteTable::stepWrite(sqlite3_stmt* prepared) {
    const int rc = sqlite3_step(prepared);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? ok() : sqliteError(connection_.handle(), rc);
}

StoreError SqliteTable::stepRewrite(sqlite3_stmt* prepared, std::int64_t& newVersion, bool& done) {
    const int rc = sqlite3_step(prepared);
    // RETURNING gives a row when the WHERE clause matched, and SQLITE_DONE when it matched
    // nothing. The latter is no error here: `done` is false and newVersion is left alone. One step
    // is enough, as SQLite makes the change before it returns the first row.
    done = rc == SQLITE_ROW;
    if (done)
        newVersion = sqlite3_column_int64(prepared, 0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? ok() : sqliteError(connection_.handle(), rc);
}

// Records what the row now holds, so that a following update of the same record is compared with
// the values just written and not with those read earlier.
void SqliteTable::keepImage(RecordId id, std::int64_t version) {
    std::memcpy(image_.data(), file_.buffer, file_.bufferSize);
    imageId_ = id;
    imageVersion_ = version;
}

// The parameter order must match bindRow(): checksum, fields, keys. Two fields and one key give
// VALUES (1, ?1, ?2, ?3, ?4). The id is left out so that SQLite assigns it.
std::string SqliteTable::insertSql() const {
    std::string sql = "INSERT INTO " + schema_.table + " (ver, chk";
    std::string values = ") VALUES (1, ?1";
    int parameter = 2;
    for (const ColumnDecl& column : schema_.columns) {
        sql += ", " + quoted(column.name);
        values += ", ?" + std::to_string(parameter++);
    }
    for (const std::string& key : schema_.keyColumns) {
        sql += ", " + quoted(key);
        values += ", ?" + std::to_string(parameter++);
    }
    return sql + values + ")";
}

bool SqliteTable::heldByWaitingRow(const HeldValues& held, RecordId except) const {
    const char* buffer = static_cast<const char*>(file_.buffer);
    for (std::size_t key = 0; key < file_.keys.size(); ++key) {
        if (!file_.keys[key].unique)
            continue;
        // An optional key without a value cannot collide, so it is passed over.
        const std::optional<std::string> value = encodeKey(file_, file_.keys[key], buffer);
        if (value && held.holds(key, *value, except))
            return true;
    }
    return false;
}

// Runs `write` from within the keying, once the values held by the waiting rows are known. If one
// of them has a unique key value of the buffer, the write is not tried and DuplicateKey is
// returned. An empty `write` means keying alone.
StoreError SqliteTable::withWaitingRowsKeyed(RecordId except, const std::function<StoreError()>& write) {
    findings_.clear();
    return keyWaitingRows(connection_, schema_, file_, codec_, findings_, [&](const HeldValues& held) {
        if (!write)
            return ok();
        return heldByWaitingRow(held, except) ? StoreError{ErrorCode::DuplicateKey} : write();
    });
}

bool SqliteTable::waitingRowsToKey(StoreError& error) {
    return guarded_ && mode_.access == Access::ReadWrite && hasWaitingRows(connection_, schema_, error);
}

StoreError SqliteTable::stepInsert(Record& out) {
    StoreError error;
    sqlite3_stmt* prepared = statement(
        insert_, [&] { return insertSql(); }, error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    bindRow(prepared, codec_, file_, static_cast<const char*>(file_.buffer), keyValues_);
    if (error = stepWrite(prepared); failed(error))
        return error;
    // Must be read straight after the insert, because the connection remembers only its latest
    // one. Version 1 is the literal in insertSql().
    out.id = sqlite3_last_insert_rowid(connection_.handle());
    out.version = 1;
    keepImage(out.id, out.version);
    return ok();
}

// The look for waiting rows and the add are one transaction (the task's own when it has one), so
// that no other program's row comes between them. (An INSERT ... SELECT guarded by the look would
// be one statement, but SQLite materialises a select from the table it inserts into.)
StoreError SqliteTable::insert(Record& out) {
    connection_.endScan();
    if (!guarded_)
        return stepInsert(out);
    // Autocommit is on exactly when no transaction is open. Only a transaction begun here may be
    // ended here; the task's own is left to the task.
    const bool ownTransaction = sqlite3_get_autocommit(connection_.handle()) != 0;
    if (ownTransaction) {
        if (StoreError error = connection_.beginStream(); failed(error))
            return error;
    }
    StoreError error;
    // Exception 0 matches no record: a new one has no position yet, so the values of all waiting
    // rows count.
    if (hasWaitingRows(connection_, schema_, error))
        error = withWaitingRowsKeyed(0, [&] { return stepInsert(out); });
    else if (!failed(error))
        error = stepInsert(out);
    // A failed statement has undone its own change and a failed keying its own: what is left is
    // whole.
    const StoreError committed = ownTransaction ? connection_.endStream() : StoreError{};
    // The error of the add takes precedence over one from ending the transaction.
    return failed(error) ? error : committed;
}

// `written` lists the fields first and then the keys. With three fields, marks at 1 and 3 and
// `parameter` at 3, this gives the second field = ?3 and the first key = ?4, and leaves
// `parameter` at 5 for the caller. Each part starts with a comma because `chk = ?1` stands before
// it.
std::string SqliteTable::assignments(const std::vector<bool>& written, int& parameter) const {
    const std::size_t fields = schema_.columns.size();
    std::string sql;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i])
            sql += ", " + quoted(i < fields ? schema_.columns[i].name : schema_.keyColumns[i - fields]) +
                   " = ?" + std::to_string(parameter++);
    }
    return sql;
}

// Being part of the UPDATE itself, the test leaves no gap between looking and writing. The
// record's own row may be waiting, since the rewrite gives it a checksum and keys.
std::string SqliteTable::waitingRowsGuard(const std::string& idParameter) const {
    return " AND NOT EXISTS (SELECT 1 FROM " + schema_.table + " WHERE chk IS NULL AND id <> ?" +
           idParameter + ")";
}

// With two fields and one key, ?1 is the checksum, ?2 to ?4 the values, ?5 the id and ?6 the
// watched version. coalesce lets a row whose ver is NULL start again at 1, and IS also matches a
// NULL version where = would not.
std::string SqliteTable::rewriteSql(bool watched, bool guarded) const {
    int parameter = 2;
    const std::vector<bool> everything(schema_.columns.size() + schema_.keyColumns.size(), true);
    std::string sql = "UPDATE " + schema_.table + " SET ver = coalesce(ver, 0) + 1, chk = ?1" +
                      assignments(everything, parameter);
    const std::string id = std::to_string(parameter);
    sql += " WHERE id = ?" + id;
    if (watched)
        sql += " AND ver IS ?" + std::to_string(parameter + 1);
    if (guarded)
        sql += waitingRowsGuard(id);
    return sql + " RETURNING ver";
}

// ?1 the new checksum, ?2 the image's, then the changed values, the id and the image's version.
// The checksum the row has must be the image's as the codec writes it: a row whose stored values
// are not the codec's own (another program wrote them and they were only keyed since) is rewritten
// whole, so that every column is stored as the codec writes it.
std::string SqliteTable::changedRewriteSql(const std::vector<bool>& changed) const {
    int parameter = 3;
    std::string sql =
        "UPDATE " + schema_.table + " SET ver = ver + 1, chk = ?1" + assignments(changed, parameter);
    const std::string id = std::to_string(parameter);
    sql += " WHERE id = ?" + id + " AND ver IS ?" + std::to_string(parameter + 1) + " AND chk IS ?2";
    if (guarded_)
        sql += waitingRowsGuard(id);
    return sql + " RETURNING ver";
}

StoreError SqliteTable::missingRecordError(RecordId id, bool watched) {
    // A watched rewrite or erase reports RecordChanged even when the record is gone. Without a
    // watch the row is looked up: if it exists the answer is RecordChanged, otherwise
    // RecordNotFound.
    if (watched)
        return {ErrorCode::RecordChanged};
    StoreError error;
    sqlite3_stmt* prepared = statement(
        versionOf_, [&] { return "SELECT ver FROM " + schema_.table + " WHERE id = ?1"; }, error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    sqlite3_bind_int64(prepared, 1, id);
    const int rc = sqlite3_step(prepared);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
        return {rc == SQLITE_ROW ? ErrorCode::RecordChanged : ErrorCode::RecordNotFound};
    return sqliteError(connection_.handle(), rc);
}

// `done` false when no row was rewritten: the record is gone, has changed, or (guarded) rows wait
// for their keys.
StoreError SqliteTable::stepUpdate(RecordId id, const std::int64_t* expectedVersion, bool guarded,
                                   std::int64_t& newVersion, bool& done) {
    const bool watched = expectedVersion != nullptr;
    StoreError error;
    // Four statements, numbered by the two conditions: unwatched and unguarded is 0, watched and
    // guarded is 3.
    sqlite3_stmt* prepared = statement(
        rewrite_[(watched ? 2 : 0) + (guarded ? 1 : 0)], [&] { return rewriteSql(watched, guarded); }, error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    // bindRow() returns the next free parameter, which has to be the number rewriteSql() gave the
    // id.
    const int parameter =
        bindRow(prepared, codec_, file_, static_cast<const char*>(file_.buffer), keyValues_);
    sqlite3_bind_int64(prepared, parameter, id);
    if (watched)
        sqlite3_bind_int64(prepared, parameter + 1, *expectedVersion);
    return stepRewrite(prepared, newVersion, done);
}

void SqliteTable::markChanged() {
    const char* buffer = static_cast<const char*>(file_.buffer);
    const std::vector<ColumnDecl>& columns = schema_.columns;
    changed_.assign(columns.size() + file_.keys.size(), false);
    // Fields are compared as raw bytes at their place in the record buffer, before any encoding.
    for (std::size_t i = 0; i < columns.size(); ++i)
        changed_[i] =
            std::memcmp(buffer + columns[i].offset, image_.data() + columns[i].offset, columns[i].size) != 0;
    keyValues_.clear();
    for (std::size_t key = 0; key < file_.keys.size(); ++key) {
        keyValues_.push_back(encodeKey(file_, file_.keys[key], buffer));
        // Compared in encoded form, so a key is written only if its stored value would differ; an
        // optional key gaining or losing its value counts as a change.
        changed_[columns.size() + key] =
            keyValues_.back() != encodeKey(file_, file_.keys[key], image_.data());
    }
}

StoreError SqliteTable::stepChangedUpdate(RecordId id, const std::int64_t* expectedVersion,
                                          std::int64_t& newVersion, bool& done) {
    done = false;
    // Without an image of this very record at the expected version there is nothing to compare
    // with. Returning success with `done` false sends update() on to the whole rewrite.
    if (imageId_ != id || (expectedVersion && *expectedVersion != imageVersion_))
        return ok();
    markChanged();
    // One statement is kept for each set of changed columns met so far, so a program that keeps
    // changing the same fields prepares its SQL once.
    auto cached = changedRewrites_.find(changed_);
    if (cached == changedRewrites_.end()) {
        StoreError error;
        sqlite3_stmt* prepared = connection_.statement(changedRewriteSql(changed_), error);
        if (!prepared)
            return error;
        cached = changedRewrites_.emplace(changed_, prepared).first;
    }
    sqlite3_stmt* prepared = cached->second;
    StatementUse use(prepared);
    const int parameter = bindChangedRow(prepared, codec_, static_cast<const char*>(file_.buffer),
                                         image_.data(), changed_, keyValues_);
    sqlite3_bind_int64(prepared, parameter, id);
    // The image's version is required even when the caller watches nothing: the columns left out
    // are right only if the row is still the one the image shows.
    sqlite3_bind_int64(prepared, parameter + 1, imageVersion_);
    return stepRewrite(prepared, newVersion, done);
}

// Tries the narrow rewrite first. If it matched no row, because there is no usable image, the row
// has moved on or rows are waiting, the whole rewrite decides the outcome.
StoreError SqliteTable::update(RecordId id, const std::int64_t* expectedVersion, std::int64_t& newVersion) {
    connection_.endScan();
    bool done = false;
    StoreError error = stepChangedUpdate(id, expectedVersion, newVersion, done);
    if (!failed(error) && !done)
        error = rewriteWhole(id, expectedVersion, newVersion);
    if (!failed(error))
        keepImage(id, newVersion);
    return error;
}

StoreError SqliteTable::rewriteWhole(RecordId id, const std::int64_t* expectedVersion,
                                     std::int64_t& newVersion) {
    bool done = false;
    // The guarded statement covers the usual case in one step. If it changes nothing and rows are
    // waiting, they are keyed and the rewrite is repeated without the guard, since
    // withWaitingRowsKeyed() has by then compared the unique keys.
    StoreError error = stepUpdate(id, expectedVersion, guarded_, newVersion, done);
    if (failed(error) || done)
        return error;
    if (guarded_ && hasWaitingRows(connection_, schema_, error)) {
        error = withWaitingRowsKeyed(
            id, [&] { return stepUpdate(id, expectedVersion, false, newVersion, done); });
        if (failed(error) || done)
            return error;
    }
    // No row was rewritten and waiting rows do not explain it, so the cause is the record itself.
    return failed(error) ? error : missingRecordError(id, expectedVersion != nullptr);
}

StoreError SqliteTable::erase(RecordId id, const std::int64_t* expectedVersion) {
    connection_.endScan();
    const bool watched = expectedVersion != nullptr;
    StoreError error;
    sqlite3_stmt* prepared = statement(
        watched ? eraseWatched_ : erase_,
        [&] { return "DELETE FROM " + schema_.table + " WHERE id = ?1" + (watched ? " AND ver IS ?2" : ""); },
        error);
    if (!prepared)
        return error;
    StatementUse use(prepared);
    sqlite3_bind_int64(prepared, 1, id);
    if (watched)
        sqlite3_bind_int64(prepared, 2, *expectedVersion);
    if (error = stepWrite(prepared); failed(error))
        return error;
    // A DELETE that matches nothing still succeeds in SQLite, so the number of changed rows tells
    // whether the record was there.
    return sqlite3_changes(connection_.handle()) > 0 ? ok() : missingRecordError(id, watched);
}

// ---- maintenance -------------------------------------------------------------------------------

StoreError SqliteTable::build(const BuildProgress& progress) {
    connection_.endScan();
    findings_.clear();
    return rebuildTable(connection_, schema_, file_, progress, findings_);
}

StoreError SqliteTable::pack() {
    // Works on the whole database, not just this label, and SQLite refuses it inside a
    // transaction. Record positions survive, because id is an INTEGER PRIMARY KEY.
    return connection_.exec("VACUUM");
}

StoreError SqliteTable::stream() {
    const StoreError error = connection_.beginStream();
    // Stays set if a later call fails, so the destructor still ends a stream that began earlier.
    streamed_ = streamed_ || !failed(error);
    return error;
}

StoreError SqliteTable::flush() {
    // Cleared first, so the destructor does not end the stream a second time, even if ending it
    // fails here.
    streamed_ = false;
    return connection_.endStream();
}

void SqliteTable::setReadAhead(bool on) {
    readAhead_ = on;
    // Turning read-ahead off closes the open scan at once; turning it on takes effect with the
    // next read.
    if (!on && connection_.scanning(scan_, this))
        connection_.endScan();
    if (!on)
        scan_ = nullptr;
}

// ---- opening -----------------------------------------------------------------------------------

StoreError SqliteTable::verify() {
    const StoreError error = verifySchema(connection_, schema_, file_);
    // Indexes are examined only once the schema is known to match. SqliteSession::open() still
    // hands out the table with this code.
    if (!failed(error) && indexesDamaged(connection_, schema_.label))
        return {ErrorCode::KeyFileMustBeRebuilt};
    return error;
}

StoreError SqliteTable::repairUnchecked() {
    StoreError error;
    // Also returns here when the look itself failed, with `error` then set. A table opened for
    // reading leaves the waiting rows as they are.
    if (mode_.access != Access::ReadWrite || !hasWaitingRows(connection_, schema_, error))
        return error;
    return withWaitingRowsKeyed(0, {});
}

} // namespace orv::store::backend
