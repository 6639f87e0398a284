/*
 * Keeps one text in the system profile under the running executable's name and ties it to the
 * lifetime of scopes. A process-wide plain counter makes the outermost scope alone write and
 * clear, so scopes belong on one thread.
 */
#include "storage/crash_marker.h"

#include "profile/folders.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace orv::storage {
namespace {

constexpr auto markerKey = u"BadFile";

int openScopes = 0;

QString executablePath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without an application object the link Linux keeps to the running executable gives the path.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace

QString programFileName() {
    static const QString name = QFileInfo(executablePath()).fileName();
    return name;
}

QString crashMarker() {
    const QString value = systemProfile().read(programFileName(), markerKey).left(crashMarkerLength);
    // Blanks alone count as no marker; other values are returned untrimmed.
    return value.trimmed().isEmpty() ? QString() : value;
}

void setCrashMarker(const QString& fileName) {
    systemProfile().write(programFileName(), markerKey, fileName);
}

void clearCrashMarker() {
    systemProfile().write(programFileName(), markerKey, u"");
}

CrashMarkerScope::CrashMarkerScope(const QString& fileName) {
    if (openScopes++ == 0)
        setCrashMarker(fileName);
}

CrashMarkerScope::~CrashMarkerScope() {
    if (--openScopes == 0)
        clearCrashMarker();
}

} // namespace orv::storage
