#include "storage/dbfix/salvage.h"

#include "storage/dbfix/sqlite_handles.h"
#include "store/codec.h"
#include "store/sqlite_rows.h"
#include "store/sqlite_schema.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace orv::dbfix {
namespace {

using store::RecordId;
using store::backend::quoted;

std::string upperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

QString engineText(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Results that say nothing about the file's state: reading was refused or ran out of memory.
bool refused(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_INTERRUPT;
}

RecordId advance(RecordId from, std::uint64_t by) {
    const std::uint64_t room = static_cast<std::uint64_t>(lastPosition) - static_cast<std::uint64_t>(from);
    return by >= room ? lastPosition : static_cast<RecordId>(static_cast<std::uint64_t>(from) + by);
}

std::uint64_t distance(RecordId from, RecordId to) {
    return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
}

// The stored table's column names, upper-cased.
int storedColumns(sqlite3* db, const std::string& label, std::set<std::string>& out) {
    Statement query(db, "SELECT name FROM pragma_table_info(?1)");
    if (!query.ok())
        return query.prepared();
    query.bind(1, label);
    int rc;
    while ((rc = query.step()) == SQLITE_ROW)
        out.insert(upperAscii(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0))));
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Stored checksums are sums over the declared layout: they count only where the layout the table
// was written with is recorded and is the declared one.
bool checksumsApply(sqlite3* db, const std::string& label, const store::FileDecl& file) {
    Statement query(db, "SELECT layout FROM orv_files WHERE label = ?1");
    if (!query.ok())
        return false;
    query.bind(1, label);
    if (query.step() != SQLITE_ROW)
        return false;
    const auto* layout = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    return layout && store::layoutText(file) == layout;
}

// id, ver, chk and the declared field columns, in the shape backend::decodeRow reads; a column
// the stored table lacks reads as NULL (blank or zero).
std::string readSql(const std::string& label, const store::RowCodec& codec,
                    const std::set<std::string>& stored, bool withChecksums) {
    std::string sql = std::string("SELECT id, ver, ") + (withChecksums ? "chk" : "NULL");
    for (const store::ColumnDecl& column : codec.columns())
        sql += ", " + (stored.contains(upperAscii(column.name)) ? quoted(column.name) : std::string("NULL"));
    return sql + " FROM " + quoted(label) + " NOT INDEXED WHERE id >= ?1 ORDER BY id";
}

std::string insertSql(const std::string& label, const store::RowCodec& codec) {
    std::string columns = "id, ver, chk";
    std::string values = "?1, ?2, ?3";
    int parameter = 4;
    for (const store::ColumnDecl& column : codec.columns()) {
        columns += ", " + quoted(column.name);
        values += ", ?" + std::to_string(parameter++);
    }
    return "INSERT INTO " + quoted(label) + " (" + columns + ") VALUES (" + values + ")";
}

struct BindSink {
    sqlite3_stmt* statement;
    int parameter;
    void integer(std::int64_t value) { sqlite3_bind_int64(statement, parameter++, value); }
    void real(double value) { sqlite3_bind_double(statement, parameter++, value); }
    void text(std::string_view value) {
        sqlite3_bind_text(statement, parameter++, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
};

// The values of the unique keys among the records saved so far.
class UniqueKeys {
public:
    explicit UniqueKeys(const store::FileDecl& file) : file_(file) {
        for (const store::KeyDecl& key : file.keys) {
            if (key.unique)
                seen_.emplace_back(&key, std::unordered_set<std::string>{});
        }
    }
    bool repeats(const char* record) const {
        return std::any_of(seen_.begin(), seen_.end(), [&](const auto& entry) {
            const auto value = store::encodeKey(file_, *entry.first, record);
            return value && entry.second.contains(*value);
        });
    }
    void remember(const char* record) {
        for (auto& [key, values] : seen_) {
            if (auto value = store::encodeKey(file_, *key, record))
                values.insert(std::move(*value));
        }
    }

private:
    const store::FileDecl& file_;
    std::vector<std::pair<const store::KeyDecl*, std::unordered_set<std::string>>> seen_;
};

class Salvage {
public:
    Salvage(sqlite3* source, sqlite3* target, const store::FileDecl& file, const QString& label)
        : source_(source), target_(target), file_(file), label_(label.toStdString()), codec_(file),
          keys_(file), record_(file.bufferSize) {
        report_.label = label;
    }

    TableReport run();

private:
    int prepareRead();
    void readFrom(RecordId first);
    bool readsFrom(RecordId position);
    RecordId readableFrom(RecordId failedFrom);
    bool copyCurrent();
    void keepPositionsUnused();
    TableReport fail(const QString& why);
    TableReport refuse(int rc);

    sqlite3* source_;
    sqlite3* target_;
    const store::FileDecl& file_;
    std::string label_;
    store::RowCodec codec_;
    UniqueKeys keys_;
    std::vector<char> record_;
    std::unique_ptr<Statement> read_;
    std::unique_ptr<Statement> insert_;
    int refusal_ = SQLITE_OK;
    TableReport report_;
};

TableReport Salvage::fail(const QString& why) {
    report_.failure = why;
    return report_;
}

TableReport Salvage::refuse(int rc) {
    sqlite3_exec(target_, "ROLLBACK", nullptr, nullptr, nullptr);
    report_.refused = true;
    return fail(QStringLiteral("reading was refused: ") + QString::fromUtf8(sqlite3_errstr(rc)));
}

// SQLITE_OK when the table can be read (or the source has no such table).
int Salvage::prepareRead() {
    Statement exists(source_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    if (!exists.ok())
        return exists.prepared();
    exists.bind(1, label_);
    const int rc = exists.step();
    if (rc == SQLITE_DONE)
        report_.inSource = false;
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    std::set<std::string> stored;
    if (const int columns = storedColumns(source_, label_, stored); columns != SQLITE_OK)
        return columns;
    read_ = std::make_unique<Statement>(
        source_, readSql(label_, codec_, stored, checksumsApply(source_, label_, file_)));
    return read_->prepared();
}

// Reading in position order from the record at `first` or the next one after it.
void Salvage::readFrom(RecordId first) {
    read_->reset();
    read_->bind(1, first);
}

// Whether reading can go on from `position`: the first record at or beyond it reads, or there is
// none. (The engine finds that record from the top of the table's tree, so the probe touches the
// pages on the way to it and no others.)
bool Salvage::readsFrom(RecordId position) {
    readFrom(position);
    const int rc = read_->step();
    if (refused(rc))
        refusal_ = rc;
    return rc == SQLITE_DONE || (rc == SQLITE_ROW && sqlite3_column_int64(read_->get(), 0) >= position);
}

// The first position from which reading goes on, where it fails from `failedFrom`: probing 1, 2,
// 4, ... positions ahead until a probe reads, then halving the gap to the last probe that failed.
// lastPosition when nothing beyond reads.
RecordId Salvage::readableFrom(RecordId failedFrom) {
    RecordId bad = failedFrom;
    RecordId good = failedFrom;
    const std::uint64_t widest = distance(noPosition, lastPosition);
    for (std::uint64_t step = 1;; step = step > widest / 2 ? widest : step * 2) {
        good = advance(failedFrom, step);
        if (readsFrom(good) || refusal_ != SQLITE_OK)
            break;
        if (good == lastPosition)
            return lastPosition;
        bad = good;
    }
    while (distance(bad, good) > 1 && refusal_ == SQLITE_OK) {
        const RecordId middle = advance(bad, distance(bad, good) / 2);
        (readsFrom(middle) ? good : bad) = middle;
    }
    return good;
}

// The record the read statement is on: left out when damaged or repeating a unique key, else
// added to the target. False when the target refused it.
bool Salvage::copyCurrent() {
    store::backend::Record read;
    std::fill(record_.begin(), record_.end(), '\0');
    if (store::backend::decodeRow(read_->get(), codec_, record_.data(), -1, read).code !=
        store::ErrorCode::None) {
        ++report_.damaged;
        return true;
    }
    if (keys_.repeats(record_.data())) {
        ++report_.duplicates;
        return true;
    }
    insert_->reset();
    insert_->bind(1, read.id);
    insert_->bind(2, read.version);
    BindSink sink{insert_->get(), 4};
    insert_->bind(3, codec_.encode(record_.data(), sink));
    if (insert_->step() != SQLITE_DONE)
        return false;
    keys_.remember(record_.data());
    ++report_.saved;
    return true;
}

// Positions are never given twice: the target's counter goes on from the damaged file's.
void Salvage::keepPositionsUnused() {
    Statement last(source_, "SELECT seq FROM sqlite_sequence WHERE name = ?1");
    if (!last.ok())
        return;
    last.bind(1, label_);
    if (last.step() != SQLITE_ROW)
        return;
    const sqlite3_int64 seq = sqlite3_column_int64(last.get(), 0);
    Statement raise(target_, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2");
    raise.bind(1, seq);
    raise.bind(2, label_);
    if (raise.step() == SQLITE_DONE && sqlite3_changes(target_) == 0) {
        Statement add(target_, "INSERT INTO sqlite_sequence (name, seq) VALUES (?2, ?1)");
        add.bind(1, seq);
        add.bind(2, label_);
        add.step();
    }
}

TableReport Salvage::run() {
    if (const int rc = prepareRead(); rc != SQLITE_OK)
        return refused(rc) ? refuse(rc)
                           : fail(QStringLiteral("the table cannot be read: ") + engineText(source_));
    if (!report_.inSource)
        return report_;
    insert_ = std::make_unique<Statement>(target_, insertSql(label_, codec_));
    if (!insert_->ok() || sqlite3_exec(target_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("the repaired table cannot be written: ") + engineText(target_));
    RecordId next = noPosition; // the lowest position not read yet
    readFrom(next);
    for (;;) {
        const int rc = read_->step();
        if (rc == SQLITE_DONE)
            break;
        if (refused(rc) || refusal_ != SQLITE_OK)
            return refuse(refused(rc) ? rc : refusal_);
        const RecordId id = rc == SQLITE_ROW ? sqlite3_column_int64(read_->get(), 0) : next;
        if (rc == SQLITE_ROW && id >= next) {
            if (!copyCurrent()) {
                const QString why = engineText(target_);
                sqlite3_exec(target_, "ROLLBACK", nullptr, nullptr, nullptr);
                return fail(QStringLiteral("the repaired table cannot be written: ") + why);
            }
            if (id == lastPosition)
                break;
            next = id + 1;
            continue;
        }
        const RecordId resume = readableFrom(next);
        report_.unreadable.push_back({next, resume == lastPosition ? lastPosition : resume - 1});
        if (resume == lastPosition)
            break;
        next = resume;
        readFrom(next);
    }
    read_->reset();
    keepPositionsUnused();
    if (sqlite3_exec(target_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(QStringLiteral("the repaired table cannot be written: ") + engineText(target_));
    return report_;
}

} // namespace

TableReport salvageTable(sqlite3* source, sqlite3* target, const store::FileDecl& file,
                         const QString& label) {
    return Salvage(source, target, file, label).run();
}

} // namespace orv::dbfix
