#pragma once
// Record buffer of the file `venta` (prefix VTA): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct VentaRecord {
    std::int32_t FECHA;             // sale date (working date)
    std::int32_t OPERACION;         // sale operation number ("OPERACION")
    std::int32_t CONSECUTIVO;       // running number
    std::int16_t VENDENUM;          // salesperson number
    Str<20> VENDENOM;               // salesperson name ("Vendedor")
    Str<25> CLIENTE;                // customer name ("CLIENTE")
    Str<10> CODCLIENTE;             // customer code
    std::int32_t HORA;              // time of the sale
    Packed<11, 4> SUBTOTAL;         // sum of the line totals
    Packed<11, 4> DESCUENTO;        // discount of the sale
    Packed<11, 4> NETO;             // net total ("Total Neto")
    Packed<11, 4> IVA;              // tax
    Packed<7, 4> IGV2;              // second tax
    Packed<7, 4> IGV3;              // third tax
    Packed<11, 4> MONTO;            // amount
    Str<10> TIPO;                   // kind of sale
    Packed<11, 4> GRAVADO;          // taxed amount
    Packed<11, 4> EXENTO;           // exempt amount
    Packed<11, 4> IMPUESTO;         // tax amount
    Packed<11, 4> IMPONIBLE;        // taxable base
    Packed<11, 4> CONTRIBUYE;       // sales to registered taxpayers
    Packed<11, 4> NOCONTRIBUYE;     // sales to non-taxpayers
    Packed<11, 4> CREDITO;          // credit part
    Packed<11, 4> CONTADO;          // cash part
    Str<13> CONTRIBUYENTE;          // buyer's taxpayer number
    Packed<11, 4> NOCONTRIEXENTA;   // exempt sales to non-taxpayers
    Packed<11, 4> NOCONTRIGRAVADA;  // taxed sales to non-taxpayers
    Packed<11, 4> CONTRIBUYEEXENTA; // exempt sales to taxpayers
    Packed<11, 4> CONTRIBUYEGRAVA;  // taxed sales to taxpayers
    Packed<11, 4> IMPONIBLECONTRI;  // taxable base, taxpayers
    Packed<11, 4> IMPONIBLENOCON;   // taxable base, non-taxpayers
    Packed<11, 4> IMPUESTOCONTRI;   // tax, taxpayers
    Packed<11, 4> IMPUESTONOCONTRI; // tax, non-taxpayers
    Packed<11, 4> VENTANETACONTRI;  // net sales, taxpayers
    Packed<11, 4> VENTANETONOCON;   // net sales, non-taxpayers
    Packed<11, 4> VENTANETATOT;     // net sales, total
    std::uint8_t IMPRESA;           // receipt printed (flag)
    std::uint8_t RESUMEN;           // included in a summary (flag)
    std::int32_t FACFIS;            // fiscal invoice number
    std::int32_t INSTALACION;       // installation number

    static const store::KeyDecl& FECKEY;  // FECHA, OPERACION; unique
    static const store::KeyDecl& OPERKEY; // OPERACION; unique
    static const store::KeyDecl& CLIKEY;  // CODCLIENTE, OPERACION; duplicates
    static const store::KeyDecl& TIPKEY;  // TIPO, FECHA, OPERACION; duplicates
    static const store::KeyDecl& CONKEY;  // CONSECUTIVO; unique
    static const store::KeyDecl& VENKEY;  // FECHA, VENDENUM, OPERACION; unique
};
#pragma pack(pop)

static_assert(offsetof(VentaRecord, FECHA) == 0);
static_assert(offsetof(VentaRecord, OPERACION) == 4);
static_assert(offsetof(VentaRecord, CONSECUTIVO) == 8);
static_assert(offsetof(VentaRecord, VENDENUM) == 12);
static_assert(offsetof(VentaRecord, VENDENOM) == 14);
static_assert(offsetof(VentaRecord, CLIENTE) == 34);
static_assert(offsetof(VentaRecord, CODCLIENTE) == 59);
static_assert(offsetof(VentaRecord, HORA) == 69);
static_assert(offsetof(VentaRecord, SUBTOTAL) == 73);
static_assert(offsetof(VentaRecord, DESCUENTO) == 79);
static_assert(offsetof(VentaRecord, NETO) == 85);
static_assert(offsetof(VentaRecord, IVA) == 91);
static_assert(offsetof(VentaRecord, IGV2) == 97);
static_assert(offsetof(VentaRecord, IGV3) == 101);
static_assert(offsetof(VentaRecord, MONTO) == 105);
static_assert(offsetof(VentaRecord, TIPO) == 111);
static_assert(offsetof(VentaRecord, GRAVADO) == 121);
static_assert(offsetof(VentaRecord, EXENTO) == 127);
static_assert(offsetof(VentaRecord, IMPUESTO) == 133);
static_assert(offsetof(VentaRecord, IMPONIBLE) == 139);
static_assert(offsetof(VentaRecord, CONTRIBUYE) == 145);
static_assert(offsetof(VentaRecord, NOCONTRIBUYE) == 151);
static_assert(offsetof(VentaRecord, CREDITO) == 157);
static_assert(offsetof(VentaRecord, CONTADO) == 163);
static_assert(offsetof(VentaRecord, CONTRIBUYENTE) == 169);
static_assert(offsetof(VentaRecord, NOCONTRIEXENTA) == 182);
static_assert(offsetof(VentaRecord, NOCONTRIGRAVADA) == 188);
static_assert(offsetof(VentaRecord, CONTRIBUYEEXENTA) == 194);
static_assert(offsetof(VentaRecord, CONTRIBUYEGRAVA) == 200);
static_assert(offsetof(VentaRecord, IMPONIBLECONTRI) == 206);
static_assert(offsetof(VentaRecord, IMPONIBLENOCON) == 212);
static_assert(offsetof(VentaRecord, IMPUESTOCONTRI) == 218);
static_assert(offsetof(VentaRecord, IMPUESTONOCONTRI) == 224);
static_assert(offsetof(VentaRecord, VENTANETACONTRI) == 230);
static_assert(offsetof(VentaRecord, VENTANETONOCON) == 236);
static_assert(offsetof(VentaRecord, VENTANETATOT) == 242);
static_assert(offsetof(VentaRecord, IMPRESA) == 248);
static_assert(offsetof(VentaRecord, RESUMEN) == 249);
static_assert(offsetof(VentaRecord, FACFIS) == 250);
static_assert(offsetof(VentaRecord, INSTALACION) == 254);
static_assert(sizeof(VentaRecord) == 258);

extern VentaRecord VTA;
extern const store::FileDecl ventaFile;
template <> struct RecordFile<VentaRecord> { static constexpr const store::FileDecl& file = ventaFile; };

} // namespace orv::data
