#pragma once
// Declarations of `lineas` as an older program stored it, to test what an open does with them.

#include "store/layout.h"
#include "values/fixed_text.h"

#include <cstdint>

namespace orv::storage::test {

#pragma pack(push, 1)
// A shorter code, the margin as a whole number, no discounts and no tax, and a field since given up.
struct OldLineasRecord {
    Str<10> LINEA;
    std::int32_t MARGEN;
    Str<30> DESCRIPCION;
    Str<8> RETIRADO;
};
#pragma pack(pop)

extern OldLineasRecord oldLIN;
// Label "lineas", the old layout, key LINKEY (LINEA, unique).
extern const store::FileDecl oldLineasFile;
// The old layout whose LINKEY tells letter case apart ("a1" and "A1" are two codes).
extern const store::FileDecl caseSensitiveOldLineasFile;
// The declared layout of `lineas` with only its first key.
extern const store::FileDecl fewerKeysLineasFile;

} // namespace orv::storage::test
