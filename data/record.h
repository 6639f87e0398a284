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

namespace orv::data {

// The file whose record buffer a record type describes: RecordFile<ProveedoRecord>::file is
// proveedoFile. Specialised beside each record type of a used file, so that a field named by its
// member (&ProveedoRecord::CODIGO) knows its file at compile time.
template <class Record> struct RecordFile;

} // namespace orv::data
