#pragma once
// Record buffer of the file `detcaja` (prefix DCJ), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_DETCAJA_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(CONSECUTIVO, 0, std::int32_t) /* running number */                                                 \
    FIELD(LINEA, 4, std::int16_t)       /* line number */                                                    \
    FIELD(VENDEDOR, 6, std::uint8_t)    /* salesperson number */                                             \
    FIELD(CODIGO, 7, Str<12>)           /* product code */                                                   \
    FIELD(FECHA, 19, std::int32_t)      /* date */                                                           \
    FIELD(OPERACION, 23, std::int32_t)  /* operation number */                                               \
    FIELD(DESCRIPCION, 27, Str<40>)     /* product description */                                            \
    FIELD(PVPID, 67, std::int16_t)      /* price identifier */                                               \
    FIELD(ACEPTADO, 69, std::uint8_t)   /* accepted (flag) */                                                \
    FIELD(RESERVADO1, 70, Str<7>)                                                                            \
    FIELD(RESERVADO2, 77, Str<7>)                                                                            \
    FIELD(RESERVADO3, 84, Str<7>)                                                                            \
    FIELD(RESERVADO4, 91, Str<7>)                                                                            \
    FIELD(RESERVADO5, 98, Str<7>)                                                                            \
    FIELD(RESERVADO6, 105, Str<7>)                                                                           \
    FIELD(RESERVADO7, 112, Str<7>)                                                                           \
    FIELD(RESERVADO8, 119, Str<7>)                                                                           \
    FIELD(RESERVADO9, 126, Str<6>)                                                                           \
    FIELD(RESERVADO10, 132, Str<6>)                                                                          \
    FIELD(RESERVADO11, 138, Str<6>)                                                                          \
    FIELD(RESERVADO12, 144, Str<6>)                                                                          \
    FIELD(RESERVADO13, 150, Str<6>)                                                                          \
    FIELD(RESERVADO14, 156, Str<6>)                                                                          \
    FIELD(RESERVADO15, 162, Str<6>)

#pragma pack(push, 1)
struct DetcajaRecord {
    ORV_RECORD_MEMBERS(ORV_DETCAJA_FIELDS)

    static const store::KeyDecl& CONKEY;  // CONSECUTIVO, LINEA; duplicates, optional
    static const store::KeyDecl& VENKEY;  // VENDEDOR, CONSECUTIVO; duplicates
    static const store::KeyDecl& CODKEY;  // CODIGO, FECHA, OPERACION; duplicates
    static const store::KeyDecl& DESKEY;  // FECHA, DESCRIPCION, OPERACION; duplicates
    static const store::KeyDecl& PREKEY;  // CODIGO, PVPID; duplicates
    static const store::KeyDecl& ACEPKEY; // OPERACION, CODIGO, ACEPTADO; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(DetcajaRecord, ORV_DETCAJA_FIELDS, 168)

extern DetcajaRecord DCJ;
extern const store::FileDecl detcajaFile;

} // namespace orv::data
