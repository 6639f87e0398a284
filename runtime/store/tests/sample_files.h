#pragma once
// Small record files of the store's tests, covering every field type, arrays, a memo and every
// key attribute, and a sale-like pair (lines and a counter) for transactions over several files.

#include "store/layout.h"
#include "store/store.h"
#include "values/fixed_text.h"
#include "values/packed.h"

#include <QString>

#include <cstdint>

namespace orv::store::testing {

#pragma pack(push, 1)
struct Sample {
    Str<12> CODIGO;
    Str<20> NOMBRE;
    CStr<10> NOTA;
    std::uint8_t FLAG;
    std::int16_t CANTIDAD;
    std::int32_t FECHA;
    Packed<11, 2> PRECIO;
    Packed<7, 4> TASA;
    Packed<11, 0> ENTERO;
    std::int32_t DIAS[32];
    Packed<11, 0> MONTOS[32];
};
struct SampleBuffer {
    Sample record;
    Str<64> OBSERVA; // memo
};

struct Line {
    std::int32_t SERIE;
    std::int16_t LINEA;
    Str<12> CODIGO;
};

struct Counter {
    std::uint8_t ID;
    std::int32_t TOTAL;
    std::int32_t LINEAS;
};
#pragma pack(pop)

extern SampleBuffer sample;
extern Line line;
extern Counter counter;

// `muestra`: keys CODKEY (CODIGO, unique), NOMKEY (NOMBRE, duplicates), PRECIOKEY (FLAG, PRECIO
// descending), FECKEY (FECHA, optional), MIXKEY (CANTIDAD, TASA, ENTERO descending, NOTA),
// EXACTKEY (NOMBRE, case-sensitive).
extern const FileDecl sampleFile;
// `muestra` as an older program declared it: PRECIO with three places (another layout).
extern const FileDecl sampleOtherLayout;
// `muestra` without EXACTKEY (other keys).
extern const FileDecl sampleOtherKeys;
// `detalle`: key SERKEY (SERIE, LINEA, unique). `cuenta`: no keys.
extern const FileDecl lineFile;
extern const FileDecl counterFile;

const KeyDecl& sampleKey(const char* name);
const KeyDecl& lineKey();

// Names every test file after the database in `directory`.
void nameFiles(const QString& directory);

} // namespace orv::store::testing
