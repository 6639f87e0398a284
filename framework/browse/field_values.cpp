/*
 * Converts between the bytes of a record buffer and values, choosing the conversion by the field's
 * declared type. Writing a value and setting a key bound share the same three routes: texts
 * through the fixed-width writers, decimals through the packed encoding, the remaining types
 * through a clamped whole-number store. Formatting goes the other way, from bytes to the text a
 * picture gives. Callers pass a pointer to at least one element's bytes.
 */
#include "framework/browse/field_values.h"

#include "framework/field_bindings.h"

#include "values/fixed_text.h"
#include "values/packed.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace orv::browse {
namespace {

// Clamping comes before the cast so that a value out of range becomes the nearest limit instead of
// wrapping: 70000 in a Short is stored as 32767, -5 in a Byte as 0. The memcpy works at an offset
// that is not aligned for Whole.
template <class Whole> void storeWhole(char* data, std::int64_t value) {
    const auto stored = static_cast<Whole>(std::clamp<std::int64_t>(value, std::numeric_limits<Whole>::min(),
                                                                    std::numeric_limits<Whole>::max()));
    std::memcpy(data, &stored, sizeof stored);
}

void storeWholeField(const store::FieldDecl& field, char* data, std::int64_t value) {
    switch (field.type) {
    case store::FieldType::Byte:
        storeWhole<std::uint8_t>(data, value);
        break;
    case store::FieldType::Short:
        storeWhole<std::int16_t>(data, value);
        break;
    case store::FieldType::Long:
        storeWhole<std::int32_t>(data, value);
        break;
    default:
        break;
    }
}

// A value that cannot be read as a number counts as a default Decimal, so the callers have no
// missing case to handle.
Decimal numberOf(const expr::Value& value) {
    return value.numeric().value_or(Decimal());
}

} // namespace

char* fieldData(const store::FileDecl& file, const store::FieldDecl& field) {
    return static_cast<char*>(file.buffer) + field.offset;
}

// A field of size 4 with 3 elements takes 12 bytes.
std::size_t fieldBytes(const store::FieldDecl& field) {
    return std::size_t(field.size) * field.elements;
}

bool isTextField(const store::FieldDecl& field) {
    return field.type == store::FieldType::String || field.type == store::FieldType::CString;
}

// Writes one element: `size` is the width of a single element, not of the whole field.
void writeField(const store::FieldDecl& field, char* data, const expr::Value& value) {
    switch (field.type) {
    case store::FieldType::String:
    case store::FieldType::Memo:
        writeString(data, field.size, value.toText());
        break;
    case store::FieldType::CString:
        writeCString(data, field.size, value.toText());
        break;
    case store::FieldType::Decimal:
        encodePacked(reinterpret_cast<unsigned char*>(data), field.digits, field.places, numberOf(value));
        break;
    default:
        // Rounding to no places first makes units() the whole number itself, so 2.5 is stored as
        // 3.
        storeWholeField(field, data, numberOf(value).rounded(0).units());
        break;
    }
}

QString formatField(const store::FieldDecl& field, const char* data, const Picture& picture) {
    // Most cells: a text under a text picture, read straight from the field (as fieldValue does).
    if (picture.kind() == Picture::Kind::Text && field.type == store::FieldType::String)
        return picture.formatText(readString(data, field.size));
    const expr::Value value = fieldValue(field, data);
    switch (picture.kind()) {
    case Picture::Kind::Text:
        return picture.formatText(value.toText());
    case Picture::Kind::Number:
        return picture.formatNumber(numberOf(value));
    case Picture::Kind::Date:
        return picture.formatDate(static_cast<int>(numberOf(value).rounded(0).units()));
    case Picture::Kind::Time:
        return picture.formatTime(static_cast<int>(numberOf(value).rounded(0).units()));
    // An invalid picture leaves the switch and the value is shown as plain text.
    case Picture::Kind::Invalid:
        break;
    }
    return value.toText();
}

void setLowest(const store::FieldDecl& field, char* data) {
    switch (field.type) {
    case store::FieldType::String:
    case store::FieldType::Memo:
        writeString(data, field.size, {});
        break;
    case store::FieldType::CString:
        writeCString(data, field.size, {});
        break;
    case store::FieldType::Decimal:
        encodePacked(reinterpret_cast<unsigned char*>(data), field.digits, field.places,
                     -largestPacked(field.digits, field.places));
        break;
    default:
        // The 64-bit limit relies on the clamp in storeWhole(): a Byte gets 0, a Short -32768, a
        // Long -2147483648.
        storeWholeField(field, data, std::numeric_limits<std::int64_t>::min());
        break;
    }
}

void setHighest(const store::FieldDecl& field, char* data, bool caseInsensitive) {
    // Upper-casing maps every byte to one at most 0xF7 ('÷', which has no capital of its own).
    const char highestByte = caseInsensitive ? '\xF7' : '\xFF';
    switch (field.type) {
    case store::FieldType::String:
    case store::FieldType::Memo:
        std::memset(data, highestByte, field.size);
        break;
    case store::FieldType::CString:
        // The last byte is kept for the terminator, so the field must be at least one byte long.
        std::memset(data, highestByte, field.size - 1u);
        data[field.size - 1u] = '\0';
        break;
    case store::FieldType::Decimal:
        encodePacked(reinterpret_cast<unsigned char*>(data), field.digits, field.places,
                     largestPacked(field.digits, field.places));
        break;
    default:
        // Clamped to the type's own maximum: 255, 32767 or 2147483647.
        storeWholeField(field, data, std::numeric_limits<std::int64_t>::max());
        break;
    }
}

} // namespace orv::browse
