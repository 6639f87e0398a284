#pragma once
// Moving one row between a statement and a record buffer through the codec.
//
// Statement shapes: reads select "id, ver, chk, <field columns>[, <key column>]"; writes bind
// ?1 = chk, ?2.. the field columns, then one parameter per key, then (rewrites) id and version.

#include "store/backend.h"
#include "store/codec.h"

#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace orv::store::backend {

constexpr int firstFieldResult = 3;

// What a row's columns hold: a record, a record with a value its field cannot hold (another
// program wrote it), or damage (the checksum does not match).
enum class RowState : std::uint8_t { Whole, Unfit, Damaged };
struct DecodedRow {
    RowState state = RowState::Whole;
    std::int64_t checksum = 0;   // of the values as stored; Whole only
    std::size_t unfitColumn = 0; // Unfit only: the first such column
};
// Decodes the field columns of the current row into `into`; an unfit value is zero there.
DecodedRow decodeFields(sqlite3_stmt* statement, const RowCodec& codec, char* into);

// Decodes the current row of `statement` into `into` (bufferSize bytes) and fills `out`. 36 when
// the row's checksum shows damage or a value cannot be held by its field (another program wrote
// it); `keyResult` < 0 when the statement selects no key column.
StoreError decodeRow(sqlite3_stmt* statement, const RowCodec& codec, char* into, int keyResult, Record& out);

// Binds the record in `buffer` as a write's parameters; `keys` holds the key values until the
// statement has run. Returns the index of the first parameter after the keys.
int bindRow(sqlite3_stmt* statement, RowCodec& codec, const FileDecl& file, const char* buffer,
            std::vector<std::optional<std::string>>& keys);

// Binds a rewrite of what `changed` flags (one flag per field column, then one per key): ?1 the
// checksum of the record in `buffer`, ?2 the checksum the codec gives the record in `image`, from
// ?3 on the flagged columns' values and the flagged keys' values in `keys`. Returns the index of
// the next parameter.
int bindChangedRow(sqlite3_stmt* statement, RowCodec& codec, const char* buffer, const char* image,
                   const std::vector<bool>& changed, const std::vector<std::optional<std::string>>& keys);

void bindKey(sqlite3_stmt* statement, int parameter, const std::optional<std::string>& value);

} // namespace orv::store::backend
