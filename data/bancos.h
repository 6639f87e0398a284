#pragma once
// Record buffer of the file `bancos` (prefix BAN), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_BANCOS_FIELDS(FIELD, MEMO)                                                                       \
    FIELD(CUENTA, 0, Str<12>)  /* bank account */                                                            \
    FIELD(CODIGO, 12, Str<10>) /* code */                                                                    \
    FIELD(RESERVADO1, 22, Str<11>)                                                                           \
    FIELD(RESERVADO2, 33, Str<11>)                                                                           \
    FIELD(RESERVADO3, 44, Str<11>)                                                                           \
    FIELD(RESERVADO4, 55, Str<11>)

#pragma pack(push, 1)
struct BancosRecord {
    ORV_RECORD_MEMBERS(ORV_BANCOS_FIELDS)

    static const store::KeyDecl& CUEKEY; // CUENTA; unique
    static const store::KeyDecl& CODKEY; // CODIGO; unique
};
#pragma pack(pop)

ORV_CHECK_RECORD(BancosRecord, ORV_BANCOS_FIELDS, 66)

extern BancosRecord BAN;
extern const store::FileDecl bancosFile;

} // namespace orv::data
