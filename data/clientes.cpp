/*
 * Turns the header's field list into the store's description of `clientes`: first the field table,
 * then the key parts and the key list, and last the file declaration, with CLI as the shared
 * buffer.
 */
#include "data/clientes.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

ClientesRecord CLI{};

namespace {

ORV_FIELD_TABLE(ClientesRecord, ORV_CLIENTES_FIELDS);

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsNOMKEY[] = {ascending(fields, "NOMBRE")};
// NOMBRE comes second, so customers with the same PERTENECE are ordered by name; TIPOKEY does
// likewise within a TIPO.
constexpr store::KeyComponent partsPERTEKEY[] = {ascending(fields, "PERTENECE"), ascending(fields, "NOMBRE")};
constexpr store::KeyComponent partsTIPOKEY[] = {ascending(fields, "TIPO"), ascending(fields, "NOMBRE")};

constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, clientesFile),
    key("NOMKEY", partsNOMKEY, duplicates, clientesFile),
    key("PERTEKEY", partsPERTEKEY, duplicates, clientesFile),
    key("TIPOKEY", partsTIPOKEY, duplicates, clientesFile),
};

} // namespace

constinit const store::FileDecl clientesFile{"clientes", "CLI", 292, fields, keys, &CLI, sizeof(CLI)};

// The indexes follow the order of `keys`.
const store::KeyDecl& ClientesRecord::CODKEY = keys[0];
const store::KeyDecl& ClientesRecord::NOMKEY = keys[1];
const store::KeyDecl& ClientesRecord::PERTEKEY = keys[2];
const store::KeyDecl& ClientesRecord::TIPOKEY = keys[3];

} // namespace orv::data
