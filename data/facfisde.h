#pragma once
// Record buffer of the file `facfisde` (prefix FDT), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_FACFISDE_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(NUMERO, 0, std::int32_t) /* number */                                                              \
    FIELD(CODIGO, 4, Str<12>)      /* product code */                                                        \
    FIELD(FECHA, 16, std::int32_t) /* date */                                                                \
    FIELD(RESERVADO1, 20, Str<9>)                                                                            \
    FIELD(RESERVADO2, 29, Str<9>)                                                                            \
    FIELD(RESERVADO3, 38, Str<9>)                                                                            \
    FIELD(RESERVADO4, 47, Str<9>)                                                                            \
    FIELD(RESERVADO5, 56, Str<9>)                                                                            \
    FIELD(RESERVADO6, 65, Str<9>)                                                                            \
    FIELD(RESERVADO7, 74, Str<9>)                                                                            \
    FIELD(RESERVADO8, 83, Str<8>)                                                                            \
    FIELD(RESERVADO9, 91, Str<8>)                                                                            \
    FIELD(RESERVADO10, 99, Str<8>)                                                                           \
    FIELD(RESERVADO11, 107, Str<8>)

#pragma pack(push, 1)
struct FacfisdeRecord {
    ORV_RECORD_MEMBERS(ORV_FACFISDE_FIELDS)

    static const store::KeyDecl& NUMKEY; // NUMERO, CODIGO; duplicates
    static const store::KeyDecl& FECKEY; // FECHA, CODIGO; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(FacfisdeRecord, ORV_FACFISDE_FIELDS, 115)

extern FacfisdeRecord FDT;
extern const store::FileDecl facfisdeFile;

} // namespace orv::data
