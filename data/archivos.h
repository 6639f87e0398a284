#pragma once
// Record buffer of the file `archivos` (prefix ARC), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

#define ORV_ARCHIVOS_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(PROGRAMA, 0, Str<20>)     /* program name */                                                       \
    FIELD(NUMERO, 20, std::int32_t) /* number */                                                             \
    FIELD(RESERVADO1, 24, Str<14>)                                                                           \
    FIELD(RESERVADO2, 38, Str<14>)                                                                           \
    MEMO(OBSERVACIONE, 52, Str<1024>) /* memo, after the fixed record */

#pragma pack(push, 1)
struct ArchivosRecord {
    ORV_RECORD_MEMBERS(ORV_ARCHIVOS_FIELDS)

    static const store::KeyDecl& PROGKEY; // PROGRAMA; duplicates
    static const store::KeyDecl& NUMKEY;  // NUMERO; unique
};
#pragma pack(pop)

ORV_CHECK_RECORD(ArchivosRecord, ORV_ARCHIVOS_FIELDS, 52 + 1024)

extern ArchivosRecord ARC;
extern const store::FileDecl archivosFile;

} // namespace orv::data
