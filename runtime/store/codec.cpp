/*
 * Converts records between a fixed-layout memory buffer and SQL column values, and encodes keys as
 * byte strings whose unsigned byte order follows the declared sort order. A declaration is checked
 * first by validateDeclaration; the later functions index fields, read names and look up powers of
 * ten without checking again. RowCodec flattens the fields into one column per array element, and
 * the free read functions and textOf take values out of the buffer at each column's offset. In the
 * other direction writeValue turns a column value into a range-checked integer through fieldValue,
 * then stores it. Decimals travel as whole units, the number times ten to its places, so 12.34
 * with two places is 1234 in both the key and the column code.
 */
#include "store/codec.h"

#include "store/text_bytes.h"
#include "values/packed.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>

namespace orv::store {
namespace {

// Wide enough for every declared key (the version registry's is 510 bytes). Position strings of
// keys up to 230 bytes stay within the 512 characters a browse keeps; no browse lists a wider key.
constexpr std::size_t maxKeyWidth = 1024;
// A double carries any 15-digit decimal there and back unchanged; more digits could come back
// altered from a REAL column.
constexpr int maxRealDigits = 15;

// 10^0 .. 10^18, every power a decimal's digits or places can ask for (looked up per column read).
constexpr std::array<std::int64_t, 19> powersOfTen = [] {
    std::array<std::int64_t, 19> powers{1};
    // The last entry, 10^18, still fits a signed 64-bit integer; one more step would overflow.
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

std::int64_t powerOfTen(int exponent) {
    // There is no bounds check: the exponent must be 0 to 18, which fieldSizeValid ensures for the
    // digits of a decimal and, through them, for its places.
    return powersOfTen[static_cast<std::size_t>(exponent)];
}

std::size_t fixedSizeOf(FieldType type) {
    switch (type) {
    case FieldType::Byte:
        return 1;
    case FieldType::Short:
        return 2;
    case FieldType::Long:
        return 4;
    default:
        // Zero means the type has no fixed size, so fieldSizeValid accepts any size for it.
        return 0;
    }
}

bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::CString || type == FieldType::Memo;
}

std::string upperAscii(std::string_view name) {
    std::string upper(name);
    // The cast matters: a byte above 127 can be a negative char, and passing that to toupper is
    // undefined.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Record fields must end within recordSize, while memos must lie wholly between recordSize and
// bufferSize. With a record of 100 bytes and a buffer of 1100, a memo of 1000 bytes at offset 100
// ends at 1100 and just fits.
bool fieldFits(const FileDecl& file, const FieldDecl& field) {
    // The sum is done in 64 bits so that a large offset or array can't wrap round to a small end
    // and pass the check.
    const std::uint64_t end = std::uint64_t(field.offset) + std::uint64_t(field.size) * field.elements;
    const std::uint64_t limit = field.type == FieldType::Memo ? file.bufferSize : file.recordSize;
    return field.elements >= 1 && field.size >= 1 && end <= limit &&
           (field.type != FieldType::Memo || field.offset >= file.recordSize);
}

bool fieldSizeValid(const FieldDecl& field) {
    // A decimal's size must be the packed size of its digits. Whole decimals may have 18 digits,
    // the most powersOfTen covers, but those with places stop at 15 because they are stored as
    // REAL.
    if (field.type == FieldType::Decimal)
        return field.digits >= 1 && field.places <= field.digits && field.size == packedSize(field.digits) &&
               (field.places == 0 ? field.digits <= 18 : field.digits <= maxRealDigits);
    const std::size_t fixed = fixedSizeOf(field.type);
    return fixed == 0 || field.size == fixed;
}

// A single field keeps its bare name, while an array gets one name per element counted from 1: Qty
// with three elements gives Qty_1, Qty_2 and Qty_3.
std::vector<std::string> columnNames(const FieldDecl& field) {
    if (field.elements == 1)
        return {field.name};
    std::vector<std::string> names;
    for (int i = 1; i <= field.elements; ++i)
        names.push_back(std::string(field.name) + "_" + std::to_string(i));
    return names;
}

// The columns the store keeps beside the fields.
std::set<std::string> storeColumnNames() {
    // These must be in upper case, because taken names are compared in their upperAscii form.
    return {"ID", "VER", "CHK"};
}

// `name`, or with underscores added until no column taken so far has it (names compare
// case-insensitively, as SQLite's do); the result is taken.
std::string freeColumnName(std::string name, std::set<std::string>& taken) {
    // The set holds the upper-case form but the result keeps the caller's case: a field called Id
    // clashes with ID and becomes Id_.
    while (!taken.insert(upperAscii(name)).second)
        name += "_";
    return name;
}

ErrorCode validateFields(const FileDecl& file, std::set<std::string>& names) {
    if (file.label == nullptr || *file.label == '\0' || file.buffer == nullptr ||
        file.recordSize > file.bufferSize)
        return ErrorCode::InvalidRecordDeclaration;
    for (const FieldDecl& field : file.fields) {
        // The null test has to come first, and the fit test ensures at least one element before
        // columnNames expands the field.
        if (field.name == nullptr || *field.name == '\0' || !fieldFits(file, field) || !fieldSizeValid(field))
            return ErrorCode::InvalidRecordDeclaration;
        // Expanded names go into the same set, so an array Qty clashes with a separate field named
        // QTY_1.
        for (const std::string& name : columnNames(field)) {
            if (!names.insert(upperAscii(name)).second)
                return ErrorCode::InvalidRecordDeclaration;
        }
    }
    return ErrorCode::None;
}

// A key part must be a single value inside the record, so arrays and memos are refused. The index
// is tested before it is used, which keyWidth and appendComponent rely on.
bool keyComponentValid(const FileDecl& file, const KeyComponent& component) {
    if (component.field >= file.fields.size())
        return false;
    const FieldDecl& field = file.fields[component.field];
    return field.elements == 1 && field.type != FieldType::Memo;
}

// Key names must be unique among themselves only. One may equal a field's name, since
// keyColumnNames then finds it another column name.
ErrorCode validateKeys(const FileDecl& file, std::set<std::string>& names) {
    for (const KeyDecl& key : file.keys) {
        if (key.name == nullptr || *key.name == '\0' || key.components.empty() ||
            !names.insert(upperAscii(key.name)).second)
            return ErrorCode::InvalidKeyLength;
        if (!std::all_of(key.components.begin(), key.components.end(),
                         [&](const KeyComponent& c) { return keyComponentValid(file, c); }))
            return ErrorCode::InvalidKeyLength;
        // The width is computed only after the components have passed, because keyWidth indexes
        // the fields unchecked.
        if (keyWidth(file, key) > maxKeyWidth)
            return ErrorCode::InvalidKeyLength;
    }
    return ErrorCode::None;
}

// These words become part of layoutText, so changing one changes the text of every layout that
// uses the type.
const char* typeName(FieldType type) {
    switch (type) {
    case FieldType::Byte:
        return "BYTE";
    case FieldType::Short:
        return "SHORT";
    case FieldType::Long:
        return "LONG";
    case FieldType::String:
        return "STRING";
    case FieldType::CString:
        return "CSTRING";
    case FieldType::Decimal:
        return "DECIMAL";
    case FieldType::Memo:
        return "MEMO";
    }
    return "?";
}

// A decimal without places is an INTEGER column, which keeps all of its 18 digits exact; only
// decimals with places become REAL.
const char* sqlTypeOf(const FieldDecl& field) {
    if (isText(field.type))
        return "TEXT";
    if (field.type == FieldType::Decimal && field.places > 0)
        return "REAL";
    return "INTEGER";
}

// Length of a text field's content: a CSTRING up to its terminator, any text without its
// trailing blanks and zero bytes (a zeroed buffer holds an empty text).
std::size_t textLength(FieldType type, const char* field, std::size_t size) {
    // A CSTRING of seven bytes holding "AB", a blank, a zero and three leftover bytes is first cut
    // to 3 at the terminator, then to 2 by the trimming loop. Without a terminator the whole field
    // counts.
    std::size_t length = size;
    if (type == FieldType::CString) {
        const void* zero = std::memchr(field, 0, size);
        length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size;
    }
    while (length > 0 && (field[length - 1] == ' ' || field[length - 1] == '\0'))
        --length;
    return length;
}

// Copying the bytes allows any offset; a cast pointer would need the field to be aligned.
template <class T> T loadLittle(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value; // the machine is little-endian, as the record layouts are
}

template <class T> void storeLittle(char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}

// Puts the most significant byte first, so that comparing bytes from the left compares the
// numbers: 258 in two bytes becomes 01 02.
void appendBigEndian(std::string& out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = bytes; i > 0; --i)
        out.push_back(static_cast<char>((value >> (8 * (i - 1))) & 0xFF));
}

std::int64_t decimalUnits(const ColumnDecl& column, const char* buffer) {
    const Decimal value = decodePacked(reinterpret_cast<const unsigned char*>(buffer + column.offset),
                                       column.digits, column.places);
    // Packed bytes that don't decode to a valid number read as zero, in columns and keys alike.
    return value.isValid() ? value.units() : 0;
}

// Five digits give 99999 units, which is 999.99 when two of them are places.
std::int64_t largestUnits(const ColumnDecl& column) {
    return powerOfTen(column.digits) - 1;
}

// Turns a double into units, rounding to the nearest. 12.34 with two places scales to 1234 and
// takes the quick path; 1.005 scales to just about 100.5, where the binary error could tip the
// result, so Decimal decides.
std::optional<std::int64_t> unitsFromReal(double value, int places) {
    const double scaled = value * static_cast<double>(powerOfTen(places));
    // The limit lies just under 2^63, about 9.22e18, so llround can't overflow. Infinities and NaN
    // stop here too.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        return std::nullopt;
    // The double differs from the decimal it was written as by a few units in its last place:
    // only that close to a half can rounding the binary value differ from rounding the decimal.
    const double uncertainty = 0.01 + std::fabs(scaled) * 0x1p-50;
    if (std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) > uncertainty)
        return std::llround(scaled);
    const Decimal rounded = Decimal::fromDouble(value, places);
    return rounded.isValid() ? std::optional<std::int64_t>(rounded.units()) : std::nullopt;
}

// Gives the value in units of the column's places, or nothing if it can't be represented. Null and
// blank text count as zero, and the integer 12 with two places gives 1200.
std::optional<std::int64_t> unitsOf(const ColumnValue& value, int places) {
    Decimal decimal;
    switch (value.kind) {
    case ColumnValue::Kind::Null:
        return 0;
    case ColumnValue::Kind::Real:
        return unitsFromReal(value.real, places);
    case ColumnValue::Kind::Integer: {
        std::int64_t units = 0;
        // A large integer can overflow when scaled; the builtin reports this instead of wrapping.
        if (__builtin_mul_overflow(value.integer, powerOfTen(places), &units))
            return std::nullopt;
        return units;
    }
    case ColumnValue::Kind::Text: {
        const QString text = QString::fromUtf8(value.text.data(), qsizetype(value.text.size()));
        if (text.trimmed().isEmpty())
            return 0;
        decimal = Decimal::fromString(text).rounded(places);
        break;
    }
    }
    return decimal.isValid() ? std::optional<std::int64_t>(decimal.units()) : std::nullopt;
}

// Checked before the narrowing casts in writeValue, which would otherwise silently drop high bits.
// Text types fall to the default and are refused.
bool withinType(const ColumnDecl& column, std::int64_t value) {
    switch (column.type) {
    case FieldType::Byte:
        return value >= 0 && value <= UINT8_MAX;
    case FieldType::Short:
        return value >= INT16_MIN && value <= INT16_MAX;
    case FieldType::Long:
        return value >= INT32_MIN && value <= INT32_MAX;
    case FieldType::Decimal:
        return value >= -largestUnits(column) && value <= largestUnits(column);
    default:
        return false;
    }
}

void writeText(const ColumnDecl& column, const ColumnValue& value, char* buffer) {
    char* field = buffer + column.offset;
    std::string number; // the text of a number another program stored in a text column
    if (value.kind == ColumnValue::Kind::Integer)
        number = std::to_string(value.integer);
    else if (value.kind == ColumnValue::Kind::Real)
        number = QString::number(value.real).toStdString();
    // A null leaves the number empty, so the field is filled with blanks, or with zeros for a
    // CSTRING. The view points into that string, which must outlive it.
    const std::string_view text =
        value.kind == ColumnValue::Kind::Text ? value.text : std::string_view(number);
    if (column.type == FieldType::CString) {
        // One byte is held back so the fill below always writes at least one terminator, even when
        // the text is cut.
        const std::size_t written = writeCp1252(text, field, column.size - 1u);
        std::memset(field + written, 0, column.size - written);
    } else {
        const std::size_t written = writeCp1252(text, field, column.size);
        std::memset(field + written, ' ', column.size - written);
    }
}

// Appends one key part at a fixed width, so that later parts line up in every key. The blank flag
// stays true only while each part so far is empty text or zero.
void appendComponent(std::string& out, const FileDecl& file, const KeyDecl& key,
                     const KeyComponent& component, const char* buffer, bool& blank) {
    const FieldDecl& field = file.fields[component.field];
    const std::size_t start = out.size();
    const char* at = buffer + field.offset;
    switch (field.type) {
    case FieldType::String:
    case FieldType::CString: {
        const std::size_t length = textLength(field.type, at, field.size);
        blank = blank && std::all_of(at, at + length, [](char c) { return c == ' '; });
        for (std::size_t i = 0; i < length; ++i)
            out.push_back(key.caseInsensitive ? upperByte(at[i]) : at[i]);
        // Padding after trimming makes a STRING and a CSTRING with the same content encode alike,
        // whatever followed the content in the buffer.
        out.append(field.size - length, ' ');
        break;
    }
    case FieldType::Byte:
        blank = blank && *at == 0;
        out.push_back(*at);
        break;
    case FieldType::Short: {
        const auto value = loadLittle<std::int16_t>(at);
        blank = blank && value == 0;
        // Flipping the sign bit puts negatives before positives in unsigned byte order: -1, 0 and
        // 1 become 7FFF, 8000 and 8001.
        appendBigEndian(out, static_cast<std::uint16_t>(value) ^ 0x8000u, 2);
        break;
    }
    case FieldType::Long: {
        const auto value = loadLittle<std::int32_t>(at);
        blank = blank && value == 0;
        appendBigEndian(out, static_cast<std::uint32_t>(value) ^ 0x80000000u, 4);
        break;
    }
    case FieldType::Decimal: {
        // A temporary column lets decimalUnits be reused. The places are the same for every value
        // of the field, so ordering by units is ordering by value.
        const ColumnDecl column{{},           field.type,   field.offset, field.size,
                                field.digits, field.places, nullptr};
        const std::int64_t units = decimalUnits(column, buffer);
        blank = blank && units == 0;
        appendBigEndian(out, static_cast<std::uint64_t>(units) ^ 0x8000000000000000ull, 8);
        break;
    }
    case FieldType::Memo:
        break;
    }
    if (component.descending) {
        // Inverting every byte reverses the order of this part alone. The width is fixed, so no
        // part can be a prefix of another and upset the reversal.
        for (std::size_t i = start; i < out.size(); ++i)
            out[i] = static_cast<char>(~out[i]);
    }
}

} // namespace

