#pragma once
// Record buffer of the file `archivos` (prefix ARC): declared, named and registered for upgrade,
// but read and written by no procedure. Only its keys are fixed; the key fields are typed as their
// names say, and blank text fields (RESERVADO1, ...) make up the rest of the record, so the record
// size and the number of fields are the declared ones.

#include "data/record.h"

namespace orv::data {

// Each field once: name, offset, type.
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
