#pragma once
// The program's own icons, drawn for it as SVG files in its resources (":/icons/Clearq.svg"). The
// layouts name them as the icon files they stand for ("Clearq.ico", "~Idea1.ico"): the name's base
// is looked up without regard to case.

#include <QIcon>
#include <QString>

namespace orv::app {

// The icon for a layout's name: the drawing of that base name, else the window layer's own
// lookup; a null icon for an unknown name.
QIcon programIcon(const QString& name);
// Makes programIcon the window layer's icon resolver.
void installIcons();

} // namespace orv::app
