/*
 * Declares the file `facturas` to the store. The field table is built from FacturasRecord, the key
 * components are looked up in that table by name, and the file declaration gathers fields, keys
 * and the address of the buffer FAC. The keys refer back to the declaration, so the two point at
 * each other. The key table is local to this source file; other code reaches it through the static
 * references of FacturasRecord at the end.
 */
#include "data/facturas.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

FacturasRecord FAC{};

namespace {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(FacturasRecord, NUMERO),      ORV_FIELD(FacturasRecord, REFERENCIA),
    ORV_FIELD(FacturasRecord, PROVEEDOR),   ORV_FIELD(FacturasRecord, NOMBRE),
    ORV_FIELD(FacturasRecord, FECHA),       ORV_FIELD(FacturasRecord, VENCE),
    ORV_FIELD(FacturasRecord, CONDICIONES), ORV_FIELD(FacturasRecord, MONTO),
    ORV_FIELD(FacturasRecord, ITEMS),       ORV_FIELD(FacturasRecord, SALDO),
    ORV_FIELD(FacturasRecord, PROCESADA),   ORV_FIELD(FacturasRecord, PAGADA),
    ORV_FIELD(FacturasRecord, MESANO),      ORV_FIELD(FacturasRecord, RECIBIDA),
    ORV_FIELD(FacturasRecord, IVA),         ORV_FIELD(FacturasRecord, MONTOIVA),
    ORV_FIELD(FacturasRecord, FECHAPAGO),   ORV_FIELD(FacturasRecord, CHEQUE),
    ORV_FIELD(FacturasRecord, BANCO),       ORV_FIELD(FacturasRecord, IMPUESTO),
    ORV_FIELD(FacturasRecord, IMPONIBLE),   ORV_FIELD(FacturasRecord, GRAVADO),
    ORV_FIELD(FacturasRecord, EXENTO),
};

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "PROVEEDOR"),
                                               ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsFECPROKEY[] = {ascending(fields, "PROVEEDOR"), ascending(fields, "FECHA"),
                                                  ascending(fields, "NUMERO")};
// NUMERO is not part of this key, so two invoices with the same MESANO, NOMBRE and FECHA give
// equal entries and the key has to allow duplicates.
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "MESANO"), ascending(fields, "NOMBRE"),
                                                  ascending(fields, "FECHA")};
constexpr store::KeyComponent partsPROKEY[] = {ascending(fields, "PROVEEDOR"), ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsSTATUSKEY[] = {ascending(fields, "PROCESADA")};

// facturasFile is defined only further down; the extern declaration in the header is enough here.
// The order of the entries matters, because the references below pick them by index.
constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique, facturasFile),
    key("FECKEY", partsFECKEY, duplicates, facturasFile),
    key("FECPROKEY", partsFECPROKEY, duplicates, facturasFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, facturasFile),
    key("PROKEY", partsPROKEY, duplicates, facturasFile),
    key("STATUSKEY", partsSTATUSKEY, duplicates, facturasFile),
};

} // namespace

// The record has no memo, so its length of 249 equals sizeof(FAC). A changed field width means
// changing this number and the asserted offsets in the header.
constinit const store::FileDecl facturasFile{"facturas", "FAC", 249, fields, keys, &FAC, sizeof(FAC)};

const store::KeyDecl& FacturasRecord::NUMKEY = keys[0];
const store::KeyDecl& FacturasRecord::FECKEY = keys[1];
const store::KeyDecl& FacturasRecord::FECPROKEY = keys[2];
const store::KeyDecl& FacturasRecord::MESANOKEY = keys[3];
const store::KeyDecl& FacturasRecord::PROKEY = keys[4];
const store::KeyDecl& FacturasRecord::STATUSKEY = keys[5];

} // namespace orv::data
