#pragma once
// The repair tool's command line, as the maintenance utility builds it:
//
//   dbfix <database> /E:<example file> /K [/W:<seconds>] [/Y:<file name>]
//
// Each argument is taken whole (the program starts the tool with an argument list, so a path with
// blanks or with " /E:" inside it is one argument). Options are case-insensitive.
//
//   /E:<path>     the example file: an empty database of the declared structure (default: the
//                 database's name with its extension replaced by ".dbe")
//   /K            keep the damaged file beside the repaired one; it always is, the option is taken
//                 for the line's sake
//   /W:<seconds>  how long to wait for every program and station to close the database
//   /Y:<name>     the database's file name, confirming the repair of a file that is not named as
//                 the data file or is another program's database
//   /Q            no window: the report goes to the standard output only
//   --help, -h, /?  the usage text

#include <QString>
#include <QStringList>

#include <optional>

namespace orv::dbfix {

inline constexpr int defaultWaitSeconds = 600;

struct RepairRequest {
    QString database;
    QString example;
    int waitSeconds = defaultWaitSeconds;
    QString confirmedName;
    bool withoutWindow = false;
};

struct ParsedCommandLine {
    std::optional<RepairRequest> request;
    QString error;     // why there is no request
    bool help = false; // the usage text was asked for
};

// `arguments` without the program's own name.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

QString usageText();

} // namespace orv::dbfix
