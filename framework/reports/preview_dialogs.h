#pragma once
// The small dialogs of the previews: one or two spin fields with OK and Cancel. Each runs as a
// procedure of the preview's task (the preview is disabled while it is open), opens at its own
// size centred on the preview, and answers the values on OK, nothing on Cancel or when it is
// closed.

#include "tasks/task.h"
#include "ui/window.h"

#include <QString>

#include <optional>
#include <vector>

namespace orv::reports {

struct SpinSpec {
    QString prompt;
    QString tip;
    int low = 1;
    int high = 1;
    int value = 1;
};

struct SpinDialogSpec {
    QString procedure; // tests find the dialog by this name
    QString caption;
    QString groupTitle; // a titled frame around the spins; empty: none
    std::vector<SpinSpec> spins;
    QString okTip;
    QString cancelTip;
    // The preview it is centred on.
    const ui::Window* over = nullptr;
};

// Control numbers: the spin fields are 2, 4 ... (their prompts 1, 3 ...), then OK and Cancel.
inline constexpr int firstSpinControl = 2;
int okControl(const SpinDialogSpec& spec);
int cancelControl(const SpinDialogSpec& spec);

Task<std::optional<std::vector<int>>> spinDialog(SpinDialogSpec spec);

// The standard preview's "Jump to a Report Page" and "Change the Report Display".
Task<std::optional<int>> jumpToReportPage(const ui::Window& over, int current, int pageCount);
Task<std::optional<std::pair<int, int>>> changeReportDisplay(const ui::Window& over, int across, int down);
// The marking preview's "Jump to page number" and "Number of pages to show".
Task<std::optional<int>> jumpToPageNumber(const ui::Window& over, int current, int pageCount);
Task<std::optional<std::pair<int, int>>> pagesToShow(const ui::Window& over, int across, int down);

} // namespace orv::reports
