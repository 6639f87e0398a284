/*
 * Declares the file `fecvenop` to the store with its buffer FVO and a single key by date,
 * salesperson and operation.
 */
#include "data/fecvenop.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

FecvenopRecord FVO{};

namespace {

// Supplies the `fields` table that the key components below search by name.
ORV_FIELD_TABLE(FecvenopRecord, ORV_FECVENOP_FIELDS);

constexpr store::KeyComponent partsFECKEY[] = {ascending(fields, "FECHA"), ascending(fields, "VENDEDOR"),
                                               ascending(fields, "OPERACION")};

constexpr store::KeyDecl keys[] = {
    key("FECKEY", partsFECKEY, duplicates, fecvenopFile),
};

} // namespace

constinit const store::FileDecl fecvenopFile{"fecvenop", "FVO", 165, fields, keys, &FVO, sizeof(FVO)};

const store::KeyDecl& FecvenopRecord::FECKEY = keys[0];

} // namespace orv::data
