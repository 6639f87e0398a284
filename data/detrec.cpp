/*
 * Defines the buffer DTR and describes its fields and two single-field keys through the descriptor
 * detrecFile.
 */
#include "data/detrec.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

DetrecRecord DTR{};

namespace {

ORV_FIELD_TABLE(DetrecRecord, ORV_DETREC_FIELDS);

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, duplicates, detrecFile),
    key("CODKEY", partsCODKEY, duplicates, detrecFile),
};

} // namespace

constinit const store::FileDecl detrecFile{"detrec", "DTR", 140, fields, keys, &DTR, sizeof(DTR)};

// The index is the key's position in the table above, so inserting or reordering keys there means
// renumbering these bindings.
const store::KeyDecl& DetrecRecord::NUMKEY = keys[0];
const store::KeyDecl& DetrecRecord::CODKEY = keys[1];

} // namespace orv::data
