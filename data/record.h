#pragma once
// What every record-buffer header needs.
//
// Field types: BYTE std::uint8_t, SHORT std::int16_t, LONG std::int32_t (also dates and times),
// STRING(n) Str<n>, CSTRING(n) CStr<n>, DECIMAL(d,p) Packed<d,p>, arrays T NAME[32] (element 1
// first), and a memo of at most n bytes as a blank-padded Str<n> after the fixed record.
//
// Records are packed (byte alignment): the integer fields are unaligned, so read and assign them
// by value and never take their address or bind a reference to them.

#include "store/layout.h"
#include "values/fixed_text.h"
#include "values/packed.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A record declared once, field by field, for the files no procedure reads or writes: a list macro
//
//   #define ORV_ARCHIVOS_FIELDS(FIELD, MEMO)
//       FIELD(PROGRAMA, 0, Str<20>) FIELD(NUMERO, 20, std::int32_t) ... MEMO(OBSERVACIONE, 52, Str<1024>)
//
// names each field with its declared offset and its type. ORV_RECORD_MEMBERS(list) declares the
// members of the record struct, ORV_CHECK_RECORD(Record, list, size) checks every offset and the
// size, and ORV_FIELD_TABLE(Record, list) (declare.h) gives the file's field table.
#define ORV_RECORD_MEMBER(Name, Offset, ...) std::type_identity_t<__VA_ARGS__> Name;
#define ORV_RECORD_MEMBERS(FIELDS) FIELDS(ORV_RECORD_MEMBER, ORV_RECORD_MEMBER)
#define ORV_CHECK_OFFSET(Name, Offset, ...) static_assert(offsetof(CheckedRecord, Name) == (Offset));
#define ORV_CHECK_RECORD(Record, FIELDS, size)                                                               \
    namespace Record##Layout {                                                                               \
        using CheckedRecord = Record;                                                                        \
        FIELDS(ORV_CHECK_OFFSET, ORV_CHECK_OFFSET)                                                           \
        static_assert(sizeof(CheckedRecord) == (size));                                                      \
    }

namespace orv::data {

// The file whose record buffer a record type describes: RecordFile<ProveedoRecord>::file is
// proveedoFile. Specialised beside each record type of a used file, so that a field named by its
// member (&ProveedoRecord::CODIGO) knows its file at compile time.
template <class Record> struct RecordFile;

} // namespace orv::data
