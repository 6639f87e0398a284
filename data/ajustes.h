#pragma once
// Record buffer of the file `ajustes` (prefix AJU): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct AjustesRecord {
    Str<12> CODIGO;          // product code (`INV.CODIGO`)
    Str<40> DESCRIPCION;     // product description at the time of the adjustment
    std::int32_t FECHA;      // date of the adjustment
    std::int16_t PVPID;      // price identifier of the product
    std::int32_t HORA;       // time of the adjustment
    Packed<11, 2> BSPVPANT;  // stock value at retail price before the adjustment
    Packed<11, 2> BSCTOANT;  // stock value at cost before the adjustment
    std::int16_t EXIANT;     // stock before the adjustment
    std::int16_t CANTIDAD;   // adjusted quantity (units, signed)
    Packed<11, 2> PVP;       // retail price of the product
    Packed<11, 2> CTO;       // unit cost of the product
    Packed<11, 2> BSPVPAJU;  // value of the adjustment at retail price
    Packed<11, 2> BSCTOAJU;  // value of the adjustment at cost
    std::int16_t EXISTENCIA; // stock after the adjustment
    Packed<11, 2> VARPVP;    // variation of the retail value
    Packed<11, 2> VARCTO;    // variation of the cost value
    Str<1> OPERACION;        // kind of adjustment (one letter)
    std::int32_t NUMERO;     // adjustment number
    Str<20> RESPONSABLE;     // person responsible
    Str<30> MOTIVO;          // reason

    static const store::KeyDecl& CODKEY;   // CODIGO, FECHA, HORA; duplicates
    static const store::KeyDecl& NUMKEY;   // NUMERO; duplicates
    static const store::KeyDecl& QUIENKEY; // RESPONSABLE, FECHA; duplicates
    static const store::KeyDecl& FECKEY;   // FECHA, HORA; duplicates
    static const store::KeyDecl& IDKEY;    // CODIGO, PVPID; duplicates
};
#pragma pack(pop)

static_assert(offsetof(AjustesRecord, CODIGO) == 0);
static_assert(offsetof(AjustesRecord, DESCRIPCION) == 12);
static_assert(offsetof(AjustesRecord, FECHA) == 52);
static_assert(offsetof(AjustesRecord, PVPID) == 56);
static_assert(offsetof(AjustesRecord, HORA) == 58);
static_assert(offsetof(AjustesRecord, BSPVPANT) == 62);
static_assert(offsetof(AjustesRecord, BSCTOANT) == 68);
static_assert(offsetof(AjustesRecord, EXIANT) == 74);
static_assert(offsetof(AjustesRecord, CANTIDAD) == 76);
static_assert(offsetof(AjustesRecord, PVP) == 78);
static_assert(offsetof(AjustesRecord, CTO) == 84);
static_assert(offsetof(AjustesRecord, BSPVPAJU) == 90);
static_assert(offsetof(AjustesRecord, BSCTOAJU) == 96);
static_assert(offsetof(AjustesRecord, EXISTENCIA) == 102);
static_assert(offsetof(AjustesRecord, VARPVP) == 104);
static_assert(offsetof(AjustesRecord, VARCTO) == 110);
static_assert(offsetof(AjustesRecord, OPERACION) == 116);
static_assert(offsetof(AjustesRecord, NUMERO) == 117);
static_assert(offsetof(AjustesRecord, RESPONSABLE) == 121);
static_assert(offsetof(AjustesRecord, MOTIVO) == 141);
static_assert(sizeof(AjustesRecord) == 171);

extern AjustesRecord AJU;
extern const store::FileDecl ajustesFile;
template <> struct RecordFile<AjustesRecord> { static constexpr const store::FileDecl& file = ajustesFile; };

} // namespace orv::data
