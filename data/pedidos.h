#pragma once
// Record buffer of the file `pedidos` (prefix PED), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_PEDIDOS_FIELDS(FIELD, MEMO)                                                                      \
    FIELD(CONSECUTIVO, 0, std::int32_t) /* running number */                                                 \
    FIELD(RESERVADO1, 4, Str<10>)                                                                            \
    FIELD(RESERVADO2, 14, Str<10>)                                                                           \
    FIELD(RESERVADO3, 24, Str<10>)                                                                           \
    FIELD(RESERVADO4, 34, Str<10>)                                                                           \
    FIELD(RESERVADO5, 44, Str<10>)                                                                           \
    FIELD(RESERVADO6, 54, Str<10>)                                                                           \
    FIELD(RESERVADO7, 64, Str<10>)

#pragma pack(push, 1)
struct PedidosRecord {
    ORV_RECORD_MEMBERS(ORV_PEDIDOS_FIELDS)

    static const store::KeyDecl& CONKEY; // CONSECUTIVO; unique, optional
};
#pragma pack(pop)

ORV_CHECK_RECORD(PedidosRecord, ORV_PEDIDOS_FIELDS, 74)

extern PedidosRecord PED;
extern const store::FileDecl pedidosFile;

} // namespace orv::data
