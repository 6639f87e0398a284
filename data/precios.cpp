/*
 * Describes `precios` to the store as field table, keys and file declaration over the buffer PRE.
 */
#include "data/precios.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

PreciosRecord PRE{};

namespace {

ORV_FIELD_TABLE(PreciosRecord, ORV_PRECIOS_FIELDS);

// One product can have several prices, since only the pair of CODIGO and ID has to be unique.
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "ID")};
constexpr store::KeyComponent partsPROKEY[] = {ascending(fields, "PROVEEDOR"), ascending(fields, "CODIGO")};

constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, preciosFile),
    key("PROKEY", partsPROKEY, duplicates, preciosFile),
};

} // namespace

constinit const store::FileDecl preciosFile{"precios", "PRE", 69, fields, keys, &PRE, sizeof(PRE)};

const store::KeyDecl& PreciosRecord::CODKEY = keys[0];
const store::KeyDecl& PreciosRecord::PROKEY = keys[1];

} // namespace orv::data
