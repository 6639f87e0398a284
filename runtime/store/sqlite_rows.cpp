/*
 * Moves a row between a SQLite statement and a record buffer, with the codec converting the values
 * and computing the checksum. On reads, RowSource hands column values to the codec, decodeFields
 * sorts the result into whole, unfit or damaged, and decodeRow accepts whole rows and adds id,
 * version and key. On writes, the codec pushes values into a sink that binds them in column order,
 * and the key values follow. Text and keys are bound without copying, so the codec's output and
 * the key strings must stay unchanged until the statement has run.
 */
#include "store/sqlite_rows.h"

namespace orv::store::backend {
namespace {

struct BindSink {
    sqlite3_stmt* statement;
    int parameter;
    void integer(std::int64_t value) { sqlite3_bind_int64(statement, parameter++, value); }
    void real(double value) { sqlite3_bind_double(statement, parameter++, value); }
    void text(std::string_view value) {
        sqlite3_bind_text(statement, parameter++, value.data(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
    }
};

// Binds the flagged columns only.
struct ChangedBindSink {
    BindSink bind;
    const std::vector<bool>& changed;
    // Advances on skipped values too, so it indexes `changed`, while bind.parameter counts just
    // the values bound.
    std::size_t column = 0;
    void integer(std::int64_t value) {
        if (changed[column++])
            bind.integer(value);
    }
    void real(double value) {
        if (changed[column++])
            bind.real(value);
    }
    void text(std::string_view value) {
        if (changed[column++])
            bind.text(value);
    }
};

struct DiscardSink {
    void integer(std::int64_t) {}
    void real(double) {}
    void text(std::string_view) {}
};

// The connection is its task's alone (opened without a mutex), so a column is read through its
// value: one call into the statement per column instead of one per question asked of it.
struct RowSource {
    sqlite3_stmt* statement;
    ColumnValue column(std::size_t i) const {
        sqlite3_value* stored = sqlite3_column_value(statement, firstFieldResult + static_cast<int>(i));
        ColumnValue value;
        switch (sqlite3_value_type(stored)) {
        case SQLITE_INTEGER:
            value.kind = ColumnValue::Kind::Integer;
            value.integer = sqlite3_value_int64(stored);
            break;
        case SQLITE_FLOAT:
            value.kind = ColumnValue::Kind::Real;
            value.real = sqlite3_value_double(stored);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The text call comes before the byte count below because it may convert the value,
            // and the count must describe the converted form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
            value.kind = ColumnValue::Kind::Text;
            value.text =
                std::string_view(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(stored)));
            break;
        }
        default:
            break;
        }
        return value;
    }
};

} // namespace

DecodedRow decodeFields(sqlite3_stmt* statement, const RowCodec& codec, char* into) {
    RowSource source{statement};
    DecodedRow row;
    const std::optional<std::int64_t> sum = codec.decode(source, into, &row.unfitColumn);
    // A NULL chk skips the comparison: a row still waiting for its checksum counts as whole if its
    // values fit.
    if (!sum)
        row.state = RowState::Unfit;
    else if (sqlite3_column_type(statement, 2) != SQLITE_NULL && sqlite3_column_int64(statement, 2) != *sum)
        row.state = RowState::Damaged;
    else
        row.checksum = *sum;
    return row;
}

StoreError decodeRow(sqlite3_stmt* statement, const RowCodec& codec, char* into, int keyResult, Record& out) {
    // On failure `out` is untouched, but `into` has already been overwritten.
    if (decodeFields(statement, codec, into).state != RowState::Whole)
        return {ErrorCode::InvalidDataFile};
    out.id = sqlite3_column_int64(statement, 0);
    out.version = sqlite3_column_int64(statement, 1);
    if (keyResult >= 0) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(statement, keyResult));
        out.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, keyResult)));
    } else {
        out.key.clear();
    }
    return {};
}

void bindKey(sqlite3_stmt* statement, int parameter, const std::optional<std::string>& value) {
    if (value)
        sqlite3_bind_blob(statement, parameter, value->data(), static_cast<int>(value->size()),
                          SQLITE_STATIC);
    else
        sqlite3_bind_null(statement, parameter);
}

int bindRow(sqlite3_stmt* statement, RowCodec& codec, const FileDecl& file, const char* buffer,
            std::vector<std::optional<std::string>>& keys) {
    BindSink sink{statement, 2};
    // The checksum is known once encode returns, by which time the sink has bound the fields from
    // ?2 on. With three field columns and two keys, the fields take ?2 to ?4, the keys ?5 and ?6,
    // and 7 is returned.
    sqlite3_bind_int64(statement, 1, codec.encode(buffer, sink));
    keys.clear();
    for (const KeyDecl& key : file.keys)
        keys.push_back(encodeKey(file, key, buffer));
    int parameter = sink.parameter;
    // Binding waits until the vector is complete: growing it could move the strings and leave
    // bound pointers dangling.
    for (const auto& value : keys)
        bindKey(statement, parameter++, value);
    return parameter;
}

int bindChangedRow(sqlite3_stmt* statement, RowCodec& codec, const char* buffer, const char* image,
                   const std::vector<bool>& changed, const std::vector<std::optional<std::string>>& keys) {
    DiscardSink discard;
    sqlite3_bind_int64(statement, 2, codec.encode(image, discard));
    ChangedBindSink sink{{statement, 3}, changed};
    // The texts bound stay valid until the next encode: the image goes first.
    sqlite3_bind_int64(statement, 1, codec.encode(buffer, sink));
    int parameter = sink.bind.parameter;
    for (std::size_t key = 0; key < keys.size(); ++key) {
        // After the encode, sink.column equals the number of field columns, so key flags start
        // there. Flags 1,0,1 for the fields and 0,1 for the keys bind fields at ?3 and ?4, the
        // second key at ?5, and return 6.
        if (changed[sink.column + key])
            bindKey(statement, parameter++, keys[key]);
    }
    return parameter;
}

} // namespace orv::store::backend
