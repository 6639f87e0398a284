#pragma once
// Each test function starts from missing profile files in the test's own configuration folder.

#include "profile/folders.h"

#include <QFile>

namespace orv::settings::testing {

inline void removeProfiles() {
    QFile::remove(systemProfile().path());
    QFile::remove(programProfile().path());
}

} // namespace orv::settings::testing
