#pragma once
// The declared record files as start-up prepares them before the first open: named after the data
// directory and registered with the upgrade kit. Tests prepare them the same way.

#include <QString>

namespace orv::storage {

// Names every declared file after the data directory: its database there, the file's label.
void nameDeclaredFiles(const QString& dataDirectory);
// Registers the driver and the 42 declared files with the upgrade kit, in the start-up's order.
void registerFilesWithKit();

} // namespace orv::storage
