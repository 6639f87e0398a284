/*
 * Defines the shared buffer VEN1 and declares its file with three optional keys that accept
 * duplicates, over salesperson, date, and date with salesperson.
 */
#include "data/venefec.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

VenefecRecord VEN1{};

namespace {

ORV_FIELD_TABLE(VenefecRecord, ORV_VENEFEC_FIELDS);

constexpr store::KeyComponent partsVENKEY[] = {ascending(fields, "VENDEDOR")};
constexpr store::KeyComponent partsFECVEN[] = {ascending(fields, "FECHA"), ascending(fields, "VENDEDOR")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA")};

constexpr store::KeyDecl keys[] = {
    key("VENKEY", partsVENKEY, duplicates | optional, venefecFile),
    key("FECVEN", partsFECVEN, duplicates | optional, venefecFile),
    key("FECKEY", partsFECKEY, duplicates | optional, venefecFile),
};

} // namespace

constinit const store::FileDecl venefecFile{"venefec", "VEN1", 63, fields, keys, &VEN1, sizeof(VEN1)};

// These references pick keys by position, so reordering the keys array without changing the
// indexes makes a name denote another key.
const store::KeyDecl& VenefecRecord::VENKEY = keys[0];
const store::KeyDecl& VenefecRecord::FECVEN = keys[1];
const store::KeyDecl& VenefecRecord::FECKEY = keys[2];

} // namespace orv::data
