/*
 * Describes the `detcaja` record to the store layer, with its fields generated from the list in
 * the header that also supplies the struct members. Six keys pick their components from that table
 * by name, and the file declaration ties table, keys and the global buffer DCJ together.
 */
#include "data/detcaja.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

DetcajaRecord DCJ{};

namespace {

// Expands to the alias TabledRecord and the array `fields`, in list order, so it can stand just
// once in this namespace and must precede the key components.
ORV_FIELD_TABLE(DetcajaRecord, ORV_DETCAJA_FIELDS);

constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO"), ascending(fields, "LINEA")};
constexpr store::KeyComponent partsVENKEY[] = {ascending(fields, "VENDEDOR"),
                                               ascending(fields, "CONSECUTIVO")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "FECHA"),
                                               ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsDESKEY[] = {ascending(fields, "FECHA"), ascending(fields, "DESCRIPCION"),
                                               ascending(fields, "OPERACION")};
constexpr store::KeyComponent partsPREKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "PVPID")};
// Becomes positions 5, 3, 8 in `fields`.
constexpr store::KeyComponent partsACEPKEY[] = {ascending(fields, "OPERACION"), ascending(fields, "CODIGO"),
                                                ascending(fields, "ACEPTADO")};

// `duplicates` is 0, so `duplicates | optional` equals 2: CONKEY is not unique but is marked
// optional, unlike the other five.
constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, duplicates | optional, detcajaFile),
    key("VENKEY", partsVENKEY, duplicates, detcajaFile),
    key("CODKEY", partsCODKEY, duplicates, detcajaFile),
    key("DESKEY", partsDESKEY, duplicates, detcajaFile),
    key("PREKEY", partsPREKEY, duplicates, detcajaFile),
    key("ACEPKEY", partsACEPKEY, duplicates, detcajaFile),
};

} // namespace

constinit const store::FileDecl detcajaFile{"detcaja", "DCJ", 168, fields, keys, &DCJ, sizeof(DCJ)};

// These indices must follow the order of `keys`; a swap would still compile but give a name the
// wrong key.
const store::KeyDecl& DetcajaRecord::CONKEY = keys[0];
const store::KeyDecl& DetcajaRecord::VENKEY = keys[1];
const store::KeyDecl& DetcajaRecord::CODKEY = keys[2];
const store::KeyDecl& DetcajaRecord::DESKEY = keys[3];
const store::KeyDecl& DetcajaRecord::PREKEY = keys[4];
const store::KeyDecl& DetcajaRecord::ACEPKEY = keys[5];

} // namespace orv::data
