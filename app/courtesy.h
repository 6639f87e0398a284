#pragma once
// The courtesy line of the main menu: the maker's name and the web site a click on it opens.
// Both are settings of the installation, keys "Fabricante" and "SitioWeb" of section "Orvanel" in
// the system profile, with the program's own maker as their defaults.

#include <QString>
#include <QUrl>

namespace orv::ui {
class Control;
}

namespace orv::app {

inline constexpr const char* defaultMakerName = "Orvanel Sistemas";
inline constexpr const char* defaultMakerSite = "https://www.orvanel.com.ve/";

QString makerName();
QUrl makerSite();

// Lays an invisible clickable area with a hand cursor exactly over `text`: a mouse button released
// inside it opens the maker's site in the default browser.
void attachCourtesyLink(ui::Control& text);

} // namespace orv::app
