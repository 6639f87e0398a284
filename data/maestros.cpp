/*
 * Builds the constant description of `maestros`, from the field table through the keys to the
 * file, and binds the key references of the record to it.
 */
#include "data/maestros.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

MaestrosRecord MAE{};

namespace {

ORV_FIELD_TABLE(MaestrosRecord, ORV_MAESTROS_FIELDS);

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsNOMKEY[] = {ascending(fields, "NOMBRE")};
constexpr store::KeyComponent partsTIPOKEY[] = {ascending(fields, "TIPO"), ascending(fields, "NOMBRE")};

constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, maestrosFile),
    key("NOMKEY", partsNOMKEY, duplicates, maestrosFile),
    key("TIPOKEY", partsTIPOKEY, duplicates, maestrosFile),
};

} // namespace

// 275 counts only the fixed fields, while sizeof(MAE) is 1299 because the buffer also holds the
// 1024 bytes of COMENTARIOS.
constinit const store::FileDecl maestrosFile{"maestros", "MAE", 275, fields, keys, &MAE, sizeof(MAE)};

const store::KeyDecl& MaestrosRecord::CODKEY = keys[0];
const store::KeyDecl& MaestrosRecord::NOMKEY = keys[1];
const store::KeyDecl& MaestrosRecord::TIPOKEY = keys[2];

} // namespace orv::data
