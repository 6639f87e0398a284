/*
 * Reads the configured data directory from the system profile at each call and has the store
 * resolve the folder.
 */
#include "settings/profile_keys.h"

#include "profile/folders.h"
#include "store/store.h"

namespace orv::settings {

QString dataDirectorySetting() {
    return systemProfile().read(u"Orvanel", u"Directorio");
}

QString dataDirectory() {
    return store::dataDirectory(dataDirectorySetting());
}

bool usesProgramDataFolder() {
    return dataDirectorySetting().trimmed().isEmpty();
}

} // namespace orv::settings
