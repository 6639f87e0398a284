/*
 * Declares the file `bancos` over the shared buffer BAN, with account and code as two separate
 * unique keys.
 */
#include "data/bancos.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

BancosRecord BAN{};

namespace {

ORV_FIELD_TABLE(BancosRecord, ORV_BANCOS_FIELDS);

constexpr store::KeyComponent partsCUEKEY[] = {ascending(fields, "CUENTA")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};

constexpr store::KeyDecl keys[] = {
    key("CUEKEY", partsCUEKEY, unique, bancosFile),
    key("CODKEY", partsCODKEY, unique, bancosFile),
};

} // namespace

constinit const store::FileDecl bancosFile{"bancos", "BAN", 66, fields, keys, &BAN, sizeof(BAN)};

// The index is the position in `keys`; reordering that list alone would silently swap the two
// names.
const store::KeyDecl& BancosRecord::CUEKEY = keys[0];
const store::KeyDecl& BancosRecord::CODKEY = keys[1];

} // namespace orv::data
