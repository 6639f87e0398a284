#pragma once
// What the user sees while a first open puts right many rows another program wrote: a window
// "Opening File" with the file's name, what is being done and how far it is. The work runs in
// one go inside the open, so the window is drawn at once at every step; it closes when the work
// ends. A few rows are put right without a window.

#include <QString>

namespace orv::framework {

inline const QString openProgressName = QStringLiteral("AbriendoArchivo");

enum OpenProgressControl { OpenProgressFile = 1, OpenProgressAction = 2, OpenProgressBar = 3, OpenProgressPercent = 4 };

// Fewer rows than this to put right show no window.
inline constexpr long long openProgressShownFrom = 1000;

// Makes the record store report that work to the window.
void installOpenProgress();

} // namespace orv::framework
