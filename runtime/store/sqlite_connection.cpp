/*
 * Turns SQLite results into the store's errors and runs one connection's transactions, cached
 * statements and its single read-ahead scan. Result codes go through sqliteError(), which runs a
 * structural check of the database when corruption is reported, to tell index damage from damage
 * to the rows. A connection is either in autocommit, in a frame or in a stream; beginning a frame
 * commits a running stream first. Statements run through exec() end the kept scan beforehand, so
 * no read lock outlives a transaction's end. The damage found per database path is shared by all
 * connections of the process.
 */
#include "store/sqlite_connection.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace orv::store::backend {
namespace {

// Prefers the operating system's error number that the engine kept, since it names the cause
// better than the engine's general text. Without a handle only the fixed text for the result code
// can be had.
StoreError systemFailure(sqlite3* db, int extended) {
    const int error = db ? sqlite3_system_errno(db) : 0;
    if (error != 0)
        return {ErrorCode::FileSystemError, error, QString::fromLocal8Bit(std::strerror(error))};
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(extended);
    return {ErrorCode::FileSystemError, extended, QString::fromUtf8(text)};
}

// Sorts the reasons an open can fail by the system's error number: a missing file or folder and
// refused access have codes of their own, and the rest keep the system's number and text.
StoreError cannotOpen(sqlite3* db, int extended) {
    const int error = db ? sqlite3_system_errno(db) : 0;
    if (error == ENOENT)
        return {ErrorCode::FileNotFound};
    if (error == EACCES || error == EPERM || error == EROFS)
        return {ErrorCode::AccessDenied};
    return systemFailure(db, extended);
}

std::vector<std::pair<std::string, std::string>> rows(sqlite3* db, const char* sql) {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The engine's text pointers last only until the next step, so both columns are copied
            // at once; NULL becomes an empty string.
            const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* second = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            out.emplace_back(first ? first : "", second ? second : "");
        }
    }
    sqlite3_finalize(statement);
    return out;
}

