/*
 * Defines the buffer FDT and describes its fields and two keys, by number and by date, through the
 * descriptor facfisdeFile.
 */
#include "data/facfisde.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

FacfisdeRecord FDT{};

namespace {

ORV_FIELD_TABLE(FacfisdeRecord, ORV_FACFISDE_FIELDS);

// CODIGO orders the records within one NUMERO; since duplicates are allowed, the same product may
// occur twice under one number.
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO"), ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "CODIGO")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, duplicates, facfisdeFile),
    key("FECKEY", partsFECKEY, duplicates, facfisdeFile),
};

} // namespace

constinit const store::FileDecl facfisdeFile{"facfisde", "FDT", 115, fields, keys, &FDT, sizeof(FDT)};

const store::KeyDecl& FacfisdeRecord::NUMKEY = keys[0];
const store::KeyDecl& FacfisdeRecord::FECKEY = keys[1];

} // namespace orv::data
