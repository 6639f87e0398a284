/*
 * Defines the shared buffer VTJ and ties it, through vtarjetaFile, to a 102-byte record, its field
 * table and one unique key on FECHA, then OPERACION within the date.
 */
#include "data/vtarjeta.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

VtarjetaRecord VTJ{};

namespace {

ORV_FIELD_TABLE(VtarjetaRecord, ORV_VTARJETA_FIELDS);

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "OPERACION")};

constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, unique, vtarjetaFile),
};

} // namespace

constinit const store::FileDecl vtarjetaFile{"vtarjeta", "VTJ", 102, fields, keys, &VTJ, sizeof(VTJ)};

const store::KeyDecl& VtarjetaRecord::FECKEY = keys[0];

} // namespace orv::data
