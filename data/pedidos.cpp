/*
 * Describes `pedidos` to the store through a single key, with the file declaration joining field
 * table, key and buffer.
 */
#include "data/pedidos.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

PedidosRecord PED{};

namespace {

ORV_FIELD_TABLE(PedidosRecord, ORV_PEDIDOS_FIELDS);

constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO")};

constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, unique | optional, pedidosFile),
};

} // namespace

// 74 is the 4 bytes of CONSECUTIVO plus seven fillers of 10.
constinit const store::FileDecl pedidosFile{"pedidos", "PED", 74, fields, keys, &PED, sizeof(PED)};

const store::KeyDecl& PedidosRecord::CONKEY = keys[0];

} // namespace orv::data
