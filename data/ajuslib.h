#pragma once
// Record buffer of the file `ajuslib` (prefix AJL), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_AJUSLIB_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(NUMERO, 0, std::int32_t) /* number */                                                              \
    FIELD(FECHA, 4, std::int32_t)  /* date */                                                                \
    FIELD(QUIEN, 8, Str<20>)       /* who made it */                                                         \
    FIELD(RESERVADO1, 28, Str<17>)                                                                           \
    FIELD(RESERVADO2, 45, Str<16>)                                                                           \
    FIELD(RESERVADO3, 61, Str<16>)

#pragma pack(push, 1)
struct AjuslibRecord {
    ORV_RECORD_MEMBERS(ORV_AJUSLIB_FIELDS)

    static const store::KeyDecl& NUMKEY;   // NUMERO; unique, optional
    static const store::KeyDecl& FECKEY;   // FECHA, NUMERO; duplicates, optional
    static const store::KeyDecl& QUIENKEY; // QUIEN, FECHA; duplicates, optional
};
#pragma pack(pop)

ORV_CHECK_RECORD(AjuslibRecord, ORV_AJUSLIB_FIELDS, 77)

extern AjuslibRecord AJL;
extern const store::FileDecl ajuslibFile;

} // namespace orv::data