// The tables whose indexes hold every fault the structural check finds: each fault lies in a tree
// whose root is an index's, or on such a root. Empty when the check finds no fault; nullopt when
// a fault lies elsewhere. Unused pages (left by an index forgotten at a rebuild) are no fault.
std::optional<std::set<std::string>> tablesWithDamagedIndexes(sqlite3* db) {
    // The check gives the single row "ok" or rows of fault text. The NULL only fills the second
    // column that rows() reads.
    const auto faults = rows(db, "SELECT quick_check, NULL FROM pragma_quick_check");
    std::map<std::string, std::string> tableOfRoot;
    for (const auto& [root, table] :
         rows(db, "SELECT CAST(rootpage AS TEXT), tbl_name FROM sqlite_schema WHERE type = 'index'"))
        tableOfRoot[root] = table;
    std::vector<std::string> lines;
    for (const auto& [row, unused] : faults) {
        // One row may carry several faults separated by line breaks; each must be judged alone, as
        // a single fault outside the indexes changes the answer.
        std::size_t at = 0;
        for (std::size_t end; (end = row.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(row.substr(at, end - at));
        lines.push_back(row.substr(at));
    }
    std::set<std::string> tables;
    for (const std::string& fault : lines) {
        if (fault.empty() || fault == "ok" || fault.rfind("*** in database", 0) == 0 ||
            fault.find("never used") != std::string::npos)
            continue;
        // "Tree <root> page <page>...: ..." inside a tree, "Page <page>: ..." on a tree's root.
        const bool inTree = fault.rfind("Tree ", 0) == 0;
        if (!inTree && fault.rfind("Page ", 0) != 0)
            return std::nullopt;
        // The root page number starts at offset 5 in both forms: "Tree 12 page 40 cell 3: ..." is
        // cut at the next space and gives "12", "Page 7: ..." is cut at the colon and gives "7". A
        // root that is not an index's belongs to a table or to the schema, whose loss cannot be
        // made good from the rows.
        const auto table = tableOfRoot.find(fault.substr(5, fault.find_first_of(inTree ? " " : ":", 5) - 5));
        if (table == tableOfRoot.end())
            return std::nullopt;
        tables.insert(table->second);
    }
    return tables;
}

// Per database, the tables whose indexes were found damaged by the check made at the first open
// of the run (the check reads every page: once per database).
std::map<QString, std::set<std::string>>& indexDamage() {
    static std::map<QString, std::set<std::string>> damage;
    return damage;
}

} // namespace

StoreError sqliteError(sqlite3* db, int rc) {
    // The low byte of an extended code is the primary one: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xFF is 19, SQLITE_CONSTRAINT. The switch therefore works on primary codes while the
    // branches can still tell the finer cases apart.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    switch (extended & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return {};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {ErrorCode::FileLocked};
    case SQLITE_CONSTRAINT:
        if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
            return {ErrorCode::DuplicateKey};
        return systemFailure(db, extended);
    case SQLITE_NOTADB:
        return {ErrorCode::InvalidDataFile};
    case SQLITE_CORRUPT: {
        // SQLITE_CORRUPT_INDEX already names an index, so the costly check is spared. For other
        // corruption only a non-empty set of tables allows a rebuild of the keys; no fault found,
        // or one elsewhere, counts as damage to the data.
        const auto indexes =
            db && extended != SQLITE_CORRUPT_INDEX ? tablesWithDamagedIndexes(db) : std::nullopt;
        return {extended == SQLITE_CORRUPT_INDEX || (indexes && !indexes->empty())
                    ? ErrorCode::KeyFileMustBeRebuilt
                    : ErrorCode::InvalidDataFile};
    }
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return {ErrorCode::AccessDenied};
    case SQLITE_CANTOPEN:
        return cannotOpen(db, extended);
    case SQLITE_ERROR:
        // A table stands for a file here, so a missing table is a missing file. The comparison
        // covers the 13 characters before the table's name.
        if (db && std::strncmp(sqlite3_errmsg(db), "no such table", 13) == 0)
            return {ErrorCode::FileNotFound};
        return systemFailure(db, extended);
    default:
        return systemFailure(db, extended);
    }
}

// Runs the check at the first ask for a path and answers from the map afterwards. A fault outside
// the indexes is stored as an empty set, so it does not count as index damage.
bool indexesDamaged(Connection& connection, const std::string& table) {
    auto& damage = indexDamage();
    auto checked = damage.find(connection.path());
    if (checked == damage.end())
        checked =
            damage
                .emplace(connection.path(),
                         tablesWithDamagedIndexes(connection.handle()).value_or(std::set<std::string>{}))
                .first;
    return checked->second.contains(table);
}

// Only forgets the finding for this table. When the path has not been checked yet there is nothing
// to forget, and a later first ask makes its own check.
void indexesRebuilt(Connection& connection, const std::string& table) {
    if (auto checked = indexDamage().find(connection.path()); checked != indexDamage().end())
        checked->second.erase(table);
}

StoreError Connection::open(const QString& path, bool create, std::unique_ptr<Connection>& out) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const StoreError error = sqliteError(db, rc);
        sqlite3_close_v2(db);
        return error;
    }
    sqlite3_extended_result_codes(db, 1);
    std::unique_ptr<Connection> connection(new Connection(db, path));
    sqlite3_busy_handler(db, &Connection::waitWhileBusy, connection.get());
    for (const char* pragma :
         {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA cache_size=-16384"}) {
        if (StoreError error = connection->exec(pragma); error.code != ErrorCode::None)
            return error;
    }
    out = std::move(connection);
    return {};
}

