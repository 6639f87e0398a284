/*
 * Describes the `lineas` record to the store as constant tables, each built on the one before:
 * fields, key components, keys, and last the file, which points to the buffer LIN.
 */
#include "data/lineas.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

LineasRecord LIN{};

namespace {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(LineasRecord, LINEA),  ORV_FIELD(LineasRecord, MAXDESCTO),   ORV_FIELD(LineasRecord, DESCUENTO),
    ORV_FIELD(LineasRecord, MARGEN), ORV_FIELD(LineasRecord, DESCRIPCION), ORV_FIELD(LineasRecord, IGV),
};

constexpr store::KeyComponent partsLINKEY[] = {ascending(fields, "LINEA")};
constexpr store::KeyComponent partsDESKEY[] = {ascending(fields, "DESCRIPCION")};

constexpr store::KeyDecl keys[] = {
    key("LINKEY", partsLINKEY, unique, lineasFile),
    key("DESKEY", partsDESKEY, duplicates, lineasFile),
};

} // namespace

// The length 64 is the packed sum of the field widths, 20 + 3 + 4 + 4 + 30 + 3.
constinit const store::FileDecl lineasFile{"lineas", "LIN", 64, fields, keys, &LIN, sizeof(LIN)};

const store::KeyDecl& LineasRecord::LINKEY = keys[0];
const store::KeyDecl& LineasRecord::DESKEY = keys[1];

} // namespace orv::data
