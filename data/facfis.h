/*
 * Declares a packed 330-byte record with five search keys, together with the buffer FFC and the
 * descriptor facfisFile defined in facfis.cpp. The named fields take the first 34 bytes and are
 * the ones the keys use; the rest is filler. One field list feeds the struct, the record check and
 * the field table, so these follow a change to it, while the total length is repeated by hand.
 */
#pragma once
// Record buffer of the file `facfis` (prefix FFC), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

// The entries follow one another without gaps: the named fields end at 33 + 1 = 34, ten texts of
// 12 bytes reach 154, and sixteen of 11 bytes reach 330. To turn filler into a real field, take
// its bytes from a RESERVADO entry and leave the later offsets as they are.
#define ORV_FACFIS_FIELDS(FIELD, MEMO)                                                                       \
    FIELD(NUMERO, 0, std::int32_t) /* number */                                                              \
    FIELD(MES, 4, Str<5>)          /* month and year as text */                                              \
    FIELD(FECHA, 9, std::int32_t)  /* date */                                                                \
    FIELD(TIPO, 13, Str<10>)       /* kind */                                                                \
    FIELD(CLIENTE, 23, Str<10>)    /* customer code */                                                       \
    FIELD(PENDIENTE, 33, Str<1>)   /* pending (one letter) */                                                \
    FIELD(RESERVADO1, 34, Str<12>)                                                                           \
    FIELD(RESERVADO2, 46, Str<12>)                                                                           \
    FIELD(RESERVADO3, 58, Str<12>)                                                                           \
    FIELD(RESERVADO4, 70, Str<12>)                                                                           \
    FIELD(RESERVADO5, 82, Str<12>)                                                                           \
    FIELD(RESERVADO6, 94, Str<12>)                                                                           \
    FIELD(RESERVADO7, 106, Str<12>)                                                                          \
    FIELD(RESERVADO8, 118, Str<12>)                                                                          \
    FIELD(RESERVADO9, 130, Str<12>)                                                                          \
    FIELD(RESERVADO10, 142, Str<12>)                                                                         \
    FIELD(RESERVADO11, 154, Str<11>)                                                                         \
    FIELD(RESERVADO12, 165, Str<11>)                                                                         \
    FIELD(RESERVADO13, 176, Str<11>)                                                                         \
    FIELD(RESERVADO14, 187, Str<11>)                                                                         \
    FIELD(RESERVADO15, 198, Str<11>)                                                                         \
    FIELD(RESERVADO16, 209, Str<11>)                                                                         \
    FIELD(RESERVADO17, 220, Str<11>)                                                                         \
    FIELD(RESERVADO18, 231, Str<11>)                                                                         \
    FIELD(RESERVADO19, 242, Str<11>)                                                                         \
    FIELD(RESERVADO20, 253, Str<11>)                                                                         \
    FIELD(RESERVADO21, 264, Str<11>)                                                                         \
    FIELD(RESERVADO22, 275, Str<11>)                                                                         \
    FIELD(RESERVADO23, 286, Str<11>)                                                                         \
    FIELD(RESERVADO24, 297, Str<11>)                                                                         \
    FIELD(RESERVADO25, 308, Str<11>)                                                                         \
    FIELD(RESERVADO26, 319, Str<11>)

#pragma pack(push, 1)
// Packing is what lets FECHA start at 9, right after the five bytes of MES; natural alignment
// would move it to 12 and shift the fields behind it. FECHA is therefore misaligned, so copy it to
// a local variable before handing out a pointer to std::int32_t.
struct FacfisRecord {
    // Members are generated in list order, which must also be offset order.
    ORV_RECORD_MEMBERS(ORV_FACFIS_FIELDS)

    static const store::KeyDecl& NUMKEY;     // NUMERO; unique
    static const store::KeyDecl& MESKEY;     // MES; duplicates
    // Declared with duplicates, yet its pairs cannot repeat as long as NUMKEY keeps NUMERO unique;
    // the number serves to order the records of one date.
    static const store::KeyDecl& FECKEY;     // FECHA, NUMERO; duplicates
    static const store::KeyDecl& FECTIPOKEY; // FECHA, TIPO; duplicates
    // Fixing CLIENTE and PENDIENTE selects one contiguous run; PENDIENTE without a customer does
    // not.
    static const store::KeyDecl& PENDKEY;    // CLIENTE, PENDIENTE, NUMERO; duplicates
};
#pragma pack(pop)

// The length equals the end of RESERVADO26, 319 + 11 = 330, and is repeated in the definition of
// facfisFile.
ORV_CHECK_RECORD(FacfisRecord, ORV_FACFIS_FIELDS, 330)

extern FacfisRecord FFC;
// Declared ahead of its definition so that the key table in facfis.cpp can refer to it.
extern const store::FileDecl facfisFile;

} // namespace orv::data
