#pragma once
// Record buffer of the file `compras` (prefix CPR): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct ComprasRecord {
    std::int32_t FECHA; // invoice date
    Str<10> FACTURA;    // supplier invoice number
    Str<5> MES; // month and year of the purchase in the form of the date picture "d13" (month without leading
                // zero, slash, two-digit year: 3/24)
    Str<10> PROVEEDOR;       // supplier code
    Str<40> NOMBRE;          // supplier name
    Packed<11, 2> MONTO;     // invoice amount
    Packed<11, 2> IMPUESTO;  // tax amount
    Packed<11, 2> IMPONIBLE; // taxable base
    Packed<11, 2> GRAVADO;   // taxed amount
    Packed<11, 2> EXENTO;    // exempt amount
    Str<10> TIPO;            // kind of purchase

    static const store::KeyDecl& FECKEY; // FECHA; duplicates
    static const store::KeyDecl& MESKEY; // MES; duplicates
    static const store::KeyDecl& PROKEY; // PROVEEDOR, FECHA; duplicates
    static const store::KeyDecl& NUMKEY; // FACTURA; duplicates
};
#pragma pack(pop)

static_assert(offsetof(ComprasRecord, FECHA) == 0);
static_assert(offsetof(ComprasRecord, FACTURA) == 4);
static_assert(offsetof(ComprasRecord, MES) == 14);
static_assert(offsetof(ComprasRecord, PROVEEDOR) == 19);
static_assert(offsetof(ComprasRecord, NOMBRE) == 29);
static_assert(offsetof(ComprasRecord, MONTO) == 69);
static_assert(offsetof(ComprasRecord, IMPUESTO) == 75);
static_assert(offsetof(ComprasRecord, IMPONIBLE) == 81);
static_assert(offsetof(ComprasRecord, GRAVADO) == 87);
static_assert(offsetof(ComprasRecord, EXENTO) == 93);
static_assert(offsetof(ComprasRecord, TIPO) == 99);
static_assert(sizeof(ComprasRecord) == 109);

extern ComprasRecord CPR;
extern const store::FileDecl comprasFile;
template <> struct RecordFile<ComprasRecord> { static constexpr const store::FileDecl& file = comprasFile; };

} // namespace orv::data
