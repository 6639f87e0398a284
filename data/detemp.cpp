/*
 * Ties the buffer DTM to its field table, its single key and the descriptor detempFile, which
 * carries the buffer's address and size.
 */
#include "data/detemp.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

DetempRecord DTM{};

namespace {

ORV_FIELD_TABLE(DetempRecord, ORV_DETEMP_FIELDS);

constexpr store::KeyComponent partsCONKEY[] = {ascending(fields, "CONSECUTIVO")};

constexpr store::KeyDecl keys[] = {
    key("CONKEY", partsCONKEY, duplicates, detempFile),
};

} // namespace

constinit const store::FileDecl detempFile{"detemp", "DTM", 313, fields, keys, &DTM, sizeof(DTM)};

const store::KeyDecl& DetempRecord::CONKEY = keys[0];

} // namespace orv::data
