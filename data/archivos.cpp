/*
 * Declares the file `archivos` with its two keys and ties it to the shared buffer ARC.
 */
#include "data/archivos.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

ArchivosRecord ARC{};

namespace {

ORV_FIELD_TABLE(ArchivosRecord, ORV_ARCHIVOS_FIELDS);

constexpr store::KeyComponent partsPROGKEY[] = {ascending(fields, "PROGRAMA")};
constexpr store::KeyComponent partsNUMKEY[] = {ascending(fields, "NUMERO")};

constexpr store::KeyDecl keys[] = {
    key("PROGKEY", partsPROGKEY, duplicates, archivosFile),
    key("NUMKEY", partsNUMKEY, unique, archivosFile),
};

} // namespace

// The declared length of 52 leaves out the 1,024-byte memo, while sizeof(ARC) counts it and gives
// 1,076.
constinit const store::FileDecl archivosFile{"archivos", "ARC", 52, fields, keys, &ARC, sizeof(ARC)};

const store::KeyDecl& ArchivosRecord::PROGKEY = keys[0];
const store::KeyDecl& ArchivosRecord::NUMKEY = keys[1];

} // namespace orv::data
