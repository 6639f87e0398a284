/*
 * Defines the shared sale buffer VTA and describes it to the storage layer. The field table comes
 * first, the key parts look up their fields in it by name, the keys group those parts, and
 * ventaFile joins table, keys and buffer. The static references in VentaRecord then give other
 * code access to single keys.
 */
#include "data/venta.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

VentaRecord VTA{};

namespace {

// VentaRecord declares its members directly, so this table is kept by hand: a new member needs an
// entry here, an offset assertion in the header and a new record length. The entries follow the
// order of the members in the record.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(VentaRecord, FECHA),
    ORV_FIELD(VentaRecord, OPERACION),
    ORV_FIELD(VentaRecord, CONSECUTIVO),
    ORV_FIELD(VentaRecord, VENDENUM),
    ORV_FIELD(VentaRecord, VENDENOM),
    ORV_FIELD(VentaRecord, CLIENTE),
    ORV_FIELD(VentaRecord, CODCLIENTE),
    ORV_FIELD(VentaRecord, HORA),
    ORV_FIELD(VentaRecord, SUBTOTAL),
    ORV_FIELD(VentaRecord, DESCUENTO),
    ORV_FIELD(VentaRecord, NETO),
    ORV_FIELD(VentaRecord, IVA),
    ORV_FIELD(VentaRecord, IGV2),
    ORV_FIELD(VentaRecord, IGV3),
    ORV_FIELD(VentaRecord, MONTO),
    ORV_FIELD(VentaRecord, TIPO),
    ORV_FIELD(VentaRecord, GRAVADO),
    ORV_FIELD(VentaRecord, EXENTO),
    ORV_FIELD(VentaRecord, IMPUESTO),
    ORV_FIELD(VentaRecord, IMPONIBLE),
    ORV_FIELD(VentaRecord, CONTRIBUYE),
    ORV_FIELD(VentaRecord, NOCONTRIBUYE),
    ORV_FIELD(VentaRecord, CREDITO),
    ORV_FIELD(VentaRecord, CONTADO),
    ORV_FIELD(VentaRecord, CONTRIBUYENTE),
    ORV_FIELD(VentaRecord, NOCONTRIEXENTA),
    ORV_FIELD(VentaRecord, NOCONTRIGRAVADA),
    ORV_FIELD(VentaRecord, CONTRIBUYEEXENTA),
    ORV_FIELD(VentaRecord, CONTRIBUYEGRAVA),
    ORV_FIELD(VentaRecord, IMPONIBLECONTRI),
    ORV_FIELD(VentaRecord, IMPONIBLENOCON),
    ORV_FIELD(VentaRecord, IMPUESTOCONTRI),
    ORV_FIELD(VentaRecord, IMPUESTONOCONTRI),
    ORV_FIELD(VentaRecord, VENTANETACONTRI),
    ORV_FIELD(VentaRecord, VENTANETONOCON),
    ORV_FIELD(VentaRecord, VENTANETATOT),
    ORV_FIELD(VentaRecord, IMPRESA),
    ORV_FIELD(VentaRecord, RESUMEN),
    ORV_FIELD(VentaRecord, FACFIS),
    ORV_FIELD(VentaRecord, INSTALACION),
};

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsOPERKEY[] = {ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsCLIKEY[] = {ascending(fields, "CODCLIENTE"),
                                               ascending(fields, "OPERACION")};
// Sorts by kind, then date, then operation: within one TIPO, date 100 with operation 7 comes
// before date 101 with operation 3.
constexpr store::KeyComponent partsTIPKEY[] = {ascending(fields, "TIPO"), ascending(fields, "FECHA"),
                                               ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO")};
// OPERACION comes last to separate several sales by one salesperson on the same date, which the
// unique key would otherwise not allow.
constexpr store::KeyComponent partsVENKEY[] = {ascending(fields, "FECHA"), ascending(fields, "VENDENUM"),
                                               ascending(fields, "OPERACION")};

// The order matters here, because the references below select keys by index.
constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, unique, ventaFile),     key("OPERKEY", partsOPERKEY, unique, ventaFile),
    key("CLIKEY", partsCLIKEY, duplicates, ventaFile), key("TIPKEY", partsTIPKEY, duplicates, ventaFile),
    key("CONKEY", partsCONKEY, unique, ventaFile),     key("VENKEY", partsVENKEY, unique, ventaFile),
};

} // namespace

// 258 is the end of INSTALACION (254 + 4); with no memo in this record, it equals sizeof(VTA).
constinit const store::FileDecl ventaFile{"venta", "VTA", 258, fields, keys, &VTA, sizeof(VTA)};

const store::KeyDecl& VentaRecord::FECKEY = keys[0];
const store::KeyDecl& VentaRecord::OPERKEY = keys[1];
const store::KeyDecl& VentaRecord::CLIKEY = keys[2];
const store::KeyDecl& VentaRecord::TIPKEY = keys[3];
const store::KeyDecl& VentaRecord::CONKEY = keys[4];
const store::KeyDecl& VentaRecord::VENKEY = keys[5];

} // namespace orv::data
