/*
 * Builds the compile-time description of the `transa` stock movement file. The field table feeds
 * the key parts, the parts feed the keys, and the file declaration ties both tables to the global
 * buffer TRA. The public key names are references into the key table, so they share its entries
 * rather than copy them.
 */
#include "data/transa.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

TransaRecord TRA{};

namespace {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(TransaRecord, CODIGO),      ORV_FIELD(TransaRecord, DESCRIPCION),
    ORV_FIELD(TransaRecord, FECHA),       ORV_FIELD(TransaRecord, MESANO),
    ORV_FIELD(TransaRecord, OPERACION),   ORV_FIELD(TransaRecord, DOCUMENTO),
    ORV_FIELD(TransaRecord, QUIEN),       ORV_FIELD(TransaRecord, HORA),
    ORV_FIELD(TransaRecord, ANTERIOR),    ORV_FIELD(TransaRecord, CANTIDAD),
    ORV_FIELD(TransaRecord, ACTUAL),      ORV_FIELD(TransaRecord, CTO),
    ORV_FIELD(TransaRecord, PVP),         ORV_FIELD(TransaRecord, CONSECUTIVO),
    ORV_FIELD(TransaRecord, INSTALACION),
};

constexpr store::KeyComponent partsMESKEY[] = {ascending(fields, "MESANO"), ascending(fields, "FECHA"),
                                               ascending(fields, "HORA")};
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "MESANO")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "FECHA")};
constexpr store::KeyComponent partsDESKEY[] = {ascending(fields, "DESCRIPCION"), ascending(fields, "FECHA")};

constexpr store::KeyDecl keys[] = {
    key("MESKEY", partsMESKEY, duplicates, transaFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, transaFile),
    key("CODKEY", partsCODKEY, duplicates, transaFile),
    key("DESKEY", partsDESKEY, duplicates, transaFile),
};

} // namespace

// 139 is the offset of INSTALACION, 135, plus its 4 bytes, so a layout change must update this
// number and the header's asserts.
constinit const store::FileDecl transaFile{"transa", "TRA", 139, fields, keys, &TRA, sizeof(TRA)};

// These indexes follow the order of `keys`; inserting an entry shifts them.
const store::KeyDecl& TransaRecord::MESKEY = keys[0];
const store::KeyDecl& TransaRecord::MESANOKEY = keys[1];
const store::KeyDecl& TransaRecord::CODKEY = keys[2];
const store::KeyDecl& TransaRecord::DESKEY = keys[3];

} // namespace orv::data
