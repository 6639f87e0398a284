#pragma once
// Record buffer of the file `vtarjeta` (prefix VTJ), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_VTARJETA_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(FECHA, 0, std::int32_t)     /* date */                                                             \
    FIELD(OPERACION, 4, std::int32_t) /* operation number */                                                 \
    FIELD(RESERVADO1, 8, Str<12>)                                                                            \
    FIELD(RESERVADO2, 20, Str<12>)                                                                           \
    FIELD(RESERVADO3, 32, Str<12>)                                                                           \
    FIELD(RESERVADO4, 44, Str<12>)                                                                           \
    FIELD(RESERVADO5, 56, Str<12>)                                                                           \
    FIELD(RESERVADO6, 68, Str<12>)                                                                           \
    FIELD(RESERVADO7, 80, Str<11>)                                                                           \
    FIELD(RESERVADO8, 91, Str<11>)

#pragma pack(push, 1)
struct VtarjetaRecord {
    ORV_RECORD_MEMBERS(ORV_VTARJETA_FIELDS)

    static const store::KeyDecl& FECKEY; // FECHA, OPERACION; unique
};
#pragma pack(pop)

ORV_CHECK_RECORD(VtarjetaRecord, ORV_VTARJETA_FIELDS, 102)

extern VtarjetaRecord VTJ;
extern const store::FileDecl vtarjetaFile;

} // namespace orv::data
