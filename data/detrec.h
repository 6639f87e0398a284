#pragma once
// Record buffer of the file `detrec` (prefix DTR): declared, named and registered for upgrade,
// but read and written by no procedure. Only its keys are fixed; the key fields are typed as their
// names say, and blank text fields (RESERVADO1, ...) make up the rest of the record, so the record
// size and the number of fields are the declared ones.

#include "data/record.h"

namespace orv::data {

// Each field once: name, offset, type.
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
