/*
 * Finds the user's folders from the environment, creates them on each request and opens profiles
 * under fixed names in the configuration folder.
 */
#include "profile/folders.h"

#include <QDir>

namespace orv {
namespace {

QString xdgBase(const char* variable, const QString& underHome) {
    const QString value = qEnvironmentVariable(variable);
    // An unset variable reads as an empty string, which is not absolute and so falls through to
    // the home folder.
    if (QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + u'/' + underHome;
}

QString created(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    QDir().mkpath(path);
    return path;
}

} // namespace

QString configFolder() {
    const QString override = qEnvironmentVariable("ORVANEL_CONFIG_DIR");
    // Used as given: no subfolder is added, and a relative path is accepted.
    if (!override.isEmpty())
        return created(override);
    return created(xdgBase("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/orvanel"));
}

QString dataFolder() {
    return created(xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/orvanel"));
}

ProfileFile systemProfile() {
    return ProfileFile(configFolder() + QStringLiteral("/win.ini"));
}

ProfileFile programProfile() {
    return ProfileFile(configFolder() + QStringLiteral("/quelta.INI"));
}

} // namespace orv
