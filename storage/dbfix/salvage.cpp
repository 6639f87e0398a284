/*
 * Carries the rows recovered from a damaged database into the declared tables of a new one, in two
 * stages. loadRecovered first writes them to unconstrained scratch tables, so that SQL can hand
 * them back in the column order the store's decoder reads. salvageTable then takes one table at a
 * time: in a transaction on the target each row is decoded, compared with the unique keys saved so
 * far, encoded again and inserted. The first stage must be done before the second, which also
 * reads the recorded layout and the position counter from the scratch tables.
 */
#include "storage/dbfix/salvage.h"

#include "store/codec.h"
#include "store/sqlite_query.h"
#include "store/sqlite_rows.h"
#include "store/sqlite_schema.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace orv::dbfix {
namespace {

using store::ErrorCode;
using store::StoreError;
using store::backend::Connection;
using store::backend::Query;
using store::backend::quoted;

// SQLite reserves table names that begin with "sqlite_", so the recovered counters cannot be
// created under their own name.
constexpr const char* sequenceTable = "dbfix_sequence";

// SQLite ignores ASCII case in column names, so both sides of a comparison are upper-cased. The
// unsigned char matters because toupper is undefined for negative values.
std::string upperAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string tableNameInRecovered(const QString& name) {
    return name == QLatin1String("sqlite_sequence") ? std::string(sequenceTable) : name.toStdString();
}

// The type held by the value picks the SQLite type, and a value of none of these four types
// becomes NULL. SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
void bindValue(sqlite3_stmt* statement, int parameter, const Value& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value))
        sqlite3_bind_int64(statement, parameter, *number);
    else if (const auto* real = std::get_if<double>(&value))
        sqlite3_bind_double(statement, parameter, *real);
    else if (const auto* text = std::get_if<std::string>(&value))
        sqlite3_bind_text(statement, parameter, text->data(), static_cast<int>(text->size()),
                          SQLITE_TRANSIENT);
    else if (const auto* blob = std::get_if<std::vector<std::uint8_t>>(&value))
        sqlite3_bind_blob(statement, parameter, blob->data(), static_cast<int>(blob->size()),
                          SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(statement, parameter);
}

StoreError loadTable(Connection& recovered, const RecoveredTable& table) {
    const std::string name = quoted(tableNameInRecovered(table.name));
    std::string columns;
    // Parameter 1 is the rowid, so column i is bound as parameter i + 2: a table of two columns
    // gets "?1, ?2, ?3".
    std::string values = "?1";
    std::string declared;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const std::string column = quoted(table.columns[i].name.toStdString());
        columns += (i ? ", " : "") + column;
        // The stored type goes along because SQLite derives the column's affinity from it, which
        // governs how inserted values are converted.
        declared += (i ? ", " : "") + column + ' ' + table.columns[i].type.toStdString();
        values += ", ?" + std::to_string(i + 2);
    }
    if (const StoreError made = recovered.exec("CREATE TABLE " + name + " (" + declared + ")");
        made.code != ErrorCode::None)
        return made;
    Query insert(recovered, "INSERT INTO " + name + " (rowid, " + columns + ") VALUES (" + values + ")");
    for (const auto& [position, row] : table.rows) {
        insert.reset();
        // A reset keeps the old bindings. Without the clearing, a row with fewer values than the
        // table has columns would take over the missing ones from the row before; now they are
        // NULL.
        sqlite3_clear_bindings(insert.statement());
        insert.bind(1, position);
        for (std::size_t i = 0; i < row.values.size(); ++i)
            bindValue(insert.statement(), static_cast<int>(i + 2), row.values[i]);
        if (const StoreError error = insert.run(); error.code != ErrorCode::None)
            return error;
    }
    return {};
}

// The stored table's column names, upper-cased.
std::set<std::string> columnSet(const RecoveredTable& table) {
    std::set<std::string> out;
    for (const Column& column : table.columns)
        out.insert(upperAscii(column.name.toStdString()));
    return out;
}

