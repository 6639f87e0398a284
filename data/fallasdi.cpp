/*
 * Declares the file `fallasdi` to the store, with a unique key on CODIGO and a repeatable one on
 * DESCRIPCION, and defines the buffer FAL that the declaration points at.
 */
#include "data/fallasdi.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

FallasdiRecord FAL{};

namespace {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(FallasdiRecord, CODIGO),     ORV_FIELD(FallasdiRecord, DESCRIPCION),
    ORV_FIELD(FallasdiRecord, EXISTENCIA), ORV_FIELD(FallasdiRecord, OPTIMO),
    ORV_FIELD(FallasdiRecord, FECHA),
};

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsDESKEY[] = {ascending(fields, "DESCRIPCION")};

constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, fallasdiFile),
    key("DESKEY", partsDESKEY, duplicates, fallasdiFile),
};

} // namespace

// The length is the packed sum 12 + 40 + 2 + 2 + 4 = 60, written by hand, so it must change along
// with the record.
constinit const store::FileDecl fallasdiFile{"fallasdi", "FAL", 60, fields, keys, &FAL, sizeof(FAL)};

const store::KeyDecl& FallasdiRecord::CODKEY = keys[0];
const store::KeyDecl& FallasdiRecord::DESKEY = keys[1];

} // namespace orv::data
