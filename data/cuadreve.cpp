/*
 * Describes the daily cash count record, whose fixed part is followed by a memo text. Field types
 * and offsets come from the struct, the keys refer to fields by position in that table, and the
 * file declaration joins them with the global buffer CVV. A misspelt field name in a key stops the
 * build.
 */
#include "data/cuadreve.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

CuadreveRecord CVV{};

namespace {

// Types follow the struct members, so B500 at offset 110 becomes a 4-byte Long while its neighbour
// B100 at 114 is a 2-byte Short. OBSERVACIONE goes through ORV_MEMO, which marks it as a memo and
// so bars it from key components.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(CuadreveRecord, FECHA),        ORV_FIELD(CuadreveRecord, MESANO),
    ORV_FIELD(CuadreveRecord, NUMERO),       ORV_FIELD(CuadreveRecord, HORAINICIAL),
    ORV_FIELD(CuadreveRecord, HORAFINAL),    ORV_FIELD(CuadreveRecord, CONTADO),
    ORV_FIELD(CuadreveRecord, CREDITO),      ORV_FIELD(CuadreveRecord, TARJETA),
    ORV_FIELD(CuadreveRecord, CHEQUE),       ORV_FIELD(CuadreveRecord, DEVOLUCIONES),
    ORV_FIELD(CuadreveRecord, DESCUENTO),    ORV_FIELD(CuadreveRecord, VENTA),
    ORV_FIELD(CuadreveRecord, GRAVADAS),     ORV_FIELD(CuadreveRecord, EXENTAS),
    ORV_FIELD(CuadreveRecord, CONTRIBUYEGR), ORV_FIELD(CuadreveRecord, NOCONTRIEXEN),
    ORV_FIELD(CuadreveRecord, APERTURA),     ORV_FIELD(CuadreveRecord, CIERRE),
    ORV_FIELD(CuadreveRecord, DIFERENCIA),   ORV_FIELD(CuadreveRecord, OPERACIONES),
    ORV_FIELD(CuadreveRecord, B5000),        ORV_FIELD(CuadreveRecord, B2000),
    ORV_FIELD(CuadreveRecord, B1000),        ORV_FIELD(CuadreveRecord, B500),
    ORV_FIELD(CuadreveRecord, B100),         ORV_FIELD(CuadreveRecord, B50),
    ORV_FIELD(CuadreveRecord, B20),          ORV_FIELD(CuadreveRecord, B10),
    ORV_FIELD(CuadreveRecord, B5),           ORV_FIELD(CuadreveRecord, M5),
    ORV_FIELD(CuadreveRecord, M2),           ORV_FIELD(CuadreveRecord, M1),
    ORV_FIELD(CuadreveRecord, M050),         ORV_FIELD(CuadreveRecord, M025),
    ORV_FIELD(CuadreveRecord, TOTDINERO),    ORV_FIELD(CuadreveRecord, TOTCHEQUES),
    ORV_FIELD(CuadreveRecord, TOTVOUCHERS),  ORV_FIELD(CuadreveRecord, FACTURAINICI),
    ORV_FIELD(CuadreveRecord, FACTURAFINAL), ORV_MEMO(CuadreveRecord, OBSERVACIONE),
};

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA")};
// Positions 1, 0, 2: rows are grouped by the month text, then ordered by date and by count number.
constexpr store::KeyComponent partsMESKEY[] = {ascending(fields, "MESANO"), ascending(fields, "FECHA"),
                                               ascending(fields, "NUMERO")};

constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, unique, cuadreveFile),
    key("MESKEY", partsMESKEY, duplicates, cuadreveFile),
};

} // namespace

// 168 covers the fixed part, up to where OBSERVACIONE starts; sizeof(CVV) is 168 + 256 = 424
// because the buffer also holds the memo.
constinit const store::FileDecl cuadreveFile{"cuadreve", "CVV", 168, fields, keys, &CVV, sizeof(CVV)};

const store::KeyDecl& CuadreveRecord::FECKEY = keys[0];
const store::KeyDecl& CuadreveRecord::MESKEY = keys[1];

} // namespace orv::data