// Fields go first because the key checks use their sizes and types. The two name sets are
// separate, so a key may share a field's name.
ErrorCode validateDeclaration(const FileDecl& file) {
    std::set<std::string> fieldNames;
    std::set<std::string> keyNames;
    const ErrorCode fields = validateFields(file, fieldNames);
    return fields != ErrorCode::None ? fields : validateKeys(file, keyNames);
}

// One line per field in declaration order, so a change of name, type, position or size shows as a
// different text. A LONG called Id at offset 0, with no digits or places, gives "Id LONG 0 4 0 0
// 1". Keys and the label are left out.
std::string layoutText(const FileDecl& file) {
    std::string text =
        "record " + std::to_string(file.recordSize) + " " + std::to_string(file.bufferSize) + "\n";
    for (const FieldDecl& field : file.fields) {
        text += std::string(field.name) + " " + typeName(field.type) + " " + std::to_string(field.offset) +
                " " + std::to_string(field.size) + " " + std::to_string(field.digits) + " " +
                std::to_string(field.places) + " " + std::to_string(field.elements) + "\n";
    }
    return text;
}

// One line per key, with + or - for each part's direction, as in "ByName unique nocase Name+
// Date-". Parts are named rather than numbered, so reordering the fields alone leaves this text as
// it was.
std::string keysText(const FileDecl& file) {
    std::string text;
    for (const KeyDecl& key : file.keys) {
        text += std::string(key.name) + (key.unique ? " unique" : " duplicates") +
                (key.caseInsensitive ? " nocase" : " case") + (key.optional ? " optional" : "");
        for (const KeyComponent& component : key.components)
            text += std::string(" ") + file.fields[component.field].name + (component.descending ? "-" : "+");
        text += "\n";
    }
    return text;
}

