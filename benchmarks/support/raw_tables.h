#pragma once
// Hand-written SQLite on the store's own tables, for benchmarks: what a program without the store
// would do to read and write the same records, with the fewest statements. Rows are read by a
// key's value, written back with only the columns that changed (with the version and checksum the
// store keeps), and added with every column. Also the fast filling of a benchmark's large files.

#include "store/codec.h"
#include "store/layout.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orv::benchsupport {

// A connection to a data folder's database with the store's settings. Statements are prepared
// once and kept for the connection's life. Failures throw std::runtime_error.
class RawDatabase {
public:
    explicit RawDatabase(const QString& path);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    sqlite3_stmt* prepare(const std::string& sql);
    void exec(const std::string& sql);
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

// One column's value as SQLite holds it.
struct RawValue {
    enum class Kind : std::uint8_t { Null, Integer, Real, Text } kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
    friend bool operator==(const RawValue&, const RawValue&) = default;
};

// How put() writes a row back: the columns that changed (what a hand-written program does), or
// every column and key column (what the store does), to tell the two costs apart.
enum class Rewrite : std::uint8_t { ChangedColumns, WholeRow };

// One record file's table, read into and written from the file's record buffer.
class RawTable {
public:
    RawTable(RawDatabase& database, const store::FileDecl& file, Rewrite rewrite = Rewrite::ChangedColumns);

    // The first row in key order holding the buffer's value of `key`, into the buffer; false
    // when there is none.
    bool get(const store::KeyDecl& key);
    // The row of the lowest position, into the buffer; false when the table is empty.
    bool first();
    // Every row holding the buffer's value of `key`, in key order, each into the buffer in turn.
    void forEach(const store::KeyDecl& key, const std::function<void()>& visit);
    // Whether a row holds the buffer's value of `key`.
    bool exists(const store::KeyDecl& key);
    // The buffer written over the row read last with version and checksum: the columns that
    // changed, or every one (Rewrite).
    void put();
    // The buffer added as a new row.
    void add();
    // The row read last deleted.
    void remove();
    std::int64_t count();

private:
    std::string select(const std::string& where) const;
    sqlite3_stmt* byKey(const std::string& suffix, const store::KeyDecl& key);
    void readRow(sqlite3_stmt* statement);
    std::int64_t encode(std::vector<RawValue>& fields, std::vector<std::optional<std::string>>& keys);

    RawDatabase& database_;
    const store::FileDecl& file_;
    Rewrite rewrite_;
    store::RowCodec codec_;
    std::string table_;
    std::vector<std::string> keyColumns_;
    std::int64_t id_ = 0;
    std::vector<RawValue> fields_; // of the row read last, as stored
    std::vector<std::optional<std::string>> keys_;
};

// Fills the created, empty table of `file` (named in the database at `databasePath`) with
// `records` rows, the i-th made by `prime(i)` in a cleared record buffer: one transaction, the
// key indexes dropped during the adds and made again after them.
void fillTable(const QString& databasePath, const store::FileDecl& file, std::int64_t records,
               const std::function<void(std::int64_t)>& prime);

// The rows of `table` whose key column `keyColumn` holds `value`, through that key's index in its
// order, every column fetched as SQLite holds it and nothing decoded: a report's raw read, on a
// read-only connection of its own. Returns the number of rows.
long readRowsByKey(const QString& databasePath, const std::string& table, const std::string& keyColumn,
                   const std::string& value);

} // namespace orv::benchsupport
