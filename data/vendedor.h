#pragma once
// Record buffer of the file `vendedor` (prefix VEN), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_VENDEDOR_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(NUMERO, 0, std::int32_t) /* number */                                                              \
    FIELD(CLAVE, 4, Str<10>)       /* salesperson password */                                                \
    FIELD(RESERVADO1, 14, Str<7>)                                                                            \
    FIELD(RESERVADO2, 21, Str<7>)                                                                            \
    FIELD(RESERVADO3, 28, Str<7>)                                                                            \
    FIELD(RESERVADO4, 35, Str<7>)                                                                            \
    FIELD(RESERVADO5, 42, Str<6>)                                                                            \
    FIELD(RESERVADO6, 48, Str<6>)                                                                            \
    FIELD(RESERVADO7, 54, Str<6>)                                                                            \
    FIELD(RESERVADO8, 60, Str<6>)                                                                            \
    FIELD(RESERVADO9, 66, Str<6>)                                                                            \
    FIELD(RESERVADO10, 72, Str<6>)                                                                           \
    FIELD(RESERVADO11, 78, Str<6>)                                                                           \
    MEMO(OBSERVACIONE, 84, Str<254>) /* memo, after the fixed record */

#pragma pack(push, 1)
struct VendedorRecord {
    ORV_RECORD_MEMBERS(ORV_VENDEDOR_FIELDS)

    static const store::KeyDecl& NUMKEY; // NUMERO; unique
    static const store::KeyDecl& CLAKEY; // CLAVE; unique
};
#pragma pack(pop)

ORV_CHECK_RECORD(VendedorRecord, ORV_VENDEDOR_FIELDS, 84 + 254)

extern VendedorRecord VEN;
extern const store::FileDecl vendedorFile;

} // namespace orv::data
