/*
 * Moves values between CSV cells and the bytes of a record buffer, guided by the type, offset and
 * size in each field's declaration. refusal() judges a cell without touching the buffer;
 * writeCell() later parses the same cell again with the same readDecimal and readWhole, so both
 * see the same number. writeCell() reports no failure, so the check has to come first. readCell()
 * is the way back, from buffer to cell.
 */
#include "inventory/catalogue/field_text.h"

#include "values/cp1252.h"
#include "values/decimal.h"
#include "values/fixed_text.h"
#include "values/packed.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace orv::inventory::catalogue {
namespace {

using store::FieldType;

bool isText(const store::FieldDecl& field) {
    return field.type == FieldType::String || field.type == FieldType::CString ||
           field.type == FieldType::Memo;
}

int textCapacity(const store::FieldDecl& field) {
    // A CString keeps one byte for its terminating zero, so a size of 13 admits 12 characters.
    return field.type == FieldType::CString ? field.size - 1 : field.size;
}

// A spreadsheet's decimal in either form: "1234,5", "1234.5", "1.234,50", "1,234.50".
Decimal readDecimal(const QString& cell) {
    QString text = cell.trimmed();
    if (text.isEmpty())
        return Decimal();
    // The last comma or point is taken as the decimal mark and those before it as grouping:
    // "1.234,50" splits into "1.234" and "50" and becomes "1234.50". A single mark is therefore a
    // decimal one, and "1.234" is a little over one.
    const qsizetype mark = std::max(text.lastIndexOf(u','), text.lastIndexOf(u'.'));
    if (mark >= 0) {
        QString whole = text.left(mark);
        whole.remove(u'.').remove(u',');
        text = whole + u'.' + text.mid(mark + 1);
    }
    return Decimal::fromString(text);
}

std::optional<std::int64_t> readWhole(const QString& cell) {
    const QString text = cell.trimmed();
    // Blank is zero here, so an empty optional means only that the text is no whole number.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

struct Range {
    std::int64_t low;
    std::int64_t high;
};

Range wholeRange(FieldType type) {
    switch (type) {
    case FieldType::Byte:
        return {0, 255};
    case FieldType::Short:
        return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
    default:
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    }
}

QString textRefusal(const store::FieldDecl& field, const QString& cell) {
    // This test comes first because the length below is counted in Windows-1252 bytes, one for
    // each character, which means something only when every character has a byte.
    if (!fitsCp1252(cell))
        return QStringLiteral("tiene caracteres que Windows-1252 no admite");
    const qsizetype length = toCp1252(cell).size();
    if (length > textCapacity(field))
        return QStringLiteral("tiene %1 caracteres; el campo admite %2").arg(length).arg(textCapacity(field));
    return {};
}

QString decimalRefusal(const store::FieldDecl& field, const QString& cell) {
    // Rounding before the range check matters at the edge: with two places, 999999999.996 becomes
    // 1000000000.00 and is refused where 999999999.99 is the largest.
    const Decimal value = readDecimal(cell).rounded(field.places);
    if (!value.isValid())
        return QStringLiteral("\"%1\" no es un número").arg(cell);
    const Decimal largest = largestPacked(field.digits, field.places);
    if (value > largest || value < -largest)
        return QStringLiteral("%1 no cabe en el campo (máximo %2)").arg(cell, largest.toString());
    return {};
}

QString wholeRefusal(const store::FieldDecl& field, const QString& cell) {
    const std::optional<std::int64_t> value = readWhole(cell);
    if (!value)
        return QStringLiteral("\"%1\" no es un número entero").arg(cell);
    const Range range = wholeRange(field.type);
    // The value is still 64 bits wide here, so 40000 is seen to be too large for a Short before
    // anything narrows it.
    if (*value < range.low || *value > range.high)
        return QStringLiteral("%1 no cabe en el campo (de %2 a %3)").arg(cell).arg(range.low).arg(range.high);
    return {};
}

void writeWhole(const store::FieldDecl& field, unsigned char* at, std::int64_t value) {
    switch (field.type) {
    case FieldType::Byte:
        *at = static_cast<std::uint8_t>(value);
        break;
    case FieldType::Short: {
        // The range check has already confined the value, so the cast loses nothing; 40000 would
        // come out as -25536.
        const auto narrow = static_cast<std::int16_t>(value);
        // Copied byte by byte because a field's offset in the record need not be aligned for its
        // type.
        std::memcpy(at, &narrow, sizeof narrow);
        break;
    }
    default: {
        const auto narrow = static_cast<std::int32_t>(value);
        std::memcpy(at, &narrow, sizeof narrow);
        break;
    }
    }
}

std::int64_t readWholeField(const store::FieldDecl& field, const unsigned char* at) {
    switch (field.type) {
    case FieldType::Byte:
        return *at;
    case FieldType::Short: {
        std::int16_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    default: {
        std::int32_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    }
}

} // namespace

QString refusal(const store::FieldDecl& field, const QString& cell) {
    if (isText(field))
        return textRefusal(field, cell);
    if (field.type == FieldType::Decimal)
        return decimalRefusal(field, cell);
    return wholeRefusal(field, cell);
}

void writeCell(const store::FieldDecl& field, void* buffer, const QString& cell) {
    auto* at = static_cast<unsigned char*>(buffer) + field.offset;
    auto* text = reinterpret_cast<char*>(at);
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        writeString(text, field.size, cell);
        break;
    case FieldType::CString:
        writeCString(text, field.size, cell);
        break;
    case FieldType::Decimal:
        encodePacked(at, field.digits, field.places, readDecimal(cell));
        break;
    default:
        // The zero stands in only for a cell that refusal() would have turned down; a blank cell
        // already reads as zero.
        writeWhole(field, at, readWhole(cell).value_or(0));
        break;
    }
}

QString readCell(const store::FieldDecl& field, const void* buffer) {
    const auto* at = static_cast<const unsigned char*>(buffer) + field.offset;
    const auto* text = reinterpret_cast<const char*>(at);
    switch (field.type) {
    case FieldType::String:
    case FieldType::Memo:
        return readString(text, field.size);
    case FieldType::CString:
        return readCString(text, field.size);
    case FieldType::Decimal:
        // Decimal writes a point and the cell takes a comma. readDecimal accepts either, so the
        // cell can be read back.
        return decodePacked(at, field.digits, field.places).toString().replace(u'.', u',');
    default:
        return QString::number(readWholeField(field, at));
    }
}

} // namespace orv::inventory::catalogue