// Stored checksums are sums over the declared layout: they count only where the layout the table
// was written with is recorded and is the declared one.
bool checksumsApply(Connection& recovered, const std::string& label, const store::FileDecl& file) {
    Query query(recovered, "SELECT layout FROM orv_files WHERE label = ?1");
    query.bind(1, label);
    // A missing record of the layout counts like a different one: the answer is false and readSql
    // selects NULL in place of chk.
    return query.next() && query.text(0) == store::layoutText(file);
}

// The position, ver, chk and the declared field columns, in the shape backend::decodeRow reads; a
// column the stored table lacks reads as NULL (blank or zero).
std::string readSql(const std::string& label, const store::RowCodec& codec,
                    const std::set<std::string>& stored, bool withChecksums) {
    // If the codec has columns A and B and the stored table has A but neither B nor ver, the list
    // is rowid, NULL, chk, A, NULL. The order by rowid also settles which of two records with the
    // same unique key is kept: the one at the lower position.
    std::string sql = std::string("SELECT rowid, ") + (stored.contains("VER") ? "ver" : "NULL") + ", " +
                      (withChecksums ? "chk" : "NULL");
    for (const store::ColumnDecl& column : codec.columns())
        sql += ", " + (stored.contains(upperAscii(column.name)) ? quoted(column.name) : std::string("NULL"));
    return sql + " FROM " + quoted(label) + " ORDER BY rowid";
}

// The first three parameters are the position, version and checksum. The fields follow from 4 in
// the codec's order, which is where copyCurrent starts its BindSink.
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

