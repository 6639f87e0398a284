#pragma once
// Record buffer of the file `reclamos` (prefix REC), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_RECLAMOS_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(NUMERO, 0, std::int32_t) /* number */                                                              \
    FIELD(FACTURA, 4, Str<10>)     /* supplier invoice number */                                             \
    FIELD(FECHA, 14, std::int32_t) /* date */                                                                \
    FIELD(PROVEEDOR, 18, Str<10>)  /* supplier code */                                                       \
    FIELD(PROCESADA, 28, Str<1>)   /* processed (one letter) */                                              \
    FIELD(RESERVADO1, 29, Str<13>)                                                                           \
    FIELD(RESERVADO2, 42, Str<13>)                                                                           \
    FIELD(RESERVADO3, 55, Str<13>)                                                                           \
    FIELD(RESERVADO4, 68, Str<13>)                                                                           \
    FIELD(RESERVADO5, 81, Str<13>)                                                                           \
    FIELD(RESERVADO6, 94, Str<13>)                                                                           \
    FIELD(RESERVADO7, 107, Str<13>)                                                                          \
    FIELD(RESERVADO8, 120, Str<12>)

#pragma pack(push, 1)
struct ReclamosRecord {
    ORV_RECORD_MEMBERS(ORV_RECLAMOS_FIELDS)

    static const store::KeyDecl& NUMKEY;    // NUMERO; unique
    static const store::KeyDecl& FACKEY;    // FACTURA, FECHA; duplicates
    static const store::KeyDecl& PROKEY;    // PROVEEDOR, NUMERO; duplicates
    static const store::KeyDecl& STATUSKEY; // PROCESADA; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(ReclamosRecord, ORV_RECLAMOS_FIELDS, 132)

extern ReclamosRecord REC;
extern const store::FileDecl reclamosFile;

} // namespace orv::data
