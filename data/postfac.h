#pragma once
// Record buffer of the file `postfac` (prefix PCB), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_POSTFAC_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(DOCUMENTO, 0, Str<10>)    /* document number */                                                    \
    FIELD(FECHA, 10, std::int32_t)  /* date */                                                               \
    FIELD(CODIGO, 14, Str<10>)      /* code */                                                               \
    FIELD(HORA, 24, std::int32_t)   /* time */                                                               \
    FIELD(NUMERO, 28, std::int32_t) /* number */                                                             \
    FIELD(CHEQUE, 32, Str<10>)      /* cheque number */                                                      \
    FIELD(MESANO, 42, Str<5>)       /* month and year as text */                                             \
    FIELD(RESERVADO1, 47, Str<14>)                                                                           \
    FIELD(RESERVADO2, 61, Str<14>)                                                                           \
    FIELD(RESERVADO3, 75, Str<14>)                                                                           \
    FIELD(RESERVADO4, 89, Str<14>)                                                                           \
    FIELD(RESERVADO5, 103, Str<14>)                                                                          \
    FIELD(RESERVADO6, 117, Str<14>)                                                                          \
    FIELD(RESERVADO7, 131, Str<13>)

#pragma pack(push, 1)
struct PostfacRecord {
    ORV_RECORD_MEMBERS(ORV_POSTFAC_FIELDS)

    static const store::KeyDecl& DOCKEY;    // DOCUMENTO, FECHA, CODIGO, HORA; duplicates
    static const store::KeyDecl& CODKEY;    // CODIGO, DOCUMENTO; duplicates, optional
    static const store::KeyDecl& FECKEY;    // FECHA, CODIGO; duplicates, optional
    static const store::KeyDecl& NUMKEY;    // NUMERO; unique
    static const store::KeyDecl& CHEQKEY;   // CHEQUE; duplicates
    static const store::KeyDecl& MESANOKEY; // MESANO, CODIGO, FECHA; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(PostfacRecord, ORV_POSTFAC_FIELDS, 144)

extern PostfacRecord PCB;
extern const store::FileDecl postfacFile;

} // namespace orv::data
