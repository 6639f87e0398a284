#pragma once
// Record buffer of the file `detrec` (prefix DTR), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_DETREC_FIELDS(FIELD, MEMO)                                                                       \
    FIELD(NUMERO, 0, std::int32_t) /* number */                                                              \
    FIELD(CODIGO, 4, Str<12>)      /* product code */                                                        \
    FIELD(RESERVADO1, 16, Str<13>)                                                                           \
    FIELD(RESERVADO2, 29, Str<13>)                                                                           \
    FIELD(RESERVADO3, 42, Str<13>)                                                                           \
    FIELD(RESERVADO4, 55, Str<13>)                                                                           \
    FIELD(RESERVADO5, 68, Str<12>)                                                                           \
    FIELD(RESERVADO6, 80, Str<12>)                                                                           \
    FIELD(RESERVADO7, 92, Str<12>)                                                                           \
    FIELD(RESERVADO8, 104, Str<12>)                                                                          \
    FIELD(RESERVADO9, 116, Str<12>)                                                                          \
    FIELD(RESERVADO10, 128, Str<12>)

#pragma pack(push, 1)
struct DetrecRecord {
    ORV_RECORD_MEMBERS(ORV_DETREC_FIELDS)

    static const store::KeyDecl& NUMKEY; // NUMERO; duplicates
    static const store::KeyDecl& CODKEY; // CODIGO; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(DetrecRecord, ORV_DETREC_FIELDS, 140)

extern DetrecRecord DTR;
extern const store::FileDecl detrecFile;

} // namespace orv::data
