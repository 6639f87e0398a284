/*
 * Reads the system profile anew on every call and treats a value of blanks alone as missing.
 */
#include "app/installation_settings.h"

#include "profile/folders.h"

namespace orv::app {

QString installationSetting(const QString& key, const QString& defaultValue) {
    const QString value = systemProfile().read(u"Orvanel", key).trimmed();
    return value.isEmpty() ? defaultValue : value;
}

} // namespace orv::app
