/*
 * Defines the buffer STA and the descriptor stainvFile that joins it to its field table and its
 * eight keys. Key parts are looked up by field name in the field table, the keys collect those
 * parts, and the descriptor takes both tables. The static references of StainvRecord give callers
 * the keys by name.
 */
#include "data/stainv.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

StainvRecord STA{};

namespace {

// Listed in record order, because each field must start where the one before ends: CODIGO has 12
// bytes at offset 0, so MESANO follows at 12.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(StainvRecord, CODIGO),        ORV_FIELD(StainvRecord, MESANO),
    ORV_FIELD(StainvRecord, UNIVENDIA),     ORV_FIELD(StainvRecord, BSVENDIA),
    ORV_FIELD(StainvRecord, CTODIA),        ORV_FIELD(StainvRecord, UNIVENMES),
    ORV_FIELD(StainvRecord, BSVENMES),      ORV_FIELD(StainvRecord, CTOMES),
    ORV_FIELD(StainvRecord, DESCRIPCION),   ORV_FIELD(StainvRecord, COMPRAUNIDIA),
    ORV_FIELD(StainvRecord, COMPRABSDIA),   ORV_FIELD(StainvRecord, COMPRAUNIMES),
    ORV_FIELD(StainvRecord, COMPRABSMES),   ORV_FIELD(StainvRecord, FECHA),
    ORV_FIELD(StainvRecord, RENTABILIDAD),  ORV_FIELD(StainvRecord, MES),
    ORV_FIELD(StainvRecord, EXISTENCIAINI), ORV_FIELD(StainvRecord, EXISTENCIAFIN),
};

// MESANO alone must be unique in the whole file, so two products of one month need different
// MESANO texts.
constexpr store::KeyComponent partsMESANOKEY[] = {ascending(fields, "MESANO")};
// MES leads, so the records of a month lie together, and within it the highest value comes first:
// 120.50, then 5.00, then -3.00.
constexpr store::KeyComponent partsRENTAKEY[] = {ascending(fields, "MES"),
                                                 descending(fields, "RENTABILIDAD")};
constexpr store::KeyComponent partsCOMPRABSKEY[] = {ascending(fields, "MES"),
                                                    descending(fields, "COMPRABSMES")};
constexpr store::KeyComponent partsCOMPRAUNIKEY[] = {ascending(fields, "MES"),
                                                     descending(fields, "COMPRAUNIMES")};
constexpr store::KeyComponent partsBSVENMESKEY[] = {ascending(fields, "MES"), descending(fields, "BSVENMES")};
constexpr store::KeyComponent partsUNIVENMESKEY[] = {ascending(fields, "MES"),
                                                     descending(fields, "UNIVENMES")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "MES"), ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsDESKEY[] = {ascending(fields, "MES"), ascending(fields, "DESCRIPCION")};

constexpr store::KeyDecl keys[] = {
    key("MESANOKEY", partsMESANOKEY, unique, stainvFile),
    key("RENTAKEY", partsRENTAKEY, duplicates, stainvFile),
    key("COMPRABSKEY", partsCOMPRABSKEY, duplicates, stainvFile),
    key("COMPRAUNIKEY", partsCOMPRAUNIKEY, duplicates, stainvFile),
    key("BSVENMESKEY", partsBSVENMESKEY, duplicates, stainvFile),
    key("UNIVENMESKEY", partsUNIVENMESKEY, duplicates, stainvFile),
    key("CODKEY", partsCODKEY, unique, stainvFile),
    key("DESKEY", partsDESKEY, duplicates, stainvFile),
};

} // namespace

// The record size and the buffer size are both 1199, since there is no memo to lengthen the
// buffer.
constinit const store::FileDecl stainvFile{"stainv", "STA", 1199, fields, keys, &STA, sizeof(STA)};

// Bound by position, so these lines and the order of keys must change together.
const store::KeyDecl& StainvRecord::MESANOKEY = keys[0];
const store::KeyDecl& StainvRecord::RENTAKEY = keys[1];
const store::KeyDecl& StainvRecord::COMPRABSKEY = keys[2];
const store::KeyDecl& StainvRecord::COMPRAUNIKEY = keys[3];
const store::KeyDecl& StainvRecord::BSVENMESKEY = keys[4];
const store::KeyDecl& StainvRecord::UNIVENMESKEY = keys[5];
const store::KeyDecl& StainvRecord::CODKEY = keys[6];
const store::KeyDecl& StainvRecord::DESKEY = keys[7];

} // namespace orv::data
