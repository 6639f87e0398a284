/*
 * Defines the shared buffer VCP and declares its file, with a 45-byte record and one key by month.
 */
#include "data/vtacpra.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

VtacpraRecord VCP{};

namespace {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(VtacpraRecord, MES),       ORV_FIELD(VtacpraRecord, GUIA),
    ORV_FIELD(VtacpraRecord, VENTABS),   ORV_FIELD(VtacpraRecord, ACUVTABS),
    ORV_FIELD(VtacpraRecord, ACUDCTO),   ORV_FIELD(VtacpraRecord, ACUCOMPRA),
    ORV_FIELD(VtacpraRecord, DESCUENTO), ORV_FIELD(VtacpraRecord, COMPRA),
};

constexpr store::KeyComponent partsMESKEY[] = {ascending(fields, "MES")};

// Duplicates are accepted, so a MES value alone need not identify one record; code that reads by
// this key must expect several with the same month.
constexpr store::KeyDecl keys[] = {
    key("MESKEY", partsMESKEY, duplicates, vtacpraFile),
};

} // namespace

constinit const store::FileDecl vtacpraFile{"vtacpra", "VCP", 45, fields, keys, &VCP, sizeof(VCP)};

const store::KeyDecl& VtacpraRecord::MESKEY = keys[0];

} // namespace orv::data
