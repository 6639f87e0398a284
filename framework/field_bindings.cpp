/*
 * Reads typed values out of raw record bytes and binds them to names in an expression scope.
 * Binding stores a reader rather than a value, so an expression sees the bytes present when it is
 * evaluated.
 */
#include "framework/field_bindings.h"

#include "values/fixed_text.h"
#include "values/packed.h"

#include <cstring>

namespace orv {
namespace {

template <class Whole> expr::Value wholeAt(const char* at) {
    Whole value;
    // Copied rather than read through a cast pointer, as a field's offset need not be aligned for
    // its type.
    std::memcpy(&value, at, sizeof value);
    return expr::Value::number(std::int64_t(value));
}

} // namespace

expr::Value fieldValue(const store::FieldDecl& field, const char* at) {
    switch (field.type) {
    case store::FieldType::Byte:
        return wholeAt<std::uint8_t>(at);
    case store::FieldType::Short:
        return wholeAt<std::int16_t>(at);
    case store::FieldType::Long:
        return wholeAt<std::int32_t>(at);
    case store::FieldType::String:
    case store::FieldType::Memo:
        return expr::Value::text(readString(at, field.size));
    case store::FieldType::CString:
        return expr::Value::text(readCString(at, field.size));
    case store::FieldType::Decimal:
        return expr::Value::number(
            decodePacked(reinterpret_cast<const unsigned char*>(at), field.digits, field.places));
    }
    return {};
}

void bindFields(expr::Scope& scope, const store::FileDecl& file) {
    const QString prefix = QString::fromLatin1(file.prefix) + QLatin1Char(':');
    for (const store::FieldDecl& field : file.fields) {
        if (field.elements != 1)
            continue;
        const char* at = static_cast<const char*>(file.buffer) + field.offset;
        // The reader keeps a reference to the field's declaration and the buffer address found at
        // binding, so both must stay in place as long as the scope uses them.
        scope.bind(prefix + QString::fromLatin1(field.name), [&field, at] { return fieldValue(field, at); });
    }
}

} // namespace orv
