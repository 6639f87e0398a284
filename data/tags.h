#pragma once
// Record buffer of the file `tags` (prefix TAG): declared, named and registered for upgrade,
// but read and written by no procedure. Only its keys are fixed; the key fields are typed as their
// names say, and blank text fields (RESERVADO1, ...) make up the rest of the record, so the record
// size and the number of fields are the declared ones.

#include "data/record.h"

namespace orv::data {

// Each field once: name, offset, type.
#define ORV_TAGS_FIELDS(FIELD, MEMO) FIELD(NUMERO, 0, std::int32_t) /* number */

#pragma pack(push, 1)
struct TagsRecord {
    ORV_RECORD_MEMBERS(ORV_TAGS_FIELDS)

    static const store::KeyDecl& NUMKEY; // NUMERO; duplicates, optional
};
#pragma pack(pop)

ORV_CHECK_RECORD(TagsRecord, ORV_TAGS_FIELDS, 4)

extern TagsRecord TAG;
extern const store::FileDecl tagsFile;

} // namespace orv::data
