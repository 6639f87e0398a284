#pragma once
// Record buffer of the file `facitems` (prefix FFD): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct FacitemsRecord {
    Str<12> NUMERO;          // supplier invoice number (`FAC.NUMERO`) the line belongs to
    Str<12> CODIGO;          // product code
    std::int32_t FECHA;      // invoice date
    std::int16_t CANTIDAD;   // quantity received
    Str<40> DESCRIPCION;     // product description
    Packed<11, 2> PVP;       // retail price
    std::uint8_t PVPID;      // price identifier
    Packed<11, 2> CTO;       // unit cost
    Packed<11, 2> TOTPVP;    // quantity times retail price
    Packed<11, 2> TOTCTO;    // quantity times cost ("Costo Total")
    Packed<7, 2> MARGEN;     // margin (percent)
    std::uint8_t PROCESADO;  // line already posted to stock (flag)
    std::int32_t VENCE;      // expiry date
    Packed<5, 2> IGV;        // sales-tax rate (percent)
    Packed<5, 2> IGV2;       // second tax rate (percent)
    Packed<5, 2> IGV3;       // third tax rate (percent)
    Str<10> PROVEEDOR;       // supplier code
    Str<30> PRONOMBRE;       // supplier name
    Str<12> PROCODIGO;       // supplier's own product code
    Packed<11, 4> GRAVADO;   // taxed amount
    Packed<11, 4> EXENTO;    // exempt amount
    Packed<11, 4> IMPONIBLE; // taxable base
    Packed<11, 2> IMPUESTO;  // tax amount

    static const store::KeyDecl& NUMKEY;    // NUMERO; duplicates
    static const store::KeyDecl& NUMCODKEY; // NUMERO, CODIGO, PVPID; duplicates
    static const store::KeyDecl& CODKEY;    // CODIGO; duplicates
    static const store::KeyDecl& PREKEY;    // CODIGO, PVPID; duplicates
    static const store::KeyDecl& FECKEYDES; // FECHA, DESCRIPCION; duplicates
    static const store::KeyDecl& FECKEYCOD; // FECHA, CODIGO; duplicates
    static const store::KeyDecl& CODFECKEY; // CODIGO, FECHA; duplicates
    static const store::KeyDecl& DESFECKEY; // DESCRIPCION, FECHA; duplicates
};
#pragma pack(pop)

static_assert(offsetof(FacitemsRecord, NUMERO) == 0);
static_assert(offsetof(FacitemsRecord, CODIGO) == 12);
static_assert(offsetof(FacitemsRecord, FECHA) == 24);
static_assert(offsetof(FacitemsRecord, CANTIDAD) == 28);
static_assert(offsetof(FacitemsRecord, DESCRIPCION) == 30);
static_assert(offsetof(FacitemsRecord, PVP) == 70);
static_assert(offsetof(FacitemsRecord, PVPID) == 76);
static_assert(offsetof(FacitemsRecord, CTO) == 77);
static_assert(offsetof(FacitemsRecord, TOTPVP) == 83);
static_assert(offsetof(FacitemsRecord, TOTCTO) == 89);
static_assert(offsetof(FacitemsRecord, MARGEN) == 95);
static_assert(offsetof(FacitemsRecord, PROCESADO) == 99);
static_assert(offsetof(FacitemsRecord, VENCE) == 100);
static_assert(offsetof(FacitemsRecord, IGV) == 104);
static_assert(offsetof(FacitemsRecord, IGV2) == 107);
static_assert(offsetof(FacitemsRecord, IGV3) == 110);
static_assert(offsetof(FacitemsRecord, PROVEEDOR) == 113);
static_assert(offsetof(FacitemsRecord, PRONOMBRE) == 123);
static_assert(offsetof(FacitemsRecord, PROCODIGO) == 153);
static_assert(offsetof(FacitemsRecord, GRAVADO) == 165);
static_assert(offsetof(FacitemsRecord, EXENTO) == 171);
static_assert(offsetof(FacitemsRecord, IMPONIBLE) == 177);
static_assert(offsetof(FacitemsRecord, IMPUESTO) == 183);
static_assert(sizeof(FacitemsRecord) == 189);

extern FacitemsRecord FFD;
extern const store::FileDecl facitemsFile;
template <> struct RecordFile<FacitemsRecord> {
    static constexpr const store::FileDecl& file = facitemsFile;
};

} // namespace orv::data
