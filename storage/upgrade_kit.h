#pragma once
// The upgrade kit: every record file is opened through it. It keeps the crash marker around each
// open, and brings a stored file whose structure differs from its declaration into line by
// rebuilding its table into the declared layout with its records.
//
// Start-up registers the driver and every declared file before the first open:
//
//   kit.networkUpdateCheck("Win.ini", "Orvanl");
//   kit.registerDriver("Db");
//   kit.selectFileGroup("AllFiles", 1);
//   kit.registerFile(data::inventarFile, "inv", "inventar"); // and so on, 42 files
//
// Every operation is synchronous (it never waits for an event) and leaves its outcome as the
// task's current error of the record store.

#include "store/layout.h"
#include "store/store.h"

#include <QString>

#include <vector>

namespace orv::storage {

class UpgradeKit {
public:
    struct Registration {
        const store::FileDecl* file;
        QString prefix; // upper case
        QString label;  // upper case
        QString driver; // the driver registered last before the file ("DB")
    };

    // Reads "netpath" and "localpath" of `section` in `profileFile` and keeps them. "Win.ini" (in
    // any case) is the system profile; another name without a folder is looked for in the
    // configuration folder. Updating the program from a network folder is not done here: the
    // values are only kept.
    void networkUpdateCheck(const QString& profileFile, const QString& section);
    const QString& networkPath() const { return networkPath_; }
    const QString& localPath() const { return localPath_; }

    // The driver the files registered from now on belong to. This kit drives the record store
    // alone; the name is kept (upper case) and ties the files to it.
    void registerDriver(const QString& name);
    // Kept as given; the kit has one group of files, all of them.
    void selectFileGroup(const QString& name, int value);
    const QString& fileGroup() const { return fileGroup_; }
    int fileGroupValue() const { return fileGroupValue_; }

    // Records the declared structure of `file` with its prefix and label (kept in upper case).
    // Registering a file again replaces its entry and keeps its place in the order.
    void registerFile(const store::FileDecl& file, const QString& prefix, const QString& label);
    const Registration* registration(const store::FileDecl& file) const;
    const std::vector<Registration>& registrations() const { return registrations_; }
    // Forgets every registration, the driver and the group (a new start-up; tests).
    void reset();

    // The program's file name without its folder: the section of the crash marker.
    QString programFileName() const;

    // Sets the crash marker to the file's name, opens the file, clears the marker. When the open
    // fails with 47, 88 or 90 and the file is registered, the stored file is rebuilt into its
    // declared structure and opened again. With 2 the stored file is missing and there is nothing
    // to rebuild: the error stays, for the caller's own steps (upgrade(), the create steps).
    // When the rebuild fails the open's own error is left.
    store::ErrorCode open(const store::FileDecl& file, store::OpenMode mode = {});

    // Brings a registered file in line with its declaration: a missing file is created empty, a
    // file stored with another layout (47), keys that cannot be stored (88) or a table the store
    // cannot read as declared (90) are rebuilt keeping every record field by field. A file that
    // opens as declared, or whose keys alone differ (46: rebuilding keys is the caller's choice),
    // is left alone with outcome 0. Any other state (36 damaged, 32 in use, 5 refused) is left
    // as it is and is the outcome. An unregistered file gives 47. The file ends closed (unless
    // this task had it open: 52, untouched). The caller tests the outcome by opening again.
    store::ErrorCode upgrade(const store::FileDecl& file);

    // Creates beside the file's database an empty database of the declared structure with the
    // extension ".dbe" (orvanel.db -> orvanel.dbe): every registered file of that database gets
    // its empty table, so a repair can salvage each of them into it. An old example is replaced.
    // Answers "1" when it cannot be created (no folder, no right to write there), "2" when the
    // file is not a record file of this kit's driver (unregistered, or its database exists and
    // is not a database of the store), "3" when creating failed (the current error tells why),
    // and the example file's path on success.
    QString createExampleFile(const store::FileDecl& file);

private:
    QString networkPath_;
    QString localPath_;
    QString driver_;
    QString fileGroup_;
    int fileGroupValue_ = 0;
    std::vector<Registration> registrations_;
};

// The program's one kit.
UpgradeKit& upgradeKit();

// Creates the file empty with its declared layout unless it is there already (a file that exists
// is never replaced, whatever its state, and nobody's open of it is disturbed): 0 when it exists
// now, else the failing step's error (2 when the data folder is missing: it is never made here).
// Stations doing so at once make one file. Keeps the crash marker like an open.
store::ErrorCode createMissingFile(const store::FileDecl& file);

// The example file's path for a database path: its extension replaced by ".dbe".
QString exampleFilePath(const QString& databasePath);

// Called inside every open through the kit after the crash marker is written and before the file
// is opened; tests stop the process there to leave the marker behind as a crash would.
using OpenInterruption = void (*)(const store::FileDecl& file);
void setOpenInterruption(OpenInterruption interruption);

} // namespace orv::storage
