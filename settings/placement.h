#pragma once
// Window placement kept per procedure in the program's profile (quelta.INI): keys "XPosit",
// "YPosit", "Width", "Height" (dialog units, as the window layouts use) and "Maximize" ("Yes" or
// "No") in the section named after the procedure.

#include "ui/window.h"

#include <QString>

#include <optional>

namespace orv::settings {

// When a window closes. A maximised window stores the place it had before it was maximised,
// with "Maximize" = "Yes"; a minimised window stores nothing.
void savePlacement(const QString& section, const ui::Placement& current);
void savePlacement(const ui::Window& window);

// When a window has opened. A stored "XPosit" that is empty or 0 restores nothing. Otherwise a
// window that is not maximised takes the stored position when "XPosit" and "YPosit" are both
// non-zero, and the stored size as well when it can be resized and "Width" and "Height" are both
// non-zero; then it is maximised exactly when "Maximize" reads "Yes" (trailing blanks aside).
// Returns the placement to give the window, or nothing when it stays as it is.
std::optional<ui::Placement> restoredPlacement(const QString& section, const ui::Placement& current,
                                               bool resizable);
void restorePlacement(ui::Window& window);

} // namespace orv::settings
