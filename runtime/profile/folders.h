#pragma once
// Where the program keeps its files on this platform.
//
// configFolder(): $ORVANEL_CONFIG_DIR when set (tests use it), else $XDG_CONFIG_HOME/orvanel,
// else ~/.config/orvanel. It holds the system profile and the program's profile.
// dataFolder(): $XDG_DATA_HOME/orvanel, else ~/.local/share/orvanel; the data directory used
// when the system profile names none.
// A relative XDG_* value is ignored, as the XDG base directory rules say. Both folders are
// created when asked for (a failure shows later, when a file in them is opened).

#include "profile/profile_file.h"

#include <QString>

namespace orv {

QString configFolder();
QString dataFolder();

// win.ini in the configuration folder: the data directory, the crash marker, the update paths.
ProfileFile systemProfile();
// quelta.INI in the configuration folder: window placement and list layouts.
ProfileFile programProfile();

} // namespace orv