std::size_t keyWidth(const FileDecl& file, const KeyDecl& key) {
    std::size_t width = 0;
    for (const KeyComponent& component : key.components) {
        const FieldDecl& field = file.fields[component.field];
        // A decimal takes 8 bytes in a key whatever its packed size, because its units are written
        // as a 64-bit integer. This must match what appendComponent writes: STRING of 20, LONG and
        // DECIMAL make 32.
        width += field.type == FieldType::Decimal ? 8 : field.size;
    }
    return width;
}

std::optional<std::string> encodeKey(const FileDecl& file, const KeyDecl& key, const char* buffer,
                                     KeyUse use) {
    std::string value;
    value.reserve(keyWidth(file, key));
    bool blank = true;
    for (const KeyComponent& component : key.components)
        appendComponent(value, file, key, component, buffer, blank);
    // An optional key with all parts blank has no stored value, but any other use still gets the
    // encoded bytes, so blanks can serve as a position.
    if (key.optional && blank && use == KeyUse::Store)
        return std::nullopt;
    return value;
}

int keyIndex(const FileDecl& file, const KeyDecl& key) {
    for (std::size_t i = 0; i < file.keys.size(); ++i) {
        // Compares addresses, not contents, so the key must be an element of this file's own list;
        // a copy gives -1.
        if (&file.keys[i] == &key)
            return static_cast<int>(i);
    }
    return -1;
}

