#pragma once
// Settings of the installation rather than of a shop's data: keys of section "Orvanel" in the
// system profile.
//   "Fabricante", "SitioWeb"  the maker's name and web site in the main menu's courtesy line
//   "CarpetaPDF"              the folder of the PDF files printed when no printer is chosen

#include <QString>

namespace orv::app {

// The key's value with surrounding blanks removed; `defaultValue` when it is missing or blank.
QString installationSetting(const QString& key, const QString& defaultValue = {});

} // namespace orv::app
