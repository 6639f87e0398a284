#pragma once
// The catalogue of the record files: every declared file, the ones the procedures use, lookup by
// label, the values each file is registered with for upgrade, and the record buffers' set-up.

#include "store/layout.h"

#include <QStringView>

#include <span>

namespace orv::data {

// The 42 declared files: the 17 used ones, then the 24 declared for upgrade only, each group in
// alphabetical order of label, then the program's own record of closed days (`cierres`).
std::span<const store::FileDecl* const> allFiles();
// The 17 files of the declared layout the procedures open (and the maintenance utility lists),
// alphabetical by label; `cierres` is opened too but not listed.
std::span<const store::FileDecl* const> usedFiles();
// The declared file with that label, compared without regard to case; nullptr when none.
const store::FileDecl* fileByLabel(QStringView label);

// A file as it is registered with the upgrade kit at start-up: the prefix and label passed (the
// kit treats both in upper case).
struct KitRegistration {
    const store::FileDecl* file;
    const char* prefix;
    const char* label;
};
// All 42 files in the order of registration at start-up.
std::span<const KitRegistration> kitRegistrations();

// Makes every record buffer (the 42 files and the version registry) private to each task: a task
// sees only what it put there itself. Call before the first task starts; later calls do nothing.
void registerRecordBuffers();

} // namespace orv::data