void Checksum::add(double value) {
    // The bit pattern is mixed, not the numeric value, so 0.0 and -0.0 count as different.
    mix(std::bit_cast<std::uint64_t>(value) ^ 0x2);
}

void Checksum::add(std::string_view text) {
    // The length goes in first, because the tail is padded with zeros: without it "a" and "a"
    // followed by a zero byte would mix the same words.
    mix(text.size() ^ 0x3);
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        mix(word);
    }
    // Eleven bytes make one full word and a tail of three bytes. A tail is mixed even when nothing
    // is left over, as a zero word.
    std::uint64_t tail = 0;
    std::memcpy(&tail, text.data() + i, text.size() - i);
    mix(tail);
}

// Field columns claim their names first, in the same order as the RowCodec constructor, so a key
// column can't collide with them: a key Name beside a field Name becomes Name_. The result follows
// the order of file.keys.
std::vector<std::string> keyColumnNames(const FileDecl& file) {
    std::set<std::string> taken = storeColumnNames();
    for (const FieldDecl& field : file.fields) {
        for (const std::string& name : columnNames(field))
            freeColumnName(name, taken);
    }
    std::vector<std::string> names;
    for (const KeyDecl& key : file.keys)
        names.push_back(freeColumnName(key.name, taken));
    return names;
}

