/*
 * Defines the shared buffer L_UPG and the declaration of the registry table, whose single key
 * finds a version entry by label and name together.
 */
#include "data/version_registry.h"

#include "data/declare.h"

namespace orv::data {

using namespace declare;

VersionRecord L_UPG{};

namespace {

constexpr store::FieldDecl fields[] = {
    ORV_FIELD(VersionRecord, FILELABEL),
    ORV_FIELD(VersionRecord, FILENAME),
    ORV_FIELD(VersionRecord, FILEVERSION),
};

constexpr store::KeyComponent partsKEYFILELABELNAME[] = {ascending(fields, "FILELABEL"),
                                                         ascending(fields, "FILENAME")};

// Uniqueness covers the pair, so one label may occur with several file names. The record takes 255
// + 255 + 4 = 514 bytes.
constexpr store::KeyDecl keys[] = {
    key("KEYFILELABELNAME", partsKEYFILELABELNAME, unique | optional, versionFile),
};

} // namespace

constinit const store::FileDecl versionFile{"Version", "L_UPG", 514, fields, keys, &L_UPG, sizeof(L_UPG)};

const store::KeyDecl& VersionRecord::KEYFILELABELNAME = keys[0];

} // namespace orv::data
