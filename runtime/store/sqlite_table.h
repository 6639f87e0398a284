#pragma once
// One task's open instance of a record file in the SQLite back end.

#include "store/backend.h"
#include "store/codec.h"
#include "store/share_lock.h"
#include "store/sqlite_connection.h"
#include "store/sqlite_maintenance.h"
#include "store/sqlite_schema.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orv::store::backend {

class SqliteTable final : public Table {
public:
    SqliteTable(Connection& connection, const FileDecl& file, const QString& label, OpenMode mode,
                ShareLock lock, std::function<void(Connection&)> release);
    ~SqliteTable() override;

    // 2 no such table, 47 another layout, 46 other keys or missing key indexes.
    StoreError verify();
    // Puts right the key values and checksums of rows another program wrote (only with write
    // access); what it kept as it found it is in findings().
    StoreError repairUnchecked();
    Connection& connection() const { return connection_; }

    StoreError read(const Seek& seek, Record& out) override;
    StoreError readEqual(int key, const std::string& value, Record& out) override;
    StoreError readId(RecordId id, Record& out) override;
    StoreError insert(Record& out) override;
    StoreError update(RecordId id, const std::int64_t* expectedVersion, std::int64_t& newVersion) override;
    StoreError erase(RecordId id, const std::int64_t* expectedVersion) override;
    StoreError holdsOther(int key, const std::string& value, RecordId except, bool& found) override;
    StoreError scanKeyValues(int key, const std::string& from,
                             const std::function<bool(std::string_view)>& visit) override;
    StoreError count(std::int64_t& records) override;
    StoreError build(const BuildProgress& progress) override;
    StoreError pack() override;
    StoreError stream() override;
    StoreError flush() override;
    void setReadAhead(bool on) override;
    QStringList findings() const override { return findings_; }
    bool holdExclusively() override { return lock_.makeExclusive(); }
    void releaseExclusively() override { lock_.makeShared(); }

private:
    enum Slot {
        ForwardValue,
        BackwardValue,
        ForwardAt,
        ForwardAfter,
        BackwardAt,
        BackwardAfter,
        Equal,
        Other,
        Values,
        Slots
    };

    sqlite3_stmt* keyStatement(int key, Slot slot, StoreError& error);
    template <class MakeSql>
    sqlite3_stmt* statement(std::optional<sqlite3_stmt*>& cached, MakeSql makeSql, StoreError& error);
    std::string keyedSql(int key, Slot slot) const;
    std::string physicalSql(Slot slot) const;
    sqlite3_stmt* prepareSeek(const Seek& seek, StoreError& error);
    StoreError stepRow(sqlite3_stmt* statement, int keyResult, Record& out, StoreError notFound);
    StoreError stepWrite(sqlite3_stmt* statement);
    // `done` false when the statement matched no row; `newVersion` the row's version otherwise.
    StoreError stepRewrite(sqlite3_stmt* statement, std::int64_t& newVersion, bool& done);
    StoreError missingRecordError(RecordId id, bool watched);
    std::string insertSql() const;
    // ", column = ?n" for each column flagged in `written` (one flag per field column, then one per
    // key), numbered on from `parameter`.
    std::string assignments(const std::vector<bool>& written, int& parameter) const;
    std::string waitingRowsGuard(const std::string& idParameter) const;
    std::string rewriteSql(bool watched, bool guarded) const;
    std::string changedRewriteSql(const std::vector<bool>& changed) const;
    StoreError stepInsert(Record& out);
    StoreError stepUpdate(RecordId id, const std::int64_t* expectedVersion, bool guarded,
                          std::int64_t& newVersion, bool& done);
    StoreError rewriteWhole(RecordId id, const std::int64_t* expectedVersion, std::int64_t& newVersion);
    // Writes only the columns and key values in which the buffer differs from the image, when the
    // image is of `id` and the row is still as it was read or written (its version and checksum);
    // `done` false otherwise, with nothing written.
    StoreError stepChangedUpdate(RecordId id, const std::int64_t* expectedVersion, std::int64_t& newVersion,
                                 bool& done);
    // Fills changed_ and keyValues_ for the record in the buffer.
    void markChanged();
    void keepImage(RecordId id, std::int64_t version);
    // Runs `write` of the buffer (when given) after the rows waiting for their keys are keyed, in
    // one change; 40 instead when a waiting row no index holds (`except` aside) has one of the
    // buffer's unique key values.
    StoreError withWaitingRowsKeyed(RecordId except, const std::function<StoreError()>& write);
    bool heldByWaitingRow(const HeldValues& held, RecordId except) const;
    // True when this open may key rows that wait for their keys and a file with a unique key has some.
    bool waitingRowsToKey(StoreError& error);
    int keyResultOf(int key) const;

    Connection& connection_;
    const FileDecl& file_;
    OpenMode mode_;
    ShareLock lock_;
    std::function<void(Connection&)> release_;
    TableSchema schema_;
    RowCodec codec_;
    // The record as this open last read or wrote it, and that row's position and version (id 0:
    // none). The stored row's columns and key values are those the codec gives for it, as long as
    // its version and checksum are still these.
    std::vector<char> image_;
    RecordId imageId_ = 0;
    std::int64_t imageVersion_ = 0;
    std::vector<bool> changed_; // of the buffer against the image: per field column, then per key
    std::map<std::vector<bool>, sqlite3_stmt*> changedRewrites_;
    std::vector<std::optional<std::string>> keyValues_;
    std::string seekValue_; // the key value a kept scan was bound to
    std::vector<std::array<std::optional<sqlite3_stmt*>, Slots>> seeks_; // [key + 1]: physical first
    // A file with a unique key guards its writes: an add or rewrite is made only while no row
    // waits for its keys (written by another program); otherwise those are keyed first.
    bool guarded_;
    std::array<std::optional<sqlite3_stmt*>, 4> rewrite_; // [watched * 2 + guarded]
    std::optional<sqlite3_stmt*> insert_, erase_, eraseWatched_, versionOf_, count_;
    QStringList findings_;
    bool readAhead_ = false;
    bool streamed_ = false;
    sqlite3_stmt* scan_ = nullptr;
    Seek scanSeek_;
};

} // namespace orv::store::backend