// Takes the fields from the codec's encode() one by one and binds each to the next parameter, so
// the calls must come in the order of insertSql's columns.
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
    // Keeps pointers into file.keys and a reference to the file, so the declaration must outlive
    // this object.
    explicit UniqueKeys(const store::FileDecl& file) : file_(file) {
        for (const store::KeyDecl& key : file.keys) {
            if (key.unique)
                seen_.emplace_back(&key, std::unordered_set<std::string>{});
        }
    }
    bool repeats(const char* record) const {
        return std::any_of(seen_.begin(), seen_.end(), [&](const auto& entry) {
            // A record for which encodeKey gives no value cannot repeat that key, and remember()
            // stores nothing for it.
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

// The copying of one table. The report is begun in the constructor with the losses already known
// from reading the pages, and copyCurrent adds its counts row by row.
class Salvage {
public:
    Salvage(Connection& recovered, Connection& target, const store::FileDecl& file,
            const RecoveredTable& table)
        : recovered_(recovered), target_(target), file_(file), label_(table.name.toStdString()), codec_(file),
          keys_(file), record_(file.bufferSize) {
        report_.label = table.name;
        // A table missing from the recovered schema still counts as present when rows or lost
        // ranges of it were found.
        report_.inSource = table.inSchema || !table.rows.empty() || !table.lost.empty();
        report_.lost = table.lost;
    }

    TableReport run(const RecoveredTable& table);

private:
    bool copyCurrent(Query& read, Query& insert);
    void keepPositionsUnused();
    TableReport fail(const StoreError& error) {
        report_.failure = QStringLiteral("the repaired table cannot be written: ") +
                          store::errorText(error.code) +
                          (error.systemText.isEmpty() ? QString() : QStringLiteral(": ") + error.systemText);
        return report_;
    }

    Connection& recovered_;
    Connection& target_;
    const store::FileDecl& file_;
    std::string label_;
    store::RowCodec codec_;
    UniqueKeys keys_;
    std::vector<char> record_;
    TableReport report_;
};

// The record the read is on: left out when damaged or repeating a unique key, else added to the
// target. False when the target refused it.
bool Salvage::copyCurrent(Query& read, Query& insert) {
    store::backend::Record row;
    // The one buffer serves all rows, so it is zeroed to keep a field of the previous record from
    // showing through.
    std::fill(record_.begin(), record_.end(), '\0');
    if (store::backend::decodeRow(read.statement(), codec_, record_.data(), -1, row).code !=
        ErrorCode::None) {
        // A damaged row is counted and true is returned, because only a refusal by the target may
        // stop the table.
        ++report_.damaged;
        return true;
    }
    // Compared here, in memory, because the insert leaves the key values for the store to build
    // later.
    if (keys_.repeats(record_.data())) {
        ++report_.duplicates;
        return true;
    }
    insert.reset();
    insert.bind(1, row.id);
    insert.bind(2, row.version);
    BindSink sink{insert.statement(), 4};
    // encode() binds the fields through the sink while it runs, and its result is the checksum for
    // parameter 3. The reset above must come first, as SQLite refuses to bind to a statement that
    // has been stepped and not reset.
    insert.bind(3, codec_.encode(record_.data(), sink));
    if (insert.run().code != ErrorCode::None)
        return false;
    // Remembered only after the insert succeeded, so the keys are those of records really in the
    // target.
    keys_.remember(record_.data());
    ++report_.saved;
    return true;
}

// Positions are never given twice: the target's counter goes on from the damaged file's.
void Salvage::keepPositionsUnused() {
    Query last(recovered_, std::string("SELECT max(seq) FROM ") + sequenceTable + " WHERE name = ?1");
    last.bind(1, label_);
    // max() returns a row even when no counter matches, and its value is then NULL, so both cases
    // are tested.
    if (!last.next() || sqlite3_column_type(last.statement(), 0) == SQLITE_NULL)
        return;
    const std::int64_t seq = last.integer(0);
    // The two-argument max never lowers the counter: with 300 in the damaged file and 290 in the
    // target it becomes 300. If the target has no counter for this table yet, the update changes
    // no row and one is inserted below.
    Query raise(target_, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2");
    raise.bind(1, seq).bind(2, label_);
    if (raise.run().code == ErrorCode::None && sqlite3_changes(target_.handle()) == 0) {
        Query add(target_, "INSERT INTO sqlite_sequence (name, seq) VALUES (?2, ?1)");
        add.bind(1, seq).bind(2, label_);
        add.run();
    }
}

TableReport Salvage::run(const RecoveredTable& table) {
    // Without rows nothing is written, but the report still carries the lost ranges set by the
    // constructor.
    if (table.rows.empty())
        return report_;
    Query read(recovered_,
               readSql(label_, codec_, columnSet(table), checksumsApply(recovered_, label_, file_)));
    Query insert(target_, insertSql(label_, codec_));
    if (const StoreError begun = target_.exec("BEGIN"); begun.code != ErrorCode::None)
        return fail(begun);
    while (read.next()) {
        if (!copyCurrent(read, insert)) {
            // The error is taken before the rollback, which runs another statement on the same
            // connection.
            const StoreError refused = insert.error();
            target_.exec("ROLLBACK");
            return fail(refused);
        }
    }
    // Still inside the transaction, so that the counter is committed together with the rows.
    keepPositionsUnused();
    if (const StoreError committed = target_.exec("COMMIT"); committed.code != ErrorCode::None)
        return fail(committed);
    return report_;
}

} // namespace

StoreError loadRecovered(Connection& recovered, const Recovery& recovery) {
    for (const RecoveredTable& table : recovery.tables) {
        if (const StoreError error = loadTable(recovered, table); error.code != ErrorCode::None)
            return error;
    }
    // If the counters were not recovered, an empty table takes their place, so that
    // keepPositionsUnused finds no value instead of no table.
    if (std::none_of(recovery.tables.begin(), recovery.tables.end(), [](const RecoveredTable& table) {
            return table.name == QLatin1String("sqlite_sequence");
        }))
        return recovered.exec(std::string("CREATE TABLE ") + sequenceTable + " (name, seq)");
    return {};
}

TableReport salvageTable(Connection& recovered, Connection& target, const store::FileDecl& file,
                         const RecoveredTable& table) {
    return Salvage(recovered, target, file, table).run(table);
}

} // namespace orv::dbfix
