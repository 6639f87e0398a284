#pragma once
// The small window the version check of file opening shows while it works: "File Upgrade", with
// the stored and the current version, the file's name and a progress bar.

#include "storage/version_check.h"

#include <memory>

namespace orv::app {

// Opens the window in the running task; the version check installs it as its display.
std::unique_ptr<storage::UpgradeDisplay> openUpgradeWindow();

} // namespace orv::app
