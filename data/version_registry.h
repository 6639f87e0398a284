#pragma once
// The version registry: the structure version of every record file, kept in table `Version` of
// the multi-table file "File.upg" in the program's current folder (not in the data directory).
// The record-file checks of the storage layer read and add its entries.

#include "data/record.h"

namespace orv::data {

// The registry file and its table; the file is opened under the name "File.upg\!Version".
inline constexpr const char* versionRegistryFileName = "File.upg";
inline constexpr const char* versionRegistryTable = "Version";

// The structure version every file of this program is declared with.
inline constexpr std::int32_t currentFileVersion = 1;

#pragma pack(push, 1)
struct VersionRecord {
    CStr<255> FILELABEL;      // the file's label in upper case (INVENTAR)
    CStr<255> FILENAME;       // the file's name in upper case without surrounding blanks, or empty
    std::int32_t FILEVERSION; // structure version of the file

    static const store::KeyDecl& KEYFILELABELNAME; // FILELABEL, FILENAME; unique, optional, primary
};
#pragma pack(pop)

static_assert(offsetof(VersionRecord, FILELABEL) == 0);
static_assert(offsetof(VersionRecord, FILENAME) == 255);
static_assert(offsetof(VersionRecord, FILEVERSION) == 510);
static_assert(sizeof(VersionRecord) == 514);

extern VersionRecord L_UPG;
// Label "Version", prefix "L_UPG".
extern const store::FileDecl versionFile;

} // namespace orv::data
