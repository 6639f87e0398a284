#include "settings/profile_keys.h"

#include "profile/folders.h"
#include "store/store.h"

namespace orv::settings {

QString dataDirectorySetting() {
    return systemProfile().read(u"Orvanel", u"Directorio").left(DataDirectoryLength);
}

QString dataDirectory() {
    return store::dataDirectory(dataDirectorySetting());
}

} // namespace orv::settings
