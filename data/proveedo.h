#pragma once
// Record buffer of the file `proveedo` (prefix PRO): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct ProveedoRecord {
    Str<10> CODIGO;            // supplier code ("Código")
    Str<40> NOMBRE;            // supplier name ("Nombre")
    Str<35> DIR1;              // address, first line ("Dirección")
    Str<35> DIR2;              // address, second line
    Str<20> CIUDAD;            // city ("Ciudad")
    Str<12> TLF;               // telephone ("Tlf")
    Packed<11, 2> SALDO;       // balance owed to the supplier
    Str<12> RIF;               // fiscal registration number
    Str<12> NIT;               // second tax identifier
    std::int32_t ULTIMACOMPRA; // date of the last purchase
    std::int32_t FECHA;        // date
    Packed<11, 2> RECLAMOS;    // amount of claims
    std::uint8_t DIASCREDITO;  // days of credit
    Packed<5, 2> DCTNORMAL;    // normal discount (percent)
    Packed<5, 2> DCTADICIONAL; // additional discount (percent)
    Packed<5, 2> PRONTOPAGO;   // prompt-payment discount (percent)
    std::int16_t DESPACHODIAS; // delivery days
    std::int32_t INSTALACION;  // installation number

    static const store::KeyDecl& CODKEY; // CODIGO; unique
    static const store::KeyDecl& NOMKEY; // NOMBRE; duplicates
};
#pragma pack(pop)

static_assert(offsetof(ProveedoRecord, CODIGO) == 0);
static_assert(offsetof(ProveedoRecord, NOMBRE) == 10);
static_assert(offsetof(ProveedoRecord, DIR1) == 50);
static_assert(offsetof(ProveedoRecord, DIR2) == 85);
static_assert(offsetof(ProveedoRecord, CIUDAD) == 120);
static_assert(offsetof(ProveedoRecord, TLF) == 140);
static_assert(offsetof(ProveedoRecord, SALDO) == 152);
static_assert(offsetof(ProveedoRecord, RIF) == 158);
static_assert(offsetof(ProveedoRecord, NIT) == 170);
static_assert(offsetof(ProveedoRecord, ULTIMACOMPRA) == 182);
static_assert(offsetof(ProveedoRecord, FECHA) == 186);
static_assert(offsetof(ProveedoRecord, RECLAMOS) == 190);
static_assert(offsetof(ProveedoRecord, DIASCREDITO) == 196);
static_assert(offsetof(ProveedoRecord, DCTNORMAL) == 197);
static_assert(offsetof(ProveedoRecord, DCTADICIONAL) == 200);
static_assert(offsetof(ProveedoRecord, PRONTOPAGO) == 203);
static_assert(offsetof(ProveedoRecord, DESPACHODIAS) == 206);
static_assert(offsetof(ProveedoRecord, INSTALACION) == 208);
static_assert(sizeof(ProveedoRecord) == 212);

extern ProveedoRecord PRO;
extern const store::FileDecl proveedoFile;
template <> struct RecordFile<ProveedoRecord> {
    static constexpr const store::FileDecl& file = proveedoFile;
};

} // namespace orv::data
