#pragma once
// What the driver needs of a database engine: one task's session with it, and that session's
// open tables. The driver itself keeps the positions, the change watch, the share-mode rules that
// are engine-independent, the key encoding and the task's current error; a back end stores rows
// and key values and reads them back in key order. The SQLite back end is the one in use; a
// second one (a server database for shops that outgrow a shared folder) implements these two
// classes and nothing else.

#include "store/layout.h"
#include "store/store.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orv::store::backend {

// A record as read: its position, version (the change watch) and its stored value of the key
// it was read through (empty for physical order).
struct Record {
    RecordId id = 0;
    std::int64_t version = 0;
    std::string key;
};

// Where a read starts. Start: the first record in the direction; Value: the first whose key is
// not below (forward) or not above (backward) `value`; At: the record (`value`, `id`) itself or
// the next one in the direction; After: the next one after it. key < 0 means physical order,
// where only `id` counts.
enum class Bound : std::uint8_t { Start, Value, At, After };
struct Seek {
    int key = -1;
    Bound bound = Bound::Start;
    bool forward = true;
    std::string value;
    RecordId id = 0;
};

// One open instance of a record file. Reads fill the file's record buffer; writes take it from
// there. Errors use the driver's codes.
class Table {
public:
    virtual ~Table() = default;

    virtual StoreError read(const Seek& seek, Record& out) = 0;                       // 33 at the end
    virtual StoreError readEqual(int key, const std::string& value, Record& out) = 0; // 35
    virtual StoreError readId(RecordId id, Record& out) = 0;                          // 35
    virtual StoreError insert(Record& out) = 0;                                       // 40
    // Stores the buffer as record `id` and moves its version on. `expectedVersion` null: rewrite
    // whatever is stored. 35 when the record is gone, 89 when a version was expected and differs
    // (or the record is gone). The row stored afterwards is the buffer's whole: a back end may
    // write only the values that differ from the row as this table last read or wrote it, but only
    // while the row is still at that version; otherwise it writes every value.
    virtual StoreError update(RecordId id, const std::int64_t* expectedVersion, std::int64_t& newVersion) = 0;
    virtual StoreError erase(RecordId id, const std::int64_t* expectedVersion) = 0;
    virtual StoreError holdsOther(int key, const std::string& value, RecordId except, bool& found) = 0;
    // The stored values of `key` not below `from`, in key order, until `visit` returns false.
    virtual StoreError scanKeyValues(int key, const std::string& from,
                                     const std::function<bool(std::string_view)>& visit) = 0;
    virtual StoreError count(std::int64_t& records) = 0;
    virtual StoreError build(const BuildProgress& progress) = 0;
    virtual StoreError pack() = 0;
    virtual StoreError stream() = 0;
    virtual StoreError flush() = 0;
    // While on, a sequence of reads each continuing after the previous record may keep the engine's
    // cursor between calls instead of searching again.
    virtual void setReadAhead(bool on) = 0;
    // What the open or the last build kept as it found it: records sharing a unique key's value,
    // records holding values their fields cannot hold. One line each.
    virtual QStringList findings() const = 0;
    // For a build or pack through a shared open: excludes everyone else for a while (false when
    // anyone else has the file open), and gives the exclusion up again.
    virtual bool holdExclusively() = 0;
    virtual void releaseExclusively() = 0;
};

class Session {
public:
    virtual ~Session() = default;

    // The file `table` of the database at `database`. 46 leaves `out` set: the file is open.
    virtual StoreError open(const QString& database, const QString& table, const FileDecl& file,
                            OpenMode mode, int waitSeconds, std::unique_ptr<Table>& out) = 0;
    // `replace` false: a stored table of that label is left as it is.
    virtual StoreError create(const QString& database, const QString& table, const FileDecl& file,
                              bool replace) = 0;
    virtual StoreError convert(const QString& database, const QString& table, const FileDecl& file) = 0;

    virtual StoreError begin(std::span<Table* const> tables, int waitSeconds) = 0;
    virtual StoreError commit() = 0;
    virtual StoreError rollback() = 0;
    virtual bool inTransaction() const = 0;
};

std::unique_ptr<Session> makeSqliteSession();

// Makes the session of each task's store: makeSqliteSession unless a test put a decorator of its
// own in between. A factory serves the stores made after it is installed, so a test installs it
// before the process's first store operation; nullptr restores makeSqliteSession.
using SessionFactory = std::unique_ptr<Session> (*)();
void setSessionFactory(SessionFactory factory);
std::unique_ptr<Session> makeSession();

} // namespace orv::store::backend
