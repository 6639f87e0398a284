#pragma once
// The data directory: key "Directorio" of section "Orvanel" in the system profile (win.ini in the
// configuration folder). The system profile's other keys belong to the file opening below this
// layer: the crash marker "BadFile" (storage/crash_marker.h) and the update paths "netpath" and
// "localpath" of section "Orvanl" (storage/upgrade_kit.h).

#include <QString>

namespace orv::settings {

// The value as the user wrote it, whole (a path cut at some length would name another folder);
// empty when the file, the section or the key is missing. Nothing in the program writes it.
QString dataDirectorySetting();
// The folder the record files live in: dataDirectorySetting(), or the program's data folder when
// that is empty.
QString dataDirectory();
// True when no folder is configured and dataDirectory() is the program's data folder.
bool usesProgramDataFolder();

} // namespace orv::settings
