#pragma once
// Record buffer of the file `postcob` (prefix POS), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_POSTCOB_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(CODIGO, 0, Str<10>)       /* code */                                                               \
    FIELD(DOCUMENTO, 10, Str<10>)   /* document number */                                                    \
    FIELD(FECHA, 20, std::int32_t)  /* date */                                                               \
    FIELD(HORA, 24, std::int32_t)   /* time */                                                               \
    FIELD(NUMERO, 28, std::int32_t) /* number */                                                             \
    FIELD(CHEQUE, 32, Str<10>)      /* cheque number */                                                      \
    FIELD(MESANO, 42, Str<5>)       /* month and year as text */                                             \
    FIELD(RESERVADO1, 47, Str<12>)                                                                           \
    FIELD(RESERVADO2, 59, Str<12>)                                                                           \
    FIELD(RESERVADO3, 71, Str<12>)                                                                           \
    FIELD(RESERVADO4, 83, Str<12>)                                                                           \
    FIELD(RESERVADO5, 95, Str<12>)                                                                           \
    FIELD(RESERVADO6, 107, Str<12>)                                                                          \
    FIELD(RESERVADO7, 119, Str<12>)                                                                          \
    FIELD(RESERVADO8, 131, Str<12>)                                                                          \
    FIELD(RESERVADO9, 143, Str<12>)                                                                          \
    FIELD(RESERVADO10, 155, Str<12>)                                                                         \
    FIELD(RESERVADO11, 167, Str<11>)

#pragma pack(push, 1)
struct PostcobRecord {
    ORV_RECORD_MEMBERS(ORV_POSTCOB_FIELDS)

    static const store::KeyDecl& DOCKEY;    // CODIGO, DOCUMENTO, FECHA, HORA; duplicates
    static const store::KeyDecl& NUMKEY;    // NUMERO; unique
    static const store::KeyDecl& CHEQKEY;   // CHEQUE; duplicates
    static const store::KeyDecl& MESANOKEY; // MESANO, CODIGO, FECHA; duplicates
    static const store::KeyDecl& FECKEY;    // FECHA, CODIGO, DOCUMENTO; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(PostcobRecord, ORV_POSTCOB_FIELDS, 178)

extern PostcobRecord POS;
extern const store::FileDecl postcobFile;

} // namespace orv::data
