/*
 * Lays out one record of `maestros` from a single field list, which yields the struct members, the
 * layout check and, in the source file, the field table. The fixed fields come first and the memo
 * last, so the fixed part is one unbroken run from byte 0. The buffer and the file declaration are
 * single objects shared by every source file that includes the header.
 */
#pragma once
// Record buffer of the file `maestros` (prefix MAE), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

// Each offset is the previous offset plus the previous width: NOMBRE starts at 10 and takes 40
// bytes, so TIPO starts at 50. Changing one width shifts the offsets of all rows below it. Fifteen
// fillers of 11 bytes and five of 10 carry the record from 60 to 275.
#define ORV_MAESTROS_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(CODIGO, 0, Str<10>)  /* code */                                                                    \
    FIELD(NOMBRE, 10, Str<40>) /* name */                                                                    \
    FIELD(TIPO, 50, Str<10>)   /* kind */                                                                    \
    FIELD(RESERVADO1, 60, Str<11>)                                                                           \
    FIELD(RESERVADO2, 71, Str<11>)                                                                           \
    FIELD(RESERVADO3, 82, Str<11>)                                                                           \
    FIELD(RESERVADO4, 93, Str<11>)                                                                           \
    FIELD(RESERVADO5, 104, Str<11>)                                                                          \
    FIELD(RESERVADO6, 115, Str<11>)                                                                          \
    FIELD(RESERVADO7, 126, Str<11>)                                                                          \
    FIELD(RESERVADO8, 137, Str<11>)                                                                          \
    FIELD(RESERVADO9, 148, Str<11>)                                                                          \
    FIELD(RESERVADO10, 159, Str<11>)                                                                         \
    FIELD(RESERVADO11, 170, Str<11>)                                                                         \
    FIELD(RESERVADO12, 181, Str<11>)                                                                         \
    FIELD(RESERVADO13, 192, Str<11>)                                                                         \
    FIELD(RESERVADO14, 203, Str<11>)                                                                         \
    FIELD(RESERVADO15, 214, Str<11>)                                                                         \
    FIELD(RESERVADO16, 225, Str<10>)                                                                         \
    FIELD(RESERVADO17, 235, Str<10>)                                                                         \
    FIELD(RESERVADO18, 245, Str<10>)                                                                         \
    FIELD(RESERVADO19, 255, Str<10>)                                                                         \
    FIELD(RESERVADO20, 265, Str<10>)                                                                         \
    MEMO(COMENTARIOS, 275, Str<1024>) /* memo, after the fixed record */

#pragma pack(push, 1)
// Static members take no room in an object, so the key references leave the size of the record
// unchanged.
struct MaestrosRecord {
    ORV_RECORD_MEMBERS(ORV_MAESTROS_FIELDS)

    static const store::KeyDecl& CODKEY;  // CODIGO; unique
    static const store::KeyDecl& NOMKEY;  // NOMBRE; duplicates
    static const store::KeyDecl& TIPOKEY; // TIPO, NOMBRE; duplicates
};
#pragma pack(pop)

// The expected size is 1299 bytes, memo included; the file declaration is given 275 for the fixed
// part.
ORV_CHECK_RECORD(MaestrosRecord, ORV_MAESTROS_FIELDS, 275 + 1024)

extern MaestrosRecord MAE;
// The extern matters twice: a const object would otherwise be local to each source file, and the
// key table names the file before its definition.
extern const store::FileDecl maestrosFile;

} // namespace orv::data
