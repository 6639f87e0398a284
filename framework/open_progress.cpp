/*
 * Turns the record store's progress reports into a small window. Once installed, the callback
 * creates the window at the first report of a large enough job, updates it at later ones and
 * destroys it when the work is done, so a single window is kept between calls.
 */
#include "framework/open_progress.h"

#include "store/store.h"
#include "ui/window.h"

#include <QProgressBar>
#include <QWidget>

#include <memory>

namespace orv::framework {

namespace {

const ui::WindowLayout& progressLayout() {
    using ui::ControlKind;
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Opening File"),
        .size = {300, 62},
        .dialog = true,
        .controls = {
            {.number = OpenProgressFile, .kind = ControlKind::String, .at = {10, 8, 280, 10}},
            {.number = OpenProgressAction,
             .kind = ControlKind::String,
             .at = {10, 20, 280, 10},
             .text = QStringLiteral("Updating the keys of the records another program wrote")},
            {.number = OpenProgressBar, .kind = ControlKind::ProgressBar, .at = {10, 36, 200, 12}},
            {.number = OpenProgressPercent, .kind = ControlKind::String, .at = {216, 37, 80, 10}},
        }};
    return layout;
}

// The window of the open under way; null when none shows.
std::unique_ptr<ui::Window>& shown() {
    static std::unique_ptr<ui::Window> window;
    return window;
}

void showProgress(const store::FileDecl& file, std::int64_t done, std::int64_t total) {
    std::unique_ptr<ui::Window>& window = shown();
    // Tested before the size limit, so the final report also ends jobs that never had a window.
    // The window stays until a report with done >= total arrives.
    if (done >= total) {
        if (window)
            window->close();
        window.reset();
        return;
    }
    if (total < openProgressShownFrom)
        return;
    if (!window) {
        window = std::make_unique<ui::Window>(openProgressName, progressLayout());
        if (auto* bar = qobject_cast<QProgressBar*>(window->control(OpenProgressBar).widget()))
            bar->setTextVisible(false);
        window->control(OpenProgressFile).setText(store::fileName(file));
        window->open();
    }
    // Here done < total and total is at least 1000, so there is no division by zero and the figure
    // stops at 99. Multiplying first keeps the fraction: 250 of 1000 gives 25, where dividing
    // first would give 0.
    const int percent = int(done * 100 / total);
    window->control(OpenProgressBar).setValue(percent);
    window->control(OpenProgressPercent).setText(QStringLiteral("%1% Completed").arg(percent));
    // No event is handled until the open returns: the window is drawn now or not at all.
    if (QWidget* client = window->clientWidget(); client && client->isVisible())
        client->repaint();
}

} // namespace

void installOpenProgress() {
    store::setRepairProgress(&showProgress);
}

} // namespace orv::framework
