#pragma once
// Record buffer of the file `inventar` (prefix INV): its record byte by byte, its memo and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct InventarRecord {
    Str<12> CODIGO;          // product code ("Código")
    Str<40> DESCRIPCION;     // description ("Descripción")
    Str<12> PROCODIGO;       // supplier's own code for the product (on no form)
    std::int16_t UNIDAD;     // units per package
    Str<8> UNINOMBRE;        // unit name
    Str<10> LINEA;           // product line (`LIN.LINEA`) ("Línea")
    Str<10> UBICACION;       // location ("Ubicación")
    std::int16_t EXISTENCIA; // stock on hand in units ("Existencia")
    Packed<11, 2> PVP;       // retail price ("P.V.P.")
    Packed<11, 2> PVPIG1;    // retail price with tax; the product form labels it "Precio Normal:"
    Packed<11, 2> PVPIGV2;   // retail price with the second tax rate
    Packed<11, 2> PVPIGV3;   // retail price with the third tax rate
    std::uint8_t PERMITEPVP; // price may be changed at the moment of sale ("Permite PVP")
    std::int16_t MINIMO;     // minimum stock
    Str<2> TROQUELADO;       // price printed by the manufacturer ("Troquelado"; yes/no)
    std::int16_t OPTIMO;     // optimum stock ("Stock Optimo")
    Packed<11, 2> PVP1;      // alternative price 1
    Packed<11, 2> PVP2;      // alternative price 2
    Packed<11, 2> PVP3;      // alternative price 3
    Packed<5, 2> MARGEN1;    // margin for price 1 (percent)
    Packed<5, 2> MARGEN2; // margin for price 2; the product form uses it as the maximum discount in percent,
                          // labelled "Descto Maximo:"
    Packed<5, 2> MARGEN3; // margin for price 3 (percent)
    Packed<11, 2> BSPVP;  // stock value at retail price
    Packed<11, 2> CTO;    // unit cost ("Costo Unit.")
    Packed<11, 2> BSCTO;  // stock value at cost ("Bs. al Costo")
    Packed<11, 2> CTOANT; // previous unit cost ("Costo Ant.")
    std::int32_t ULTCOMPRA;   // date of the last purchase ("Ult.Compra")
    Str<10> PROVEEDOR;        // supplier code (`PRO.CODIGO`)
    Str<40> NOMBRE;           // supplier name
    std::int32_t ULTVENTA;    // date of the last sale ("Ult. Venta")
    Packed<5, 2> DESCUENTO;   // discount (percent)
    Str<1> ETIQUETAS;         // print labels (yes/no)
    Str<1> SERIALES;          // product has serial numbers (yes/no)
    Str<1> VENCIMIENTO;       // product has an expiry date (yes/no)
    Str<60> INSTRUCCIONE;     // instructions
    Packed<5, 2> IGV;         // sales-tax rate (percent) ("Imp.Gen.Vta")
    Packed<5, 2> MARGEN;      // margin (percent)
    Packed<5, 2> IGV2;        // second tax rate (percent)
    Packed<5, 2> IGV3;        // third tax rate (percent)
    Packed<5, 2> COMISION;    // sales commission (percent) ("Comisión Vta")
    std::int32_t INSTALACION; // installation number
    Str<1> LISTAPRECIO;       // listed in the price list (yes/no)
    Str<512> DESCEXT;         // memo, after the fixed record

    static const store::KeyDecl& CODKEY;    // CODIGO; unique
    static const store::KeyDecl& LINKEY;    // LINEA, DESCRIPCION; duplicates
    static const store::KeyDecl& LINCODKEY; // LINEA, CODIGO; duplicates
    static const store::KeyDecl& DESKEY;    // DESCRIPCION; duplicates
    static const store::KeyDecl& PROKEY;    // PROVEEDOR, DESCRIPCION; duplicates
    static const store::KeyDecl& CODPROKEY; // PROCODIGO; duplicates
    static const store::KeyDecl& UBIDESKEY; // UBICACION, DESCRIPCION; duplicates
};
#pragma pack(pop)

static_assert(offsetof(InventarRecord, CODIGO) == 0);
static_assert(offsetof(InventarRecord, DESCRIPCION) == 12);
static_assert(offsetof(InventarRecord, PROCODIGO) == 52);
static_assert(offsetof(InventarRecord, UNIDAD) == 64);
static_assert(offsetof(InventarRecord, UNINOMBRE) == 66);
static_assert(offsetof(InventarRecord, LINEA) == 74);
static_assert(offsetof(InventarRecord, UBICACION) == 84);
static_assert(offsetof(InventarRecord, EXISTENCIA) == 94);
static_assert(offsetof(InventarRecord, PVP) == 96);
static_assert(offsetof(InventarRecord, PVPIG1) == 102);
static_assert(offsetof(InventarRecord, PVPIGV2) == 108);
static_assert(offsetof(InventarRecord, PVPIGV3) == 114);
static_assert(offsetof(InventarRecord, PERMITEPVP) == 120);
static_assert(offsetof(InventarRecord, MINIMO) == 121);
static_assert(offsetof(InventarRecord, TROQUELADO) == 123);
static_assert(offsetof(InventarRecord, OPTIMO) == 125);
static_assert(offsetof(InventarRecord, PVP1) == 127);
static_assert(offsetof(InventarRecord, PVP2) == 133);
static_assert(offsetof(InventarRecord, PVP3) == 139);
static_assert(offsetof(InventarRecord, MARGEN1) == 145);
static_assert(offsetof(InventarRecord, MARGEN2) == 148);
static_assert(offsetof(InventarRecord, MARGEN3) == 151);
static_assert(offsetof(InventarRecord, BSPVP) == 154);
static_assert(offsetof(InventarRecord, CTO) == 160);
static_assert(offsetof(InventarRecord, BSCTO) == 166);
static_assert(offsetof(InventarRecord, CTOANT) == 172);
static_assert(offsetof(InventarRecord, ULTCOMPRA) == 178);
static_assert(offsetof(InventarRecord, PROVEEDOR) == 182);
static_assert(offsetof(InventarRecord, NOMBRE) == 192);
static_assert(offsetof(InventarRecord, ULTVENTA) == 232);
static_assert(offsetof(InventarRecord, DESCUENTO) == 236);
static_assert(offsetof(InventarRecord, ETIQUETAS) == 239);
static_assert(offsetof(InventarRecord, SERIALES) == 240);
static_assert(offsetof(InventarRecord, VENCIMIENTO) == 241);
static_assert(offsetof(InventarRecord, INSTRUCCIONE) == 242);
static_assert(offsetof(InventarRecord, IGV) == 302);
static_assert(offsetof(InventarRecord, MARGEN) == 305);
static_assert(offsetof(InventarRecord, IGV2) == 308);
static_assert(offsetof(InventarRecord, IGV3) == 311);
static_assert(offsetof(InventarRecord, COMISION) == 314);
static_assert(offsetof(InventarRecord, INSTALACION) == 317);
static_assert(offsetof(InventarRecord, LISTAPRECIO) == 321);
static_assert(offsetof(InventarRecord, DESCEXT) == 322);
static_assert(sizeof(InventarRecord) == 322 + 512);

extern InventarRecord INV;
extern const store::FileDecl inventarFile;
template <> struct RecordFile<InventarRecord> {
    static constexpr const store::FileDecl& file = inventarFile;
};

} // namespace orv::data
