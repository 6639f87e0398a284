#pragma once
// The crash marker: key "BadFile" of the system profile, in the section named after the program's
// file name. It holds the name of the record file being opened through the upgrade kit and is
// blank at every other moment, so a value found at start-up means the last run stopped inside an
// open (the maintenance utility then offers to repair that file).

#include <QString>

namespace orv::storage {

inline constexpr int crashMarkerLength = 255; // characters kept when the marker is read

// The program's file name without its folder ("quelta"): the executable's name.
QString programFileName();

// The marker's value, cut to crashMarkerLength characters; empty when blank or absent.
QString crashMarker();
// Writes `fileName` as the marker; clearCrashMarker() writes it empty. Profile failures are
// silent, as profile writes always are.
void setCrashMarker(const QString& fileName);
void clearCrashMarker();

// Holds the marker set to a file's name for its lifetime. Scopes nest: only the outermost one
// writes and clears, so an open that upgrades inside itself keeps the marker until it ends.
class CrashMarkerScope {
public:
    explicit CrashMarkerScope(const QString& fileName);
    ~CrashMarkerScope();
    CrashMarkerScope(const CrashMarkerScope&) = delete;
    CrashMarkerScope& operator=(const CrashMarkerScope&) = delete;
};

} // namespace orv::storage