// Each array element becomes its own column with its own offset: the third element of a SHORT
// array at offset 10 is read at 14.
RowCodec::RowCodec(const FileDecl& file) {
    std::size_t textBytes = 0;
    std::set<std::string> taken = storeColumnNames();
    for (const FieldDecl& field : file.fields) {
        const std::vector<std::string> names = columnNames(field);
        for (std::size_t i = 0; i < names.size(); ++i) {
            columns_.push_back({freeColumnName(names[i], taken), field.type,
                                static_cast<std::uint32_t>(field.offset + i * field.size), field.size,
                                field.digits, field.places, sqlTypeOf(field)});
            if (isText(field.type))
                textBytes += 3u * field.size;
        }
    }
    scratch_.reserve(textBytes);
}

// Appends to scratch_ and returns a view of the new part, so several columns' views can be held
// together. They last only until scratch_ is cleared or has to grow; the constructor's reserve
// prevents growth while each text column is read once.
std::string_view RowCodec::textOf(const ColumnDecl& column, const char* buffer) {
    const char* field = buffer + column.offset;
    const std::size_t start = scratch_.size();
    appendUtf8(std::string_view(field, textLength(column.type, field, column.size)), scratch_);
    return std::string_view(scratch_).substr(start);
}

// Returns false when a number can't be held by the column, but still writes zero, so the field
// never keeps its former content. Text columns return true whatever the length.
bool RowCodec::writeValue(const ColumnDecl& column, const ColumnValue& value, char* buffer) const {
    char* field = buffer + column.offset;
    if (isText(column.type)) {
        writeText(column, value, buffer);
        return true;
    }
    const std::optional<std::int64_t> number = fieldValue(column, value);
    const std::int64_t stored = number.value_or(0);
    switch (column.type) {
    case FieldType::Byte:
        *field = static_cast<char>(stored);
        break;
    case FieldType::Short:
        storeLittle(field, static_cast<std::int16_t>(stored));
        break;
    case FieldType::Long:
        storeLittle(field, static_cast<std::int32_t>(stored));
        break;
    case FieldType::Decimal:
        encodePackedUnits(reinterpret_cast<unsigned char*>(field), column.digits, stored);
        break;
    default:
        break;
    }
    return number.has_value();
}

