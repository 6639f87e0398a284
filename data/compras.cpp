/*
 * Describes the purchase records to the store: a hand-written field list, the keys built over it
 * and the shared buffer CPR, joined in one file declaration.
 */
#include "data/compras.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

ComprasRecord CPR{};

namespace {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(ComprasRecord, FECHA),    ORV_FIELD(ComprasRecord, FACTURA),
    ORV_FIELD(ComprasRecord, MES),      ORV_FIELD(ComprasRecord, PROVEEDOR),
    ORV_FIELD(ComprasRecord, NOMBRE),   ORV_FIELD(ComprasRecord, MONTO),
    ORV_FIELD(ComprasRecord, IMPUESTO), ORV_FIELD(ComprasRecord, IMPONIBLE),
    ORV_FIELD(ComprasRecord, GRAVADO),  ORV_FIELD(ComprasRecord, EXENTO),
    ORV_FIELD(ComprasRecord, TIPO),
};

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA")};
constexpr store::KeyComponent partsMESKEY[] = {ascending(fields, "MES")};
// With FECHA second, the purchases from one supplier come in date order.
constexpr store::KeyComponent partsPROKEY[] = {ascending(fields, "PROVEEDOR"), ascending(fields, "FECHA")};
// The supplier is not part of this key and duplicates are allowed, so two suppliers may use the
// same invoice number; a search by number alone can match several records.
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "FACTURA")};

constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, duplicates, comprasFile),
    key("MESKEY", partsMESKEY, duplicates, comprasFile),
    key("PROKEY", partsPROKEY, duplicates, comprasFile),
    key("NUMKEY", partsNUMKEY, duplicates, comprasFile),
};

} // namespace

constinit const store::FileDecl comprasFile{"compras", "CPR", 109, fields, keys, &CPR, sizeof(CPR)};

// These indexes repeat the order of `keys`, so a new key belongs at the end unless they are
// renumbered too.
const store::KeyDecl& ComprasRecord::FECKEY = keys[0];
const store::KeyDecl& ComprasRecord::MESKEY = keys[1];
const store::KeyDecl& ComprasRecord::PROKEY = keys[2];
const store::KeyDecl& ComprasRecord::NUMKEY = keys[3];

} // namespace orv::data
