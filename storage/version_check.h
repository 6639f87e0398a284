#pragma once
// The program's own version check and the open with recovery.
//
// The version registry (data/version_registry.h) is the table "Version" of the database
// "File.upg" in the program's current folder, or in the configuration folder where the program
// cannot write in its current folder. It holds one entry per file and kind of check: the file's
// label with its name (checked before a first open) or with an empty name (checked after a
// failed open).

#include "store/layout.h"
#include "store/store.h"
#include "tasks/task.h"

#include <QString>

#include <memory>

namespace orv::storage {

enum class CheckMoment {
    BeforeFirstOpen, // the use-file step, before a task's first open of the file
    AfterFailedOpen, // the open-or-create routine, after an open failed
};

// What the version check shows while it works: the file's name, the versions and how far it got.
// The layer above installs a display (a small window); the one made without it shows nothing.
class UpgradeDisplay {
public:
    virtual ~UpgradeDisplay() = default;
    virtual void showText(const QString& /*text*/) {}
    virtual void showVersions(int /*stored*/, int /*current*/) {}
    virtual void showProgress(int /*percent*/) {}
};
using UpgradeDisplayFactory = std::unique_ptr<UpgradeDisplay> (*)();
// nullptr removes it.
void setUpgradeDisplay(UpgradeDisplayFactory factory);

// Folder and record-file name of the registry ("<folder>/File.upg\!Version"), as of now.
QString versionRegistryFolder();
QString versionRegistryName();

// Checks the file against the registry and, for a file that does not open and has no entry yet,
// makes the entry and one attempt to open or create it with recovery. The file is closed on
// return, unless this task had it open before (then it is not touched). Shows the installed display
// once it has something to do (the file did not open), and messages U1 to U3; ends the program only
// through openWithRecovery().
Task<> versionCheck(const store::FileDecl& file, CheckMoment moment);

// Opens the file exclusively (read/write, deny all) through the kit. A missing file is created,
// damaged keys are rebuilt when the user agrees (standard message 2), and what cannot be mended
// ends the program with standard messages 1, 3, 4, 5 or 30 and "Disk Error". Answers 0 or 52
// (open); 32 without a message when another holder still has the file after the wait (it is
// there and in use: nothing to recover); or, under a message handler that returns after a stop,
// the error that stopped it.
Task<store::ErrorCode> openWithRecovery(const store::FileDecl& file);

// Removes from the registry the entries of the declared files stored in `databasePath`, kept
// under their names (the check before a first open). For a database that is not there yet: a new
// data folder at the path of an old one has lost no file, so those entries must not raise U3.
Task<> forgetVersionEntries(QString databasePath);

} // namespace orv::storage
