/*
 * Describes the supplier-invoice-line buffer FFD to the store. Eight keys draw their components by
 * name from one hand-written field table, and facitemsFile combines fields, keys and buffer into
 * one descriptor. Callers select a key through the static references in FacitemsRecord, so the
 * order of the key table and the indexes at the end form one unit.
 */
#include "data/facitems.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

FacitemsRecord FFD{};

namespace {

// Has to name the struct's members one by one, as there is no field list to generate it from. A
// name used in a key below must appear here.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(FacitemsRecord, NUMERO),      ORV_FIELD(FacitemsRecord, CODIGO),
    ORV_FIELD(FacitemsRecord, FECHA),       ORV_FIELD(FacitemsRecord, CANTIDAD),
    ORV_FIELD(FacitemsRecord, DESCRIPCION), ORV_FIELD(FacitemsRecord, PVP),
    ORV_FIELD(FacitemsRecord, PVPID),       ORV_FIELD(FacitemsRecord, CTO),
    ORV_FIELD(FacitemsRecord, TOTPVP),      ORV_FIELD(FacitemsRecord, TOTCTO),
    ORV_FIELD(FacitemsRecord, MARGEN),      ORV_FIELD(FacitemsRecord, PROCESADO),
    ORV_FIELD(FacitemsRecord, VENCE),       ORV_FIELD(FacitemsRecord, IGV),
    ORV_FIELD(FacitemsRecord, IGV2),        ORV_FIELD(FacitemsRecord, IGV3),
    ORV_FIELD(FacitemsRecord, PROVEEDOR),   ORV_FIELD(FacitemsRecord, PRONOMBRE),
    ORV_FIELD(FacitemsRecord, PROCODIGO),   ORV_FIELD(FacitemsRecord, GRAVADO),
    ORV_FIELD(FacitemsRecord, EXENTO),      ORV_FIELD(FacitemsRecord, IMPONIBLE),
    ORV_FIELD(FacitemsRecord, IMPUESTO),
};

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
// Extends NUMKEY: within one invoice the lines are ordered by product and then by price
// identifier. NUMERO is a Str<12> here, unlike the 32-bit NUMERO of FacfisRecord.
constexpr store::KeyComponent partsNUMCODKEY[] = {ascending(fields, "NUMERO"), ascending(fields, "CODIGO"),
                                                  ascending(fields, "PVPID")};
constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};
// PVPID is one byte in this record but two in DetvenRecord, so this key spans 12 + 1 = 13 bytes
// and the PREKEY there 14; key bytes cannot be carried over from one to the other.
constexpr store::KeyComponent partsPREKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "PVPID")};
constexpr store::KeyComponent partsFECKEYDES[] = {ascending(fields, "FECHA"),
                                                  ascending(fields, "DESCRIPCION")};
constexpr store::KeyComponent partsFECKEYCOD[] = {ascending(fields, "FECHA"), ascending(fields, "CODIGO")};
// Mirrors FECKEYCOD: this order gives one product's history by date, the other gives one date's
// products.
constexpr store::KeyComponent partsCODFECKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "FECHA")};
constexpr store::KeyComponent partsDESFECKEY[] = {ascending(fields, "DESCRIPCION"),
                                                  ascending(fields, "FECHA")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, duplicates, facitemsFile),
    key("NUMCODKEY", partsNUMCODKEY, duplicates, facitemsFile),
    key("CODKEY", partsCODKEY, duplicates, facitemsFile),
    key("PREKEY", partsPREKEY, duplicates, facitemsFile),
    key("FECKEYDES", partsFECKEYDES, duplicates, facitemsFile),
    key("FECKEYCOD", partsFECKEYCOD, duplicates, facitemsFile),
    key("CODFECKEY", partsCODFECKEY, duplicates, facitemsFile),
    key("DESFECKEY", partsDESFECKEY, duplicates, facitemsFile),
};

} // namespace

// The literal 189 and sizeof(FFD) must stay equal; the header's static_assert on the struct size
// stops the build if the struct alone changes.
constinit const store::FileDecl facitemsFile{"facitems", "FFD", 189, fields, keys, &FFD, sizeof(FFD)};

const store::KeyDecl& FacitemsRecord::NUMKEY = keys[0];
const store::KeyDecl& FacitemsRecord::NUMCODKEY = keys[1];
const store::KeyDecl& FacitemsRecord::CODKEY = keys[2];
const store::KeyDecl& FacitemsRecord::PREKEY = keys[3];
const store::KeyDecl& FacitemsRecord::FECKEYDES = keys[4];
const store::KeyDecl& FacitemsRecord::FECKEYCOD = keys[5];
const store::KeyDecl& FacitemsRecord::CODFECKEY = keys[6];
const store::KeyDecl& FacitemsRecord::DESFECKEY = keys[7];

} // namespace orv::data
