/*
 * Declares the product file `inventar` to the store: a table of fixed fields plus one memo, seven
 * keys over it, and the declaration that joins them to the buffer INV. The memo makes the record
 * length and the buffer size differ, and the two must not be confused. Key components name their
 * fields by text, so renaming a member of InventarRecord means changing the strings here as well.
 */
#include "data/inventar.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

InventarRecord INV{};

namespace {

// DESCEXT is entered with ORV_MEMO because it starts at offset 322, just past the fixed record;
// the other entries lie inside it.
constexpr store::FieldDecl fields[] = {
    ORV_FIELD(InventarRecord, CODIGO),       ORV_FIELD(InventarRecord, DESCRIPCION),
    ORV_FIELD(InventarRecord, PROCODIGO),    ORV_FIELD(InventarRecord, UNIDAD),
    ORV_FIELD(InventarRecord, UNINOMBRE),    ORV_FIELD(InventarRecord, LINEA),
    ORV_FIELD(InventarRecord, UBICACION),    ORV_FIELD(InventarRecord, EXISTENCIA),
    ORV_FIELD(InventarRecord, PVP),          ORV_FIELD(InventarRecord, PVPIG1),
    ORV_FIELD(InventarRecord, PVPIGV2),      ORV_FIELD(InventarRecord, PVPIGV3),
    ORV_FIELD(InventarRecord, PERMITEPVP),   ORV_FIELD(InventarRecord, MINIMO),
    ORV_FIELD(InventarRecord, TROQUELADO),   ORV_FIELD(InventarRecord, OPTIMO),
    ORV_FIELD(InventarRecord, PVP1),         ORV_FIELD(InventarRecord, PVP2),
    ORV_FIELD(InventarRecord, PVP3),         ORV_FIELD(InventarRecord, MARGEN1),
    ORV_FIELD(InventarRecord, MARGEN2),      ORV_FIELD(InventarRecord, MARGEN3),
    ORV_FIELD(InventarRecord, BSPVP),        ORV_FIELD(InventarRecord, CTO),
    ORV_FIELD(InventarRecord, BSCTO),        ORV_FIELD(InventarRecord, CTOANT),
    ORV_FIELD(InventarRecord, ULTCOMPRA),    ORV_FIELD(InventarRecord, PROVEEDOR),
    ORV_FIELD(InventarRecord, NOMBRE),       ORV_FIELD(InventarRecord, ULTVENTA),
    ORV_FIELD(InventarRecord, DESCUENTO),    ORV_FIELD(InventarRecord, ETIQUETAS),
    ORV_FIELD(InventarRecord, SERIALES),     ORV_FIELD(InventarRecord, VENCIMIENTO),
    ORV_FIELD(InventarRecord, INSTRUCCIONE), ORV_FIELD(InventarRecord, IGV),
    ORV_FIELD(InventarRecord, MARGEN),       ORV_FIELD(InventarRecord, IGV2),
    ORV_FIELD(InventarRecord, IGV3),         ORV_FIELD(InventarRecord, COMISION),
    ORV_FIELD(InventarRecord, INSTALACION),  ORV_FIELD(InventarRecord, LISTAPRECIO),
    ORV_MEMO(InventarRecord, DESCEXT),
};

constexpr store::KeyComponent partsCODKEY[] = {ascending(fields, "CODIGO")};
// This key and LINCODKEY both group products by LINEA; within a line this one runs by DESCRIPCION,
// the other by CODIGO.
constexpr store::KeyComponent partsLINKEY[] = {ascending(fields, "LINEA"), ascending(fields, "DESCRIPCION")};
constexpr store::KeyComponent partsLINCODKEY[] = {ascending(fields, "LINEA"), ascending(fields, "CODIGO")};
constexpr store::KeyComponent partsDESKEY[] = {ascending(fields, "DESCRIPCION")};
constexpr store::KeyComponent partsPROKEY[] = {ascending(fields, "PROVEEDOR"),
                                               ascending(fields, "DESCRIPCION")};
// Goes by PROCODIGO, the supplier's own code for the product, whereas PROKEY goes by PROVEEDOR,
// the code of the supplier.
constexpr store::KeyComponent partsCODPROKEY[] = {ascending(fields, "PROCODIGO")};
constexpr store::KeyComponent partsUBIDESKEY[] = {ascending(fields, "UBICACION"),
                                                  ascending(fields, "DESCRIPCION")};

// CODKEY is the one key that identifies a single product; a value of the others may stand for
// several.
constexpr store::KeyDecl keys[] = {
    key("CODKEY", partsCODKEY, unique, inventarFile),
    key("LINKEY", partsLINKEY, duplicates, inventarFile),
    key("LINCODKEY", partsLINCODKEY, duplicates, inventarFile),
    key("DESKEY", partsDESKEY, duplicates, inventarFile),
    key("PROKEY", partsPROKEY, duplicates, inventarFile),
    key("CODPROKEY", partsCODPROKEY, duplicates, inventarFile),
    key("UBIDESKEY", partsUBIDESKEY, duplicates, inventarFile),
};

} // namespace

// 322 counts the fixed record only, while sizeof(INV) adds the 512 bytes of DESCEXT and comes to
// 834.
constinit const store::FileDecl inventarFile{"inventar", "INV", 322, fields, keys, &INV, sizeof(INV)};

// The indices follow the order of `keys`. All entries have the same type, so a key inserted in the
// middle would shift the later references to the wrong keys and still compile.
const store::KeyDecl& InventarRecord::CODKEY = keys[0];
const store::KeyDecl& InventarRecord::LINKEY = keys[1];
const store::KeyDecl& InventarRecord::LINCODKEY = keys[2];
const store::KeyDecl& InventarRecord::DESKEY = keys[3];
const store::KeyDecl& InventarRecord::PROKEY = keys[4];
const store::KeyDecl& InventarRecord::CODPROKEY = keys[5];
const store::KeyDecl& InventarRecord::UBIDESKEY = keys[6];

} // namespace orv::data
