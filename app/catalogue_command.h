#pragma once
// The catalogue on the command line, for scripts: `quelta --import FILE` and
// `quelta --export FOLDER`. Nothing asks: an import updates existing codes, imports nothing when
// the file has any error (each printed with its line number) and then exits non-zero.

#include <QStringList>

namespace orv::app {

// True when the arguments (the program's name first) ask for an import or an export; the
// program then runs that alone, without a display.
bool isCatalogueCommand(int argc, char** argv);
// Runs the command the arguments name on the data folder of the settings; the exit code:
// 0 done, 1 the file has errors, 2 the files could not be read or written, 64 wrong arguments.
int runCatalogueCommand(const QStringList& arguments);

} // namespace orv::app
