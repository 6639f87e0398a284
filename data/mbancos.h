#pragma once
// Record buffer of the file `mbancos` (prefix MBA), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_MBANCOS_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(CONSECUTIVO, 0, std::int32_t) /* running number */                                                 \
    FIELD(CUENTA, 4, Str<12>)           /* bank account */                                                   \
    FIELD(OPERACION, 16, std::int32_t)  /* operation number */                                               \
    FIELD(MESANO, 20, Str<5>)           /* month and year as text */                                         \
    FIELD(FECHA, 25, std::int32_t)      /* date */                                                           \
    FIELD(RESERVADO1, 29, Str<19>)                                                                           \
    FIELD(RESERVADO2, 48, Str<19>)                                                                           \
    FIELD(RESERVADO3, 67, Str<19>)                                                                           \
    FIELD(RESERVADO4, 86, Str<19>)                                                                           \
    FIELD(RESERVADO5, 105, Str<19>)                                                                          \
    FIELD(RESERVADO6, 124, Str<19>)

#pragma pack(push, 1)
struct MbancosRecord {
    ORV_RECORD_MEMBERS(ORV_MBANCOS_FIELDS)

    static const store::KeyDecl& CONKEY;    // CONSECUTIVO; unique
    static const store::KeyDecl& MOVIKEY;   // CUENTA, CONSECUTIVO; duplicates
    static const store::KeyDecl& OPERKEY;   // OPERACION, CONSECUTIVO; duplicates
    static const store::KeyDecl& MESANOKEY; // CUENTA, MESANO, OPERACION, FECHA; duplicates
    static const store::KeyDecl& FECKEY;    // CUENTA, FECHA, CONSECUTIVO; duplicates
};
#pragma pack(pop)

ORV_CHECK_RECORD(MbancosRecord, ORV_MBANCOS_FIELDS, 143)

extern MbancosRecord MBA;
extern const store::FileDecl mbancosFile;

} // namespace orv::data
