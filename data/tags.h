#pragma once
// Record buffer of the file `tags` (prefix TAG), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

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
