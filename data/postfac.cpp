/*
 * Describes the `postfac` record for the store, going from field table to keys to file
 * declaration. Its buffer and prefix are PCB, while POS belongs to `postcob`. The key references
 * at the end bind to fixed positions in the key table, so both must keep the same order.
 */
#include "data/postfac.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

PostfacRecord PCB{};

namespace {

ORV_FIELD_TABLE(PostfacRecord, ORV_POSTFAC_FIELDS);

// DOCUMENTO leads here while CODKEY starts with CODIGO, so document number and code each have a
// key that sorts by them first.
constexpr store::KeyComponent partsDOCKEY[] = {ascending(fields, "DOCUMENTO"), ascending(fields, "FECHA"),
                                               ascending(fields, "CODIGO"), ascending(fields, "HORA")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "DOCUMENTO")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsCHEQKEY[] = {ascending(fields, "CHEQUE")};
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "MESANO"), ascending(fields, "CODIGO"),
                                                  ascending(fields, "FECHA")};

constexpr store::KeyDecl keys[] = {
    key("DOCKEY", partsDOCKEY, duplicates, postfacFile),
    key("CODKEY", partsCODKEY, duplicates | optional, postfacFile),
    key("FECKEY", partsFECKEY, duplicates | optional, postfacFile),
    key("NUMKEY", partsNUMKEY, unique, postfacFile),
    key("CHEQKEY", partsCHEQKEY, duplicates, postfacFile),
    key("MESANOKEY", partsMESANOKEY, duplicates, postfacFile),
};

} // namespace

// constinit makes the compiler reject a run-time initialisation, so initialisers that run before
// main already find the declaration complete.
constinit const store::FileDecl postfacFile{"postfac", "PCB", 144, fields, keys, &PCB, sizeof(PCB)};

const store::KeyDecl& PostfacRecord::DOCKEY = keys[0];
const store::KeyDecl& PostfacRecord::CODKEY = keys[1];
const store::KeyDecl& PostfacRecord::FECKEY = keys[2];
const store::KeyDecl& PostfacRecord::NUMKEY = keys[3];
const store::KeyDecl& PostfacRecord::CHEQKEY = keys[4];
const store::KeyDecl& PostfacRecord::MESANOKEY = keys[5];

} // namespace orv::data
