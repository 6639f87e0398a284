#pragma once
// One task's connection to one SQLite database: rollback journal (never WAL: stations may share
// the folder over a network), full synchronisation, a 2-second busy wait, and a cache of prepared
// statements. The busy wait polls every millisecond: a station waiting with SQLite's growing
// sleeps can miss every short gap between another station's commits and give up with 32. Statements are reset after every use; only a read-ahead scan may stay stepping, and
// it is reset by the next other use of the connection or, at the latest, when the event loop runs.

#include "store/store.h"

#include <QString>

#include <chrono>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace orv::store::backend {

constexpr int defaultBusyMilliseconds = 2000;

// The store's error for an engine result. Damage met in a table's indexes alone (the keys can be
// made again from the rows) is 46, other damage 36.
StoreError sqliteError(sqlite3* db, int rc);

class Connection {
public:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    static StoreError open(const QString& path, bool create, std::unique_ptr<Connection>& out);

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }

    // A cached statement for `sql` (prepared on first use); null with `error` set on failure.
    sqlite3_stmt* statement(const std::string& sql, StoreError& error);
    StoreError exec(const std::string& sql);

    // A read that may go on with the next call: kept stepping until endScan().
    void keepScan(sqlite3_stmt* statement, const void* owner);
    bool scanning(sqlite3_stmt* statement, const void* owner) const {
        return scan_ == statement && scanOwner_ == owner && statement != nullptr;
    }
    void endScan();

    // Transactions: the task's frame, or a stream of writes batched until flushed.
    bool inFrame() const { return frame_; }
    bool streaming() const { return streaming_; }
    StoreError beginFrame(int waitSeconds);
    StoreError commitFrame();
    StoreError rollbackFrame();
    StoreError beginStream();
    StoreError endStream();

    int users = 0;

private:
    Connection(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}
    static int waitWhileBusy(void* connection, int attempts);
    StoreError beginImmediate(int waitMilliseconds);
    StoreError commit();

    sqlite3* db_;
    QString path_;
    int busyMilliseconds_ = defaultBusyMilliseconds;
    std::chrono::steady_clock::time_point busySince_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    sqlite3_stmt* scan_ = nullptr;
    const void* scanOwner_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool frame_ = false;
    bool streaming_ = false;
};

// Whether the indexes of `table` are damaged, as a structural check of the whole database made once
// per run (at the first ask) found them; indexesRebuilt() says they were made anew.
bool indexesDamaged(Connection& connection, const std::string& table);
void indexesRebuilt(Connection& connection, const std::string& table);

// Resets a statement when it goes out of scope.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        if (statement_)
            sqlite3_reset(statement_);
    }
    void keep() { statement_ = nullptr; }

private:
    sqlite3_stmt* statement_;
};

} // namespace orv::store::backend
