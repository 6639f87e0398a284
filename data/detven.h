#pragma once
// Record buffer of the file `detven` (prefix DVT): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct DetvenRecord {
    std::int32_t CONSECUTIVO; // sale operation number (`VTA.OPERACION`) the line belongs to
    std::int32_t FECHA;       // sale date (working date)
    std::int32_t OPERACION;   // sale operation number
    Str<12> CODIGO;           // product code
    Str<40> DESCRIPCION;      // product description
    std::int16_t CANTIDAD;    // quantity sold
    Packed<11, 4> PVP;        // unit retail price
    std::int16_t PVPID;       // price identifier
    std::int16_t LINEA;       // line number within the sale
    Packed<11, 4> CTO;        // unit cost
    Packed<11, 4> DESCUENTO;  // discount amount of the line
    Packed<11, 4> TOTITM;     // quantity times price
    Packed<11, 4> NETO;       // line total after discount
    Packed<11, 4> MONTO;      // amount
    Packed<11, 4> GRAVADO;    // taxed amount
    Packed<11, 4> EXENTO;     // exempt amount
    Packed<11, 4> IMPUESTO;   // tax amount
    Packed<11, 4> IMPONIBLE;  // taxable base
    Packed<7, 4> IGV;         // sales-tax rate of the product (percent)
    Packed<5, 2> IGV2;        // second tax rate (percent)
    Packed<5, 2> IGV3;        // third tax rate (percent)
    Packed<11, 4> CREDITO;    // credit part
    Packed<11, 4> CONTADO;    // cash part
    Packed<11, 4> GRANTOTAL;  // grand total
    Str<1> CONTRIBUYENT;      // buyer is a registered taxpayer (one letter)
    std::uint8_t IMPRESO;     // printed (flag)
    std::int32_t FACTURA;     // invoice number
    std::uint8_t VENDEDOR;    // salesperson number

    static const store::KeyDecl& CONKEY;  // CONSECUTIVO, LINEA; duplicates
    static const store::KeyDecl& VENKEY;  // VENDEDOR, FECHA, CODIGO; duplicates
    static const store::KeyDecl& OPERKEY; // OPERACION; duplicates
    static const store::KeyDecl& CODKEY;  // FECHA, CODIGO, OPERACION; duplicates
    static const store::KeyDecl& DESKEY;  // FECHA, DESCRIPCION, OPERACION; duplicates
    static const store::KeyDecl& FECKEY;  // FECHA, CONSECUTIVO; duplicates
    static const store::KeyDecl& PREKEY;  // CODIGO, PVPID; duplicates
    static const store::KeyDecl& FACKEY;  // FACTURA; duplicates
};
#pragma pack(pop)

static_assert(offsetof(DetvenRecord, CONSECUTIVO) == 0);
static_assert(offsetof(DetvenRecord, FECHA) == 4);
static_assert(offsetof(DetvenRecord, OPERACION) == 8);
static_assert(offsetof(DetvenRecord, CODIGO) == 12);
static_assert(offsetof(DetvenRecord, DESCRIPCION) == 24);
static_assert(offsetof(DetvenRecord, CANTIDAD) == 64);
static_assert(offsetof(DetvenRecord, PVP) == 66);
static_assert(offsetof(DetvenRecord, PVPID) == 72);
static_assert(offsetof(DetvenRecord, LINEA) == 74);
static_assert(offsetof(DetvenRecord, CTO) == 76);
static_assert(offsetof(DetvenRecord, DESCUENTO) == 82);
static_assert(offsetof(DetvenRecord, TOTITM) == 88);
static_assert(offsetof(DetvenRecord, NETO) == 94);
static_assert(offsetof(DetvenRecord, MONTO) == 100);
static_assert(offsetof(DetvenRecord, GRAVADO) == 106);
static_assert(offsetof(DetvenRecord, EXENTO) == 112);
static_assert(offsetof(DetvenRecord, IMPUESTO) == 118);
static_assert(offsetof(DetvenRecord, IMPONIBLE) == 124);
static_assert(offsetof(DetvenRecord, IGV) == 130);
static_assert(offsetof(DetvenRecord, IGV2) == 134);
static_assert(offsetof(DetvenRecord, IGV3) == 137);
static_assert(offsetof(DetvenRecord, CREDITO) == 140);
static_assert(offsetof(DetvenRecord, CONTADO) == 146);
static_assert(offsetof(DetvenRecord, GRANTOTAL) == 152);
static_assert(offsetof(DetvenRecord, CONTRIBUYENT) == 158);
static_assert(offsetof(DetvenRecord, IMPRESO) == 159);
static_assert(offsetof(DetvenRecord, FACTURA) == 160);
static_assert(offsetof(DetvenRecord, VENDEDOR) == 164);
static_assert(sizeof(DetvenRecord) == 165);

extern DetvenRecord DVT;
extern const store::FileDecl detvenFile;
template <> struct RecordFile<DetvenRecord> { static constexpr const store::FileDecl& file = detvenFile; };

} // namespace orv::data
