/*
 * Describes the file `cierres` to the store, with its single key on the date and the shared buffer
 * CIE.
 */
#include "data/cierres.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

CierresRecord CIE{};

namespace {

ORV_FIELD_TABLE(CierresRecord, ORV_CIERRES_FIELDS);

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA")};

constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, unique, cierresFile),
};

} // namespace

// Two 4-byte integers make up the 8.
constinit const store::FileDecl cierresFile{"cierres", "CIE", 8, fields, keys, &CIE, sizeof(CIE)};

const store::KeyDecl& CierresRecord::FECKEY = keys[0];

} // namespace orv::data
