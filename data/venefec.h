/*
 * Lays out a 63-byte packed record from one field list, which is expanded here into the struct
 * members and the layout check, and in venefec.cpp into the field table. The keys there look
 * fields up by name, so renaming a field here means renaming it in the key parts as well.
 */
#pragma once
// Record buffer of the file `venefec` (prefix VEN1), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

// Each offset is the previous offset plus the previous field's size, leaving no gaps. VENDEDOR
// takes byte 0 and FECHA bytes 1 to 4; fourteen 3-byte texts run from 5 to 47, and eight 2-byte
// texts from 47 to 63. Resizing one field shifts all offsets after it.
#define ORV_VENEFEC_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(VENDEDOR, 0, std::uint8_t) /* salesperson number */                                                \
    FIELD(FECHA, 1, std::int32_t)    /* date */                                                              \
    FIELD(RESERVADO1, 5, Str<3>)                                                                             \
    FIELD(RESERVADO2, 8, Str<3>)                                                                             \
    FIELD(RESERVADO3, 11, Str<3>)                                                                            \
    FIELD(RESERVADO4, 14, Str<3>)                                                                            \
    FIELD(RESERVADO5, 17, Str<3>)                                                                            \
    FIELD(RESERVADO6, 20, Str<3>)                                                                            \
    FIELD(RESERVADO7, 23, Str<3>)                                                                            \
    FIELD(RESERVADO8, 26, Str<3>)                                                                            \
    FIELD(RESERVADO9, 29, Str<3>)                                                                            \
    FIELD(RESERVADO10, 32, Str<3>)                                                                           \
    FIELD(RESERVADO11, 35, Str<3>)                                                                           \
    FIELD(RESERVADO12, 38, Str<3>)                                                                           \
    FIELD(RESERVADO13, 41, Str<3>)                                                                           \
    FIELD(RESERVADO14, 44, Str<3>)                                                                           \
    FIELD(RESERVADO15, 47, Str<2>)                                                                           \
    FIELD(RESERVADO16, 49, Str<2>)                                                                           \
    FIELD(RESERVADO17, 51, Str<2>)                                                                           \
    FIELD(RESERVADO18, 53, Str<2>)                                                                           \
    FIELD(RESERVADO19, 55, Str<2>)                                                                           \
    FIELD(RESERVADO20, 57, Str<2>)                                                                           \
    FIELD(RESERVADO21, 59, Str<2>)                                                                           \
    FIELD(RESERVADO22, 61, Str<2>)

#pragma pack(push, 1)
// Packing to one byte keeps FECHA at offset 1; default alignment would normally move it to 4.
// FECHA is therefore unaligned, so copy its value rather than keeping an ordinary int32 pointer to
// it.
struct VenefecRecord {
    ORV_RECORD_MEMBERS(ORV_VENEFEC_FIELDS)

    static const store::KeyDecl& VENKEY; // VENDEDOR; duplicates, optional
    static const store::KeyDecl& FECVEN; // FECHA, VENDEDOR; duplicates, optional
    static const store::KeyDecl& FECKEY; // FECHA; duplicates, optional
};
#pragma pack(pop)

// 63 is where the last field ends (61 + 2), and venefec.cpp repeats it as the record length, so
// the two change together.
ORV_CHECK_RECORD(VenefecRecord, ORV_VENEFEC_FIELDS, 63)

extern VenefecRecord VEN1;
// The keys in venefec.cpp name this object before its definition, so they rely on this
// declaration.
extern const store::FileDecl venefecFile;

} // namespace orv::data
