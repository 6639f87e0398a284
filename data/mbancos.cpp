/*
 * Builds the constant tables that describe `mbancos`: fields, then key components picked from them
 * by name, then keys, then the file that ties them to the buffer MBA. Keys and file refer to each
 * other, which works because the header declares the file first.
 */
#include "data/mbancos.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

MbancosRecord MBA{};

namespace {

ORV_FIELD_TABLE(MbancosRecord, ORV_MBANCOS_FIELDS);

constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO")};
constexpr store::KeyComponent partsMOVIKEY[] = {ascending(fields, "CUENTA"),
                                                ascending(fields, "CONSECUTIVO")};
constexpr store::KeyComponent partsOPERKEY[] = {ascending(fields, "OPERACION"),
                                                ascending(fields, "CONSECUTIVO")};
// CUENTA and MESANO lead, so the records of one account and month stand together, ordered by
// operation and then by date.
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "CUENTA"), ascending(fields, "MESANO"),
                                                  ascending(fields, "OPERACION"), ascending(fields, "FECHA")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "CUENTA"), ascending(fields, "FECHA"),
                                               ascending(fields, "CONSECUTIVO")};

constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, unique, mbancosFile),
    key("MOVIKEY", partsMOVIKEY, duplicates, mbancosFile),
    key("OPERKEY", partsOPERKEY, duplicates, mbancosFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, mbancosFile),
    key("FECKEY", partsFECKEY, duplicates, mbancosFile),
};

} // namespace

constinit const store::FileDecl mbancosFile{"mbancos", "MBA", 143, fields, keys, &MBA, sizeof(MBA)};

// The indexes follow the order of `keys`, so a key inserted there shifts the ones after it.
const store::KeyDecl& MbancosRecord::CONKEY = keys[0];
const store::KeyDecl& MbancosRecord::MOVIKEY = keys[1];
const store::KeyDecl& MbancosRecord::OPERKEY = keys[2];
const store::KeyDecl& MbancosRecord::MESANOKEY = keys[3];
const store::KeyDecl& MbancosRecord::FECKEY = keys[4];

} // namespace orv::data
