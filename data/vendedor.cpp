/*
 * Defines the shared buffer VEN and its file declaration, with separate unique keys on NUMERO and
 * CLAVE.
 */
#include "data/vendedor.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

VendedorRecord VEN{};

namespace {

ORV_FIELD_TABLE(VendedorRecord, ORV_VENDEDOR_FIELDS);

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsCLAKEY[] = {ascending(fields, "CLAVE")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique, vendedorFile),
    key("CLAKEY", partsCLAKEY, unique, vendedorFile),
};

} // namespace

// The record length 84 leaves out the memo, while sizeof(VEN) includes it: 84 + 254 = 338 bytes.
constinit const store::FileDecl vendedorFile{"vendedor", "VEN", 84, fields, keys, &VEN, sizeof(VEN)};

const store::KeyDecl& VendedorRecord::NUMKEY = keys[0];
const store::KeyDecl& VendedorRecord::CLAKEY = keys[1];

} // namespace orv::data
