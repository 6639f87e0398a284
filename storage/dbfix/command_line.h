#pragma once
// The repair tool's command line, as the maintenance utility builds it:
//
//   dbfix <database> /E:<example file> /K [/W:<seconds>]
//
// Options are case-insensitive. The other arguments are the parts of the path being read (the
// database, or the example file after /E:), joined by single blanks: a path with blanks arrives
// whole whether it came as one argument or split at its blanks by a shell. One argument may also
// hold the whole line; it is split before each option that follows a blank.
//
//   /E:<path>     the example file: an empty database of the declared structure (default: the
//                 database's name with its extension replaced by ".dbe")
//   /K            keep the damaged file beside the repaired one; it always is, the option is taken
//                 for the line's sake
//   /W:<seconds>  how long to wait for every program and station to close the database

#include <QString>
#include <QStringList>

#include <optional>

namespace orv::dbfix {

inline constexpr int defaultWaitSeconds = 600;

struct RepairRequest {
    QString database;
    QString example;
    int waitSeconds = defaultWaitSeconds;
};

struct ParsedCommandLine {
    std::optional<RepairRequest> request;
    QString error; // why there is no request
};

// `arguments` without the program's own name.
ParsedCommandLine parseCommandLine(const QStringList& arguments);

QString usageText();

} // namespace orv::dbfix
