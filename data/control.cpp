/*
 * Describes the daily control record to the store layer: a field table taken from the struct,
 * three keys built on that table, and a file declaration that ties both to the global buffer CON.
 * The tables are worked out at compile time, and each key points back to the file declaration.
 */
#include "data/control.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

ControlRecord CON{};

namespace {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(ControlRecord, FECHA),        ORV_FIELD(ControlRecord, MESANO),
    ORV_FIELD(ControlRecord, EFECTUADA),    ORV_FIELD(ControlRecord, OPERACION),
    ORV_FIELD(ControlRecord, APERTURA),     ORV_FIELD(ControlRecord, CIERRE),
    ORV_FIELD(ControlRecord, CONTADO),      ORV_FIELD(ControlRecord, CREDITO),
    ORV_FIELD(ControlRecord, DESCUENTO),    ORV_FIELD(ControlRecord, DEVOLUCIONES),
    ORV_FIELD(ControlRecord, AJUSTES),      ORV_FIELD(ControlRecord, CHEQUE),
    ORV_FIELD(ControlRecord, TARJETA),      ORV_FIELD(ControlRecord, PAGOS),
    ORV_FIELD(ControlRecord, GRAVADO),      ORV_FIELD(ControlRecord, EXENTO),
    ORV_FIELD(ControlRecord, IMPUESTO),     ORV_FIELD(ControlRecord, IMPONIBLE),
    ORV_FIELD(ControlRecord, VENTA),        ORV_FIELD(ControlRecord, FACTURAINICI),
    ORV_FIELD(ControlRecord, FACTURAFINAL),
};

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA")};
constexpr store::KeyComponent partsVENKEY[] = {ascending(fields, "FECHA"), ascending(fields, "OPERACION")};
// Components are held as positions in `fields`, here 1 and 0: MESANO groups a month, then FECHA
// orders the days inside it.
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "MESANO"), ascending(fields, "FECHA")};

constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, unique, controlFile),
    key("VENKEY", partsVENKEY, duplicates, controlFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, controlFile),
};

} // namespace

// 126 is the packed record size: FACTURAFINAL starts at 122 and takes 4 bytes.
constinit const store::FileDecl controlFile{"control", "CON", 126, fields, keys, &CON, sizeof(CON)};

// Bound by position, so reordering `keys` means changing these indices too.
const store::KeyDecl& ControlRecord::FECKEY = keys[0];
const store::KeyDecl& ControlRecord::VENKEY = keys[1];
const store::KeyDecl& ControlRecord::MESANOKEY = keys[2];

} // namespace orv::data
