#pragma once
// Owning handles of SQLite connections and statements for the repair tool, which reads a damaged
// database below the record store.

#include <QString>

#include <sqlite3.h>
#include <string>

namespace orv::dbfix {

class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { close(); }

    // SQLITE_OK or the failing result; the engine's text is then in errorText().
    int open(const QString& path, int flags);
    void close();
    sqlite3* handle() const { return db_; }
    QString errorText() const;
    int exec(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        prepared_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    bool ok() const { return prepared_ == SQLITE_OK && statement_; }
    int prepared() const { return prepared_; }
    sqlite3_stmt* get() const { return statement_; }
    int step() { return sqlite3_step(statement_); }
    void reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    void bind(int parameter, sqlite3_int64 value) { sqlite3_bind_int64(statement_, parameter, value); }
    void bind(int parameter, const std::string& text) {
        sqlite3_bind_text(statement_, parameter, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepared_ = SQLITE_ERROR;
};

} // namespace orv::dbfix