// Range is tested after scaling: 40000 is refused for a SHORT, and a decimal of five digits with
// two places accepts up to 999.99. A real 2.6 for a LONG becomes 3.
std::optional<std::int64_t> fieldValue(const ColumnDecl& column, const ColumnValue& value) {
    const int places = column.type == FieldType::Decimal ? column.places : 0;
    const std::optional<std::int64_t> number = unitsOf(value, places);
    if (!number || !withinType(column, *number))
        return std::nullopt;
    return number;
}

std::int64_t readInteger(const ColumnDecl& column, const char* buffer) {
    const char* field = buffer + column.offset;
    switch (column.type) {
    case FieldType::Byte:
        return static_cast<unsigned char>(*field);
    case FieldType::Short:
        return loadLittle<std::int16_t>(field);
    case FieldType::Long:
        return loadLittle<std::int32_t>(field);
    // This is the number of units, not the value: 12.34 reads as 1234. It equals the value only
    // when the column has no places, which is when the column is INTEGER.
    case FieldType::Decimal:
        return decimalUnits(column, buffer);
    default:
        return 0;
    }
}

double readReal(const ColumnDecl& column, const char* buffer) {
    // With at most 15 digits both operands are exact doubles, so the single division gives the
    // double nearest to the decimal. Multiplying by 0.01 instead would add a second rounding.
    return static_cast<double>(decimalUnits(column, buffer)) / static_cast<double>(powerOfTen(column.places));
}

bool isTextColumn(const ColumnDecl& column) {
    return isText(column.type);
}

// Must agree with sqlTypeOf, which declares the same columns REAL.
bool isRealColumn(const ColumnDecl& column) {
    return column.type == FieldType::Decimal && column.places > 0;
}

} // namespace orv::store
