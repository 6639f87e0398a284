/*
 * Describes the `proveedo` record for the store: the field table supplies the key components, the
 * keys use those, and the file declaration joins them with the buffer PRO.
 */
#include "data/proveedo.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

ProveedoRecord PRO{};

namespace {

// ProveedoRecord writes its members out, so this table is kept by hand: a new member needs an
// entry here, an offset assertion and a new record length.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(ProveedoRecord, CODIGO),       ORV_FIELD(ProveedoRecord, NOMBRE),
    ORV_FIELD(ProveedoRecord, DIR1),         ORV_FIELD(ProveedoRecord, DIR2),
    ORV_FIELD(ProveedoRecord, CIUDAD),       ORV_FIELD(ProveedoRecord, TLF),
    ORV_FIELD(ProveedoRecord, SALDO),        ORV_FIELD(ProveedoRecord, RIF),
    ORV_FIELD(ProveedoRecord, NIT),          ORV_FIELD(ProveedoRecord, ULTIMACOMPRA),
    ORV_FIELD(ProveedoRecord, FECHA),        ORV_FIELD(ProveedoRecord, RECLAMOS),
    ORV_FIELD(ProveedoRecord, DIASCREDITO),  ORV_FIELD(ProveedoRecord, DCTNORMAL),
    ORV_FIELD(ProveedoRecord, DCTADICIONAL), ORV_FIELD(ProveedoRecord, PRONTOPAGO),
    ORV_FIELD(ProveedoRecord, DESPACHODIAS), ORV_FIELD(ProveedoRecord, INSTALACION),
};

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsNOMKEY[] = {ascending(fields, "NOMBRE")};

constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, proveedoFile),
    key("NOMKEY", partsNOMKEY, duplicates, proveedoFile),
};

} // namespace

// 212 is the offset of INSTALACION, 208, plus its 4 bytes.
constinit const store::FileDecl proveedoFile{"proveedo", "PRO", 212, fields, keys, &PRO, sizeof(PRO)};

const store::KeyDecl& ProveedoRecord::CODKEY = keys[0];
const store::KeyDecl& ProveedoRecord::NOMKEY = keys[1];

} // namespace orv::data
