/*
 * Describes the program settings record to the store layer: a compile-time field table and a file
 * declaration that links it to the global buffer DEF. There are no key tables, so the struct
 * declares no key references either.
 */
#include "data/default.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

DefaultRecord DEF{};

namespace {

// Each entry takes its type from the member's C++ type, not from its meaning. A flag such as
// CAJAUNICA becomes a one-byte Byte field, a yes/no text such as VENCIMIENTO a two-byte String,
// and IGV, a Packed<5, 2>, a Decimal with 5 digits, 2 places and 3 bytes at offset 240. A new
// setting must be added both here and in the struct, since this list is written by hand.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(DefaultRecord, ETIQUETA1),
    ORV_FIELD(DefaultRecord, MULTIPLEPRECIO),
    ORV_FIELD(DefaultRecord, REDONDEADCTO),
    ORV_FIELD(DefaultRecord, EMPRESA),
    ORV_FIELD(DefaultRecord, FECHA),
    ORV_FIELD(DefaultRecord, LECTOROPTICO),
    ORV_FIELD(DefaultRecord, CAJAUNICA),
    ORV_FIELD(DefaultRecord, DESCUENTOEXACTO),
    ORV_FIELD(DefaultRecord, IMPUESTODEFECTO),
    ORV_FIELD(DefaultRecord, UNIDADFRACC),
    ORV_FIELD(DefaultRecord, VENDEDORINDIV),
    ORV_FIELD(DefaultRecord, CONTROLINVENT),
    ORV_FIELD(DefaultRecord, MULTIPRECIO),
    ORV_FIELD(DefaultRecord, IMPRITICKET),
    ORV_FIELD(DefaultRecord, IMPRIMEFACTURA),
    ORV_FIELD(DefaultRecord, IMPRESORDETICKETS),
    ORV_FIELD(DefaultRecord, IMPRESORDEFACTURAS),
    ORV_FIELD(DefaultRecord, IMPRESORDEREPORTES),
    ORV_FIELD(DefaultRecord, LINEASTICKET),
    ORV_FIELD(DefaultRecord, LINEASFACTURA),
    ORV_FIELD(DefaultRecord, LINEASREPORTES),
    ORV_FIELD(DefaultRecord, PERMITEDESCUENTOS),
    ORV_FIELD(DefaultRecord, DESCUENTOMAXIMO),
    ORV_FIELD(DefaultRecord, IGV),
    ORV_FIELD(DefaultRecord, CUAIGV),
    ORV_FIELD(DefaultRecord, CUADESCUENTO),
    ORV_FIELD(DefaultRecord, CUACREDITO),
    ORV_FIELD(DefaultRecord, CUAPAGO),
    ORV_FIELD(DefaultRecord, CUADEVOLUCION),
    ORV_FIELD(DefaultRecord, CUAAJUSTE),
    ORV_FIELD(DefaultRecord, CUACHEQUE),
    ORV_FIELD(DefaultRecord, CUATARJETA),
    ORV_FIELD(DefaultRecord, CUACOMPRA),
    ORV_FIELD(DefaultRecord, CUAHORA),
    ORV_FIELD(DefaultRecord, CUAVENTA),
    ORV_FIELD(DefaultRecord, CUAFACFIS),
    ORV_FIELD(DefaultRecord, CUASERVICIOS),
    ORV_FIELD(DefaultRecord, CUAPANORAMA),
    ORV_FIELD(DefaultRecord, CUAEFECTIVO),
    ORV_FIELD(DefaultRecord, ULTIMADEF),
    ORV_FIELD(DefaultRecord, LIMITEDCTOREL),
    ORV_FIELD(DefaultRecord, ETIQUETA2),
    ORV_FIELD(DefaultRecord, VENCIMIENTO),
    ORV_FIELD(DefaultRecord, FACTURAFISCA),
    ORV_FIELD(DefaultRecord, MESESHISTORIA),
    ORV_FIELD(DefaultRecord, IVAINCLUIDO),
};

} // namespace

// 290 is the end of the last field, IVAINCLUIDO at 288 plus 2 bytes, and equals sizeof(DEF) as
// there is no memo. The empty braces stand for the key list.
constinit const store::FileDecl defaultFile{"default", "DEF", 290, fields, {}, &DEF, sizeof(DEF)};

} // namespace orv::data
