/*
 * Defines the shared buffer VCH and ties it, through vchequeFile, to a 121-byte record, its field
 * table and one unique key on FECHA, then OPERACION within the date.
 */
#include "data/vcheque.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

VchequeRecord VCH{};

namespace {

ORV_FIELD_TABLE(VchequeRecord, ORV_VCHEQUE_FIELDS);

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "OPERACION")};

constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, unique, vchequeFile),
};

} // namespace

constinit const store::FileDecl vchequeFile{"vcheque", "VCH", 121, fields, keys, &VCH, sizeof(VCH)};

const store::KeyDecl& VchequeRecord::FECKEY = keys[0];

} // namespace orv::data
