/*
 * Defines the zeroed buffer REC and ties it, with a field table and four keys fixed at compile
 * time, into the descriptor reclamosFile. Each key names the file and the file lists the keys, a
 * circle that works because the header declares reclamosFile first.
 */
#include "data/reclamos.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

ReclamosRecord REC{};

namespace {

ORV_FIELD_TABLE(ReclamosRecord, ORV_RECLAMOS_FIELDS);

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsFACKEY[] = {ascending(fields, "FACTURA"), ascending(fields, "FECHA")};
constexpr store::KeyComponent partsPROKEY[] = {ascending(fields, "PROVEEDOR"), ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsSTATUSKEY[] = {ascending(fields, "PROCESADA")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique, reclamosFile),
    key("FACKEY", partsFACKEY, duplicates, reclamosFile),
    key("PROKEY", partsPROKEY, duplicates, reclamosFile),
    key("STATUSKEY", partsSTATUSKEY, duplicates, reclamosFile),
};

} // namespace

constinit const store::FileDecl reclamosFile{"reclamos", "REC", 132, fields, keys, &REC, sizeof(REC)};

// The index follows the position in keys: FACKEY is the second entry, hence keys[1]. A key
// inserted in the middle shifts the later ones.
const store::KeyDecl& ReclamosRecord::NUMKEY = keys[0];
const store::KeyDecl& ReclamosRecord::FACKEY = keys[1];
const store::KeyDecl& ReclamosRecord::PROKEY = keys[2];
const store::KeyDecl& ReclamosRecord::STATUSKEY = keys[3];

} // namespace orv::data
