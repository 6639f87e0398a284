#pragma once
// Record buffer of the file `vcheque` (prefix VCH), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_VCHEQUE_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(FECHA, 0, std::int32_t)     /* date */                                                             \
    FIELD(OPERACION, 4, std::int32_t) /* operation number */                                                 \
    FIELD(RESERVADO1, 8, Str<17>)                                                                            \
    FIELD(RESERVADO2, 25, Str<16>)                                                                           \
    FIELD(RESERVADO3, 41, Str<16>)                                                                           \
    FIELD(RESERVADO4, 57, Str<16>)                                                                           \
    FIELD(RESERVADO5, 73, Str<16>)                                                                           \
    FIELD(RESERVADO6, 89, Str<16>)                                                                           \
    FIELD(RESERVADO7, 105, Str<16>)

#pragma pack(push, 1)
struct VchequeRecord {
    ORV_RECORD_MEMBERS(ORV_VCHEQUE_FIELDS)

    static const store::KeyDecl& FECKEY; // FECHA, OPERACION; unique
};
#pragma pack(pop)

ORV_CHECK_RECORD(VchequeRecord, ORV_VCHEQUE_FIELDS, 121)

extern VchequeRecord VCH;
extern const store::FileDecl vchequeFile;

} // namespace orv::data
