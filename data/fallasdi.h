#pragma once
// Record buffer of the file `fallasdi` (prefix FAL): its record byte by byte and its keys.

#include "data/record.h"

namespace orv::data {

#pragma pack(push, 1)
struct FallasdiRecord {
    Str<12> CODIGO;          // product code
    Str<40> DESCRIPCION;     // product description
    std::int16_t EXISTENCIA; // stock when the shortage was noted
    std::int16_t OPTIMO;     // optimum stock of the product
    std::int32_t FECHA;      // date noted

    static const store::KeyDecl& CODKEY; // CODIGO; unique
    static const store::KeyDecl& DESKEY; // DESCRIPCION; duplicates
};
#pragma pack(pop)

static_assert(offsetof(FallasdiRecord, CODIGO) == 0);
static_assert(offsetof(FallasdiRecord, DESCRIPCION) == 12);
static_assert(offsetof(FallasdiRecord, EXISTENCIA) == 52);
static_assert(offsetof(FallasdiRecord, OPTIMO) == 54);
static_assert(offsetof(FallasdiRecord, FECHA) == 56);
static_assert(sizeof(FallasdiRecord) == 60);

extern FallasdiRecord FAL;
extern const store::FileDecl fallasdiFile;
template <> struct RecordFile<FallasdiRecord> {
    static constexpr const store::FileDecl& file = fallasdiFile;
};

} // namespace orv::data
