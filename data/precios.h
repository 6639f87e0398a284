#pragma once
// Record buffer of the file `precios` (prefix PRE), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_PRECIOS_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(CODIGO, 0, Str<12>)     /* product code */                                                         \
    FIELD(ID, 12, std::int16_t)   /* price identifier */                                                     \
    FIELD(PROVEEDOR, 14, Str<10>) /* supplier code */                                                        \
    FIELD(RESERVADO1, 24, Str<5>)                                                                            \
    FIELD(RESERVADO2, 29, Str<5>)                                                                            \
    FIELD(RESERVADO3, 34, Str<5>)                                                                            \
    FIELD(RESERVADO4, 39, Str<5>)                                                                            \
    FIELD(RESERVADO5, 44, Str<5>)                                                                            \
    FIELD(RESERVADO6, 49, Str<5>)                                                                            \
    FIELD(RESERVADO7, 54, Str<5>)                                                                            \
    FIELD(RESERVADO8, 59, Str<5>)                                                                            \
    FIELD(RESERVADO9, 64, Str<5>)

#pragma pack(push, 1)
struct PreciosRecord {
    ORV_RECORD_MEMBERS(ORV_PRECIOS_FIELDS)

    static const store::KeyDecl& CODKEY; // CODIGO, ID; unique
    static const store::KeyDecl& PROKEY; // PROVEEDOR, CODIGO; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(PreciosRecord, ORV_PRECIOS_FIELDS, 69)

extern PreciosRecord PRE;
extern const store::FileDecl preciosFile;

} // namespace orv::data
