/*
 * Describes a four-byte record with one integer field and one key. The key is optional, so a
 * record whose NUMERO is 0 is stored but not listed by it.
 */
#include "data/tags.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

TagsRecord TAG{};

namespace {

ORV_FIELD_TABLE(TagsRecord, ORV_TAGS_FIELDS);

constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};

constexpr store::KeyDecl keys[] = {
    key("NUMKEY", partsNUMKEY, duplicates | optional, tagsFile),
};

} // namespace

constinit const store::FileDecl tagsFile{"tags", "TAG", 4, fields, keys, &TAG, sizeof(TAG)};

const store::KeyDecl& TagsRecord::NUMKEY = keys[0];

} // namespace orv::data
