/*
 * Describes `ajuslib` to the store at compile time: the header's field list gives the field table,
 * the key parts name fields in it, and the file declaration ties both to the shared buffer AJL.
 */
#include "data/ajuslib.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

AjuslibRecord AJL{};

namespace {

ORV_FIELD_TABLE(AjuslibRecord, ORV_AJUSLIB_FIELDS);

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsQUIENKEY[] = {ascending(fields, "QUIEN"), ascending(fields, "FECHA")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique | optional, ajuslibFile),
    key("FECKEY", partsFECKEY, duplicates | optional, ajuslibFile),
    key("QUIENKEY", partsQUIENKEY, duplicates | optional, ajuslibFile),
};

} // namespace

constinit const store::FileDecl ajuslibFile{"ajuslib", "AJL", 77, fields, keys, &AJL, sizeof(AJL)};

// Bound by position, so the order of `keys` must stay in step with these indexes.
const store::KeyDecl& AjuslibRecord::NUMKEY = keys[0];
const store::KeyDecl& AjuslibRecord::FECKEY = keys[1];
const store::KeyDecl& AjuslibRecord::QUIENKEY = keys[2];

} // namespace orv::data
