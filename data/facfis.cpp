/*
 * Defines the buffer FFC and publishes its layout and five keys through facfisFile, the field
 * table being generated from the list in the header.
 */
#include "data/facfis.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

FacfisRecord FFC{};

namespace {

ORV_FIELD_TABLE(FacfisRecord, ORV_FACFIS_FIELDS);

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsMESKEY[] = {ascending(fields, "MES")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsFECTIPOKEY[] = {ascending(fields, "FECHA"), ascending(fields, "TIPO")};
// PENDIENTE stands between customer and number, so a customer's records with the same pending
// letter are neighbours, in number order.
constexpr store::KeyComponent partsPENDKEY[] = {ascending(fields, "CLIENTE"), ascending(fields, "PENDIENTE"),
                                                ascending(fields, "NUMERO")};

// NUMKEY is the one key declared unique; a second record with the same NUMERO conflicts with it,
// while the other keys admit equal values.
constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, unique, facfisFile),
    key("MESKEY", partsMESKEY, duplicates, facfisFile),
    key("FECKEY", partsFECKEY, duplicates, facfisFile),
    key("FECTIPOKEY", partsFECTIPOKEY, duplicates, facfisFile),
    key("PENDKEY", partsPENDKEY, duplicates, facfisFile),
};

} // namespace

constinit const store::FileDecl facfisFile{"facfis", "FFC", 330, fields, keys, &FFC, sizeof(FFC)};

// Bound by position, so the table order and these indexes change together.
const store::KeyDecl& FacfisRecord::NUMKEY = keys[0];
const store::KeyDecl& FacfisRecord::MESKEY = keys[1];
const store::KeyDecl& FacfisRecord::FECKEY = keys[2];
const store::KeyDecl& FacfisRecord::FECTIPOKEY = keys[3];
const store::KeyDecl& FacfisRecord::PENDKEY = keys[4];

} // namespace orv::data
