#pragma once
// The layout-driven codec between a record buffer and the columns of its table, and the key
// encoding. Both are independent of the database engine: a back end binds and reads the values
// the codec hands it.
//
// Columns, in this order after the back end's own ones: one per field (an array one per element,
// NAME_1 .. NAME_n; the memo like a field). Values: whole numbers and decimals without places as
// integers, other decimals as doubles (exact: at most 15 digits), texts as UTF-8 without trailing
// blanks. Each row also gets a checksum over the values as stored, so that damage inside a page
// is reported instead of read as data.
//
// Keys: the components at fixed width, so that byte order is key order: texts blank-padded and
// (case-insensitive keys) upper-cased through the Windows-1252 table, whole numbers and decimals
// (as units of their places, 8 bytes) big-endian with the sign bit flipped, a descending
// component with every byte inverted. An optional key whose components are all blank or zero
// has no value (the record is left out of that key).

#include "store/layout.h"
#include "store/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::store {

struct ColumnDecl {
    std::string name;
    FieldType type;
    std::uint32_t offset;
    std::uint16_t size;
    std::uint8_t digits;
    std::uint8_t places;
    const char* sqlType;
};

// 47 when the fields cannot be stored as declared, 88 when a key cannot; None otherwise.
ErrorCode validateDeclaration(const FileDecl& file);
// One line per field and one for the sizes; equal texts mean equal stored layouts.
std::string layoutText(const FileDecl& file);
// One line per key: name, attributes, components.
std::string keysText(const FileDecl& file);
std::size_t keyWidth(const FileDecl& file, const KeyDecl& key);
// The key columns' names: the key's name, with "_" added while a field or the store's own columns
// (id, ver, chk) have it; fields named like the store's columns get "_" added likewise.
std::vector<std::string> keyColumnNames(const FileDecl& file);
// Storing: an optional key whose components are all blank or zero has no value (nullopt).
// Seeking: every buffer gives a value to position at.
enum class KeyUse : std::uint8_t { Store, Seek };
// The key's value for the record in `buffer`.
std::optional<std::string> encodeKey(const FileDecl& file, const KeyDecl& key, const char* buffer,
                                     KeyUse use = KeyUse::Store);
int keyIndex(const FileDecl& file, const KeyDecl& key);

class Checksum {
public:
    void add(std::int64_t value) { mix(static_cast<std::uint64_t>(value) ^ 0x1); }
    void add(double value);
    void add(std::string_view text);
    std::int64_t value() const { return static_cast<std::int64_t>(state_ ^ (state_ >> 29)); }

private:
    void mix(std::uint64_t word) {
        state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
        state_ ^= state_ >> 32;
    }
    std::uint64_t state_ = 0xCBF29CE484222325ull;
};

// A value read from a column.
struct ColumnValue {
    enum class Kind : std::uint8_t { Null, Integer, Real, Text } kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

class RowCodec {
public:
    explicit RowCodec(const FileDecl& file);

    const std::vector<ColumnDecl>& columns() const { return columns_; }

    // Calls sink.integer(v), sink.real(v) or sink.text(utf8) once per column, in column order;
    // the texts stay valid until the next encode. Returns the row's checksum.
    template <class Sink> std::int64_t encode(const char* buffer, Sink& sink);
    // Fills `buffer` from the columns (column(i) gives the ColumnValue of column i) and returns
    // the checksum of the values read; nullopt when a value cannot be held by its field (see
    // fieldValue): such a record is reported, never read as another number. Even then `buffer`
    // holds the other fields, such a value as zero, and `unfit` (when given) the index of the first
    // column whose value its field cannot hold.
    template <class Source>
    std::optional<std::int64_t> decode(Source& source, char* buffer, std::size_t* unfit = nullptr) const;

private:
    bool writeValue(const ColumnDecl& column, const ColumnValue& value, char* buffer) const;
    std::string_view textOf(const ColumnDecl& column, const char* buffer);

    std::vector<ColumnDecl> columns_;
    std::string scratch_; // UTF-8 of the texts of one row; reserved so views stay valid
};

// A column's value as the field holds it: units of the decimal's places, or the whole number;
// halves round away from zero (a REAL column is read as the decimal it was written as, so values
// of the field's places come back exactly). nullopt when the field cannot hold it: beyond the
// decimal's digits or the whole-number type's range, or a text that is not a number. NULL and a
// blank text are zero.
std::optional<std::int64_t> fieldValue(const ColumnDecl& column, const ColumnValue& value);

// Integer value of a whole-number field, or units of a decimal.
std::int64_t readInteger(const ColumnDecl& column, const char* buffer);
double readReal(const ColumnDecl& column, const char* buffer);
bool isTextColumn(const ColumnDecl& column);
bool isRealColumn(const ColumnDecl& column);

template <class Sink> std::int64_t RowCodec::encode(const char* buffer, Sink& sink) {
    scratch_.clear();
    Checksum sum;
    for (const ColumnDecl& column : columns_) {
        if (isTextColumn(column)) {
            const std::string_view text = textOf(column, buffer);
            sum.add(text);
            sink.text(text);
        } else if (isRealColumn(column)) {
            const double value = readReal(column, buffer);
            sum.add(value);
            sink.real(value);
        } else {
            const std::int64_t value = readInteger(column, buffer);
            sum.add(value);
            sink.integer(value);
        }
    }
    return sum.value();
}

template <class Source>
std::optional<std::int64_t> RowCodec::decode(Source& source, char* buffer, std::size_t* unfit) const {
    Checksum sum;
    bool fits = true;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const ColumnValue value = source.column(i);
        switch (value.kind) {
        case ColumnValue::Kind::Null:
            sum.add(std::string_view("\x01null", 5));
            break;
        case ColumnValue::Kind::Integer:
            sum.add(value.integer);
            break;
        case ColumnValue::Kind::Real:
            sum.add(value.real);
            break;
        case ColumnValue::Kind::Text:
            sum.add(value.text);
            break;
        }
        const bool held = writeValue(columns_[i], value, buffer);
        if (!held && fits && unfit)
            *unfit = i;
        fits = held && fits;
    }
    return fits ? std::optional<std::int64_t>(sum.value()) : std::nullopt;
}

} // namespace orv::store
