/*
 * Describes the file `ajustes` to the store: the fields of its record, the keys over them and the
 * shared buffer AJU. The tables build on one another in order, since the key parts name their
 * fields in `fields` and the key list takes those parts. The key references of the record class
 * are then bound to entries of that list.
 */
#include "data/ajustes.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

AjustesRecord AJU{};

namespace {

// The header's asserts check the struct but not this list, so a new member has to be added here by
// hand too.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(AjustesRecord, CODIGO),      ORV_FIELD(AjustesRecord, DESCRIPCION),
    ORV_FIELD(AjustesRecord, FECHA),       ORV_FIELD(AjustesRecord, PVPID),
    ORV_FIELD(AjustesRecord, HORA),        ORV_FIELD(AjustesRecord, BSPVPANT),
    ORV_FIELD(AjustesRecord, BSCTOANT),    ORV_FIELD(AjustesRecord, EXIANT),
    ORV_FIELD(AjustesRecord, CANTIDAD),    ORV_FIELD(AjustesRecord, PVP),
    ORV_FIELD(AjustesRecord, CTO),         ORV_FIELD(AjustesRecord, BSPVPAJU),
    ORV_FIELD(AjustesRecord, BSCTOAJU),    ORV_FIELD(AjustesRecord, EXISTENCIA),
    ORV_FIELD(AjustesRecord, VARPVP),      ORV_FIELD(AjustesRecord, VARCTO),
    ORV_FIELD(AjustesRecord, OPERACION),   ORV_FIELD(AjustesRecord, NUMERO),
    ORV_FIELD(AjustesRecord, RESPONSABLE), ORV_FIELD(AjustesRecord, MOTIVO),
};

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "FECHA"),
                                               ascending(fields, "HORA")};
// Declared with duplicates below, so several adjustment records can share one number.
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};
constexpr store::KeyComponent partsQUIENKEY[] = {ascending(fields, "RESPONSABLE"),
                                                 ascending(fields, "FECHA")};
constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "HORA")};
constexpr store::KeyComponent partsIDKEY[] = {ascending(fields, "CODIGO"), ascending(fields, "PVPID")};

constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, duplicates, ajustesFile),
    key("NUMKEY", partsNUMKEY, duplicates, ajustesFile),
    key("QUIENKEY", partsQUIENKEY, duplicates, ajustesFile),
    key("FECKEY", partsFECKEY, duplicates, ajustesFile),
    key("IDKEY", partsIDKEY, duplicates, ajustesFile),
};

} // namespace

// 171 is the packed length: MOTIVO starts at 141 and takes 30 bytes.
constinit const store::FileDecl ajustesFile{"ajustes", "AJU", 171, fields, keys, &AJU, sizeof(AJU)};

const store::KeyDecl& AjustesRecord::CODKEY = keys[0];
const store::KeyDecl& AjustesRecord::NUMKEY = keys[1];
const store::KeyDecl& AjustesRecord::QUIENKEY = keys[2];
const store::KeyDecl& AjustesRecord::FECKEY = keys[3];
const store::KeyDecl& AjustesRecord::IDKEY = keys[4];

} // namespace orv::data
