/*
 * Declares the file `librocli` to the store with its buffer LIB and seven keys, which sort the
 * same records by code, name, MAESTRO, either of two dates, or reference. No key is unique, so a
 * key value alone does not settle which record is meant.
 */
#include "data/librocli.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

LibrocliRecord LIB{};

namespace {

// Provides the `fields` table used by the components below, though the name does not appear in
// this line.
ORV_FIELD_TABLE(LibrocliRecord, ORV_LIBROCLI_FIELDS);

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "FECHA"),
                                               ascending(fields, "FECHAMOV")};
constexpr store::KeyComponent partsNOMKEY[] = {ascending(fields, "NOMBRE"), ascending(fields, "FECHA"),
                                               ascending(fields, "FECHAMOV")};
// Here FECHAMOV comes before FECHA, the reverse of CODKEY and NOMKEY.
constexpr store::KeyComponent partsMAEKEY[] = {ascending(fields, "MAESTRO"), ascending(fields, "NOMBRE"),
                                               ascending(fields, "FECHAMOV"), ascending(fields, "FECHA")};
constexpr store::KeyComponent partsFECDOCKEY[] = {ascending(fields, "FECHA"), ascending(fields, "MAESTRO"),
                                                  ascending(fields, "NOMBRE")};
// Same components as FECDOCKEY except for the leading date: FECHAMOV here, FECHA there.
constexpr store::KeyComponent partsFECMOVKEY[] = {ascending(fields, "FECHAMOV"), ascending(fields, "MAESTRO"),
                                                  ascending(fields, "NOMBRE")};
// Also starts with FECHAMOV, but orders the records of one date by OPERACION instead of MAESTRO.
constexpr store::KeyComponent partsOPEFECKEY[] = {
    ascending(fields, "FECHAMOV"), ascending(fields, "OPERACION"), ascending(fields, "NOMBRE")};
constexpr store::KeyComponent partsREFKEY[] = {ascending(fields, "REFERENCIA")};

// Each key combines both flags, duplicates and optional, unlike the keys of `facturas` or
// `inventar`, which carry one.
constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, duplicates | optional, librocliFile),
    key("NOMKEY", partsNOMKEY, duplicates | optional, librocliFile),
    key("MAEKEY", partsMAEKEY, duplicates | optional, librocliFile),
    key("FECDOCKEY", partsFECDOCKEY, duplicates | optional, librocliFile),
    key("FECMOVKEY", partsFECMOVKEY, duplicates | optional, librocliFile),
    key("OPEFECKEY", partsOPEFECKEY, duplicates | optional, librocliFile),
    key("REFKEY", partsREFKEY, duplicates | optional, librocliFile),
};

} // namespace

constinit const store::FileDecl librocliFile{"librocli", "LIB", 203, fields, keys, &LIB, sizeof(LIB)};

const store::KeyDecl& LibrocliRecord::CODKEY = keys[0];
const store::KeyDecl& LibrocliRecord::NOMKEY = keys[1];
const store::KeyDecl& LibrocliRecord::MAEKEY = keys[2];
const store::KeyDecl& LibrocliRecord::FECDOCKEY = keys[3];
const store::KeyDecl& LibrocliRecord::FECMOVKEY = keys[4];
const store::KeyDecl& LibrocliRecord::OPEFECKEY = keys[5];
const store::KeyDecl& LibrocliRecord::REFKEY = keys[6];

} // namespace orv::data
