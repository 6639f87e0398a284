#pragma once
// Record buffer of the file `lineas` (prefix LIN): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct LineasRecord {
    Str<20> LINEA;          // line code ("Línea")
    Packed<5, 2> MAXDESCTO; // maximum discount in the line (percent) ("Max Descto")
    Packed<7, 2> DESCUENTO; // fixed discount of the line (percent) ("Descuento Fijo")
    Packed<7, 2> MARGEN;    // default profit margin of the line (percent) ("Margen")
    Str<30> DESCRIPCION;    // line description ("Descripción")
    Packed<5, 2> IGV;       // tax rate of the line (percent) ("IVA")

    static const store::KeyDecl& LINKEY; // LINEA; unique
    static const store::KeyDecl& DESKEY; // DESCRIPCION; duplicates
};
#pragma pack(pop)

static_assert(offsetof(LineasRecord, LINEA) == 0);
static_assert(offsetof(LineasRecord, MAXDESCTO) == 20);
static_assert(offsetof(LineasRecord, DESCUENTO) == 23);
static_assert(offsetof(LineasRecord, MARGEN) == 27);
static_assert(offsetof(LineasRecord, DESCRIPCION) == 31);
static_assert(offsetof(LineasRecord, IGV) == 61);
static_assert(sizeof(LineasRecord) == 64);

extern LineasRecord LIN;
extern const store::FileDecl lineasFile;
template <> struct RecordFile<LineasRecord> { static constexpr const store::FileDecl& file = lineasFile; };

} // namespace orv::data
