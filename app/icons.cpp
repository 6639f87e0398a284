/*
 * Turns an icon name from a layout into an icon: an SVG drawing of its base name comes first, then
 * a resource file of the exact name, then a PNG.
 */
#include "app/icons.h"

#include "ui/frame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::app {
namespace {

QString drawingPath(const QString& base) {
    const QDir folder(QStringLiteral(":/icons"));
    // Resource paths are case sensitive, so the folder is listed and the names compared.
    for (const QString& entry : folder.entryList({QStringLiteral("*.svg")}, QDir::Files))
        if (QFileInfo(entry).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

QIcon fallbackIcon(const QString& bare) {
    for (const QString& candidate :
         {QStringLiteral(":/icons/") + bare,
          QStringLiteral(":/icons/") + QFileInfo(bare).completeBaseName() + ".png"})
        if (QFile::exists(candidate))
            return QIcon(candidate);
    return {};
}

} // namespace

QIcon programIcon(const QString& name) {
    // "~Idea1.ico" loses its tilde, and its base "Idea1" then finds Idea1.svg.
    const QString bare = name.startsWith(u'~') ? name.mid(1) : name;
    const QString drawing = drawingPath(QFileInfo(bare).completeBaseName());
    return drawing.isEmpty() ? fallbackIcon(bare) : QIcon(drawing);
}

void installIcons() {
    ui::setIconResolver(&programIcon);
}

} // namespace orv::app