// Clearing the flag first stops a queued endScan() from touching the object. Statements are
// finalised before the rollback and the close, and a frame or stream still open is given up, not
// committed.
Connection::~Connection() {
    *alive_ = false;
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    if (frame_ || streaming_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

// The cache owns the statement, keyed by its exact SQL text: callers reset it but must never
// finalise it. `error` is written only on failure, and a failed text is not cached, so the next
// call tries again.
sqlite3_stmt* Connection::statement(const std::string& sql, StoreError& error) {
    auto found = statements_.find(sql);
    if (found != statements_.end())
        return found->second;
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (rc != SQLITE_OK) {
        error = sqliteError(db_, rc);
        sqlite3_finalize(prepared);
        return nullptr;
    }
    statements_.emplace(sql, prepared);
    return prepared;
}

StoreError Connection::exec(const std::string& sql) {
    endScan();
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? StoreError{} : sqliteError(db_, rc);
}

void Connection::keepScan(sqlite3_stmt* statement, const void* owner) {
    // Keeping the same scan again queues no second call: the one queued at the start ends it when
    // the event loop next runs.
    if (scan_ == statement && scanOwner_ == owner)
        return;
    endScan();
    scan_ = statement;
    scanOwner_ = owner;
    // No read may stay open while the program waits for events: it would keep every other
    // station from committing.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // The queued call may run after the connection is destroyed. The weak pointer then fails
        // to lock, and `this` is not used.
        std::weak_ptr<bool> alive = alive_;
        QMetaObject::invokeMethod(
            app,
            [this, alive] {
                if (auto held = alive.lock(); held && *held)
                    endScan();
            },
            Qt::QueuedConnection);
    }
}

// The reset gives up the read but leaves the statement in the cache, ready to be run again.
void Connection::endScan() {
    if (scan_)
        sqlite3_reset(scan_);
    scan_ = nullptr;
    scanOwner_ = nullptr;
}

// The engine calls this with attempts counted from 0 for each wait, so 0 starts the clock.
// Returning 0 makes it give up with a busy result, 1 makes it try again; with 2000 ms allowed it
// tries about every millisecond until 2000 ms have passed.
int Connection::waitWhileBusy(void* connection, int attempts) {
    auto* self = static_cast<Connection*>(connection);
    const auto now = std::chrono::steady_clock::now();
    if (attempts == 0)
        self->busySince_ = now;
    if (now - self->busySince_ >= std::chrono::milliseconds(self->busyMilliseconds_))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// The wait applies to this one statement and the default is put back whatever the outcome.
// IMMEDIATE takes the write lock at the start, so a conflict shows here and not at a later write.
StoreError Connection::beginImmediate(int waitMilliseconds) {
    busyMilliseconds_ = waitMilliseconds;
    const StoreError error = exec("BEGIN IMMEDIATE");
    busyMilliseconds_ = defaultBusyMilliseconds;
    return error;
}

// A commit that fails, on a busy file for one, can leave the transaction open; it is rolled back
// so that the connection returns to autocommit. The error is taken before that.
StoreError Connection::commit() {
    const StoreError error = exec("COMMIT");
    if (error.code != ErrorCode::None && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return error;
}

// SQLite does not nest transactions, so a stream's writes are committed first, and a failure there
// stops the frame. A wait of 3 becomes 3000 ms; zero or less gives up at the first conflict.
StoreError Connection::beginFrame(int waitSeconds) {
    if (streaming_) {
        if (StoreError error = endStream(); error.code != ErrorCode::None)
            return error;
    }
    const StoreError error = beginImmediate(std::max(waitSeconds, 0) * 1000);
    frame_ = error.code == ErrorCode::None;
    return error;
}

// The flag is cleared before the result is known, because commit() rolls back a transaction that
// it could not commit.
StoreError Connection::commitFrame() {
    frame_ = false;
    return commit();
}

StoreError Connection::rollbackFrame() {
    frame_ = false;
    // A failed write may have ended the transaction already.
    return sqlite3_get_autocommit(db_) ? StoreError{} : exec("ROLLBACK");
}

// Does nothing inside a frame, whose own commit decides about the writes, or when a stream is
// already running.
StoreError Connection::beginStream() {
    if (frame_ || streaming_)
        return {};
    const StoreError error = beginImmediate(defaultBusyMilliseconds);
    streaming_ = error.code == ErrorCode::None;
    return error;
}

StoreError Connection::endStream() {
    if (!streaming_ || frame_)
        return {};
    streaming_ = false;
    return commit();
}

} // namespace orv::store::backend
