#pragma once
// Building blocks of the field and key tables of the record files; only their sources use this.
//
// The field tables are derived from the record structs themselves (ORV_FIELD, ORV_MEMO), so a
// table can never disagree with the buffer it describes; key components name their fields and a
// name that is not in the table does not compile.

#include "store/layout.h"
#include "values/fixed_text.h"
#include "values/packed.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace orv::data::declare {

template <class T> inline constexpr bool isStr = false;
template <std::size_t N> inline constexpr bool isStr<Str<N>> = true;
template <class T> inline constexpr bool isCStr = false;
template <std::size_t N> inline constexpr bool isCStr<CStr<N>> = true;
template <class T> inline constexpr bool isPacked = false;
template <int D, int P> inline constexpr bool isPacked<Packed<D, P>> = true;
template <class T> inline constexpr bool unsupportedField = false;

consteval store::FieldDecl plainField(const char* name, std::size_t offset, store::FieldType type,
                                      std::size_t size) {
    return {name, static_cast<std::uint32_t>(offset), type, static_cast<std::uint16_t>(size)};
}

template <class T> consteval store::FieldDecl describeField(const char* name, std::size_t offset) {
    using store::FieldType;
    if constexpr (std::is_array_v<T>) {
        store::FieldDecl element = describeField<std::remove_extent_t<T>>(name, offset);
        element.elements = static_cast<std::uint16_t>(std::extent_v<T>);
        return element;
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return plainField(name, offset, FieldType::Byte, 1);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return plainField(name, offset, FieldType::Short, 2);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return plainField(name, offset, FieldType::Long, 4);
    } else if constexpr (isStr<T>) {
        return plainField(name, offset, FieldType::String, sizeof(T));
    } else if constexpr (isCStr<T>) {
        return plainField(name, offset, FieldType::CString, sizeof(T));
    } else if constexpr (isPacked<T>) {
        store::FieldDecl field = plainField(name, offset, FieldType::Decimal, sizeof(T));
        field.digits = static_cast<std::uint8_t>(T::digits);
        field.places = static_cast<std::uint8_t>(T::places);
        return field;
    } else {
        static_assert(unsupportedField<T>, "not a record field type");
    }
}

template <class T> consteval store::FieldDecl describeMemo(const char* name, std::size_t offset) {
    static_assert(isStr<T>, "a memo is a blank-padded text");
    return plainField(name, offset, store::FieldType::Memo, sizeof(T));
}

// Index of the field called `name`; no such field (or a memo) is not a constant expression.
consteval std::uint16_t fieldIndex(std::span<const store::FieldDecl> fields, std::string_view name) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (name == fields[i].name && fields[i].type != store::FieldType::Memo)
            return static_cast<std::uint16_t>(i);
    }
    throw "a key component names no field of the record";
}

consteval store::KeyComponent ascending(std::span<const store::FieldDecl> fields, std::string_view name) {
    return {fieldIndex(fields, name), false};
}

consteval store::KeyComponent descending(std::span<const store::FieldDecl> fields, std::string_view name) {
    return {fieldIndex(fields, name), true};
}

// Key attributes; every key of the system is case-insensitive.
enum KeyAttribute : unsigned { duplicates = 0, unique = 1, optional = 2 };

consteval store::KeyDecl key(const char* name, std::span<const store::KeyComponent> components,
                             unsigned attributes, const store::FileDecl& file) {
    return {name, components, (attributes & unique) != 0, true, (attributes & optional) != 0, &file};
}

} // namespace orv::data::declare

#define ORV_FIELD(Record, Name)                                                                              \
    ::orv::data::declare::describeField<decltype(Record::Name)>(#Name, offsetof(Record, Name))
#define ORV_MEMO(Record, Name)                                                                               \
    ::orv::data::declare::describeMemo<decltype(Record::Name)>(#Name, offsetof(Record, Name))
#define ORV_TABLE_FIELD(Name, Offset, ...) ORV_FIELD(TabledRecord, Name),
#define ORV_TABLE_MEMO(Name, Offset, ...) ORV_MEMO(TabledRecord, Name),
// The field table `fields` of a record declared once (record.h), in the order of its list.
#define ORV_FIELD_TABLE(Record, FIELDS)                                                                      \
    using TabledRecord = Record;                                                                             \
    constexpr store::FieldDecl fields[] = {FIELDS(ORV_TABLE_FIELD, ORV_TABLE_MEMO)}
