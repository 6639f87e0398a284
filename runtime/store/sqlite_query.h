#pragma once
// One-off statements on a connection (Query).

#include "store/sqlite_connection.h"

#include <cstdint>
#include <string>

namespace orv::store::backend {

// A one-off statement: prepared, stepped and finalised in one scope, for work that is rare (schema
// changes, the repair tool) and needs no statement cache.
class Query {
public:
    Query(Connection& connection, const std::string& sql) : db_(connection.handle()) {
        connection.endScan();
        rc_ = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() { sqlite3_finalize(statement_); }

    Query& bind(int parameter, const std::string& text) {
        if (statement_)
            sqlite3_bind_text(statement_, parameter, text.c_str(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    Query& bind(int parameter, std::int64_t value) {
        if (statement_)
            sqlite3_bind_int64(statement_, parameter, value);
        return *this;
    }
    // True while a row is there; error() tells a failure from the end.
    bool next() {
        if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW)
            return false;
        rc_ = sqlite3_step(statement_);
        return rc_ == SQLITE_ROW;
    }
    StoreError error() const {
        return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE ? StoreError{}
                                                                           : sqliteError(db_, rc_);
    }
    StoreError run() {
        while (next()) {
        }
        return error();
    }
    // Ready to run again with new bindings.
    void reset() {
        if (statement_)
            sqlite3_reset(statement_);
        if (statement_)
            rc_ = SQLITE_OK;
    }
    sqlite3_stmt* statement() const { return statement_; }
    std::string text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int rc_ = SQLITE_OK;
};

} // namespace orv::store::backend
