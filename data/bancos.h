#pragma once
// Record buffer of the file `bancos` (prefix BAN): declared, named and registered for upgrade,
// but read and written by no procedure. Only its keys are fixed; the key fields are typed as their
// names say, and blank text fields (RESERVADO1, ...) make up the rest of the record, so the record
// size and the number of fields are the declared ones.

#include "data/record.h"

namespace orv::data {

// Each field once: name, offset, type.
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
