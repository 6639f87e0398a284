/*
 * Keeps the layout of a 165-byte record in one macro list and derives from it the struct members,
 * the layout check and, in data/fecvenop.cpp, the field table. A change to a field therefore
 * belongs in the list, with the offsets of the entries after it and the total length adjusted to
 * match. Only the first three entries take part in the key.
 */
#pragma once
// Record buffer of the file `fecvenop` (prefix FVO), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

// Each entry gives name, byte offset and type, and the macro passed as FIELD decides what it
// expands to; no entry uses MEMO, as the record has none. The offsets run without gaps: six texts
// of 7 bytes take 9 to 51, then nineteen of 6 bytes end at 51 + 114 = 165. Notes inside the list
// must use the block form, since a line comment would swallow the continued lines after it.
#define ORV_FECVENOP_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(FECHA, 0, std::int32_t)     /* date */                                                             \
    FIELD(VENDEDOR, 4, std::uint8_t)  /* salesperson number */                                               \
    FIELD(OPERACION, 5, std::int32_t) /* operation number */                                                 \
    FIELD(RESERVADO1, 9, Str<7>)                                                                             \
    FIELD(RESERVADO2, 16, Str<7>)                                                                            \
    FIELD(RESERVADO3, 23, Str<7>)                                                                            \
    FIELD(RESERVADO4, 30, Str<7>)                                                                            \
    FIELD(RESERVADO5, 37, Str<7>)                                                                            \
    FIELD(RESERVADO6, 44, Str<7>)                                                                            \
    FIELD(RESERVADO7, 51, Str<6>)                                                                            \
    FIELD(RESERVADO8, 57, Str<6>)                                                                            \
    FIELD(RESERVADO9, 63, Str<6>)                                                                            \
    FIELD(RESERVADO10, 69, Str<6>)                                                                           \
    FIELD(RESERVADO11, 75, Str<6>)                                                                           \
    FIELD(RESERVADO12, 81, Str<6>)                                                                           \
    FIELD(RESERVADO13, 87, Str<6>)                                                                           \
    FIELD(RESERVADO14, 93, Str<6>)                                                                           \
    FIELD(RESERVADO15, 99, Str<6>)                                                                           \
    FIELD(RESERVADO16, 105, Str<6>)                                                                          \
    FIELD(RESERVADO17, 111, Str<6>)                                                                          \
    FIELD(RESERVADO18, 117, Str<6>)                                                                          \
    FIELD(RESERVADO19, 123, Str<6>)                                                                          \
    FIELD(RESERVADO20, 129, Str<6>)                                                                          \
    FIELD(RESERVADO21, 135, Str<6>)                                                                          \
    FIELD(RESERVADO22, 141, Str<6>)                                                                          \
    FIELD(RESERVADO23, 147, Str<6>)                                                                          \
    FIELD(RESERVADO24, 153, Str<6>)                                                                          \
    FIELD(RESERVADO25, 159, Str<6>)

#pragma pack(push, 1)
// One-byte packing lets OPERACION sit at offset 5, straight after the one-byte VENDEDOR; with the
// usual alignment of a 32-bit integer it would move to 8.
struct FecvenopRecord {
    ORV_RECORD_MEMBERS(ORV_FECVENOP_FIELDS)

    static const store::KeyDecl& FECKEY; // FECHA, VENDEDOR, OPERACION; duplicates
};
#pragma pack(pop)

// The last entry starts at 159 and takes 6 bytes, which gives 165. The file declaration in
// data/fecvenop.cpp repeats this length.
ORV_CHECK_RECORD(FecvenopRecord, ORV_FECVENOP_FIELDS, 165)

extern FecvenopRecord FVO;
// This header ties no RecordFile to the record type; data/files.cpp reaches the declaration by its
// address.
extern const store::FileDecl fecvenopFile;

} // namespace orv::data
