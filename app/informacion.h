#pragma once
// The information viewer `Informacion`: the licence, how to update and how to use the system,
// three plain-text files shown in three tabs. Each file is read into its list once while the
// window is open, a step of at most textStepBytes per timer event of a progress window.

#include "tasks/task.h"

namespace orv {

Proc Informacion();

namespace app {

// Control numbers of the window "Información".
enum InformacionControl : int {
    InformacionSheet = 1,
    LicenceTab = 2,
    LicenceList = 3,
    UpgradeTab = 4,
    UpgradeList = 5,
    UsageTab = 6,
    UsageList = 7,
    InformacionCloseButton = 8,
};

// Control numbers of the progress window "Progress...", procedure name "Progress".
enum ProgressControl : int {
    ProgressBar = 1,
    ProgressText = 2,
    ProgressCancelButton = 3,
};

inline constexpr const char* licenceFileName = "licencia.txt";
inline constexpr const char* upgradeFileName = "Upgrade.txt";
inline constexpr const char* usageFileName = "uso.txt";

} // namespace app
} // namespace orv
