#pragma once
// The progress window of the maintenance actions: "Progreso....", with the file being processed,
// the action, a bar with its percentage, the number of files left and "&Cancelar".
//
// The actions themselves run in one go (a rebuild or a pack is one transaction of the store), so
// the window is drawn at once whenever it changes, and presses of "&Cancelar" are taken where the
// work lets the event loop run: before each file (the file is then skipped) and between the steps
// of the actions that read record by record.

#include "tasks/task.h"
#include "ui/window.h"

#include <QString>

namespace orv::maintenance {

enum ProgressControl : int {
    ProgressFilePrompt = 1,
    ProgressFileText = 2,
    ProgressActionPrompt = 3,
    ProgressActionText = 4,
    ProgressBarPrompt = 5,
    ProgressBarControl = 6,
    ProgressPercentText = 7,
    ProgressLeftPrompt = 8,
    ProgressLeftText = 9,
    ProgressCancelButton = 10,
};

inline constexpr const char* progressProcedure = "Progreso";

class ProgressWindow {
public:
    // Opens the window (the utility's own is disabled while it is open).
    ProgressWindow();

    void showFile(const QString& label, int filesLeft);
    void showAction(const QString& text);
    void showPercent(int percent);

    // Lets the event loop run once: the window is drawn and presses of "&Cancelar" are taken.
    Task<> letEventsIn();
    // "&Cancelar" was pressed since the last forgetCancel().
    bool cancelled() const { return cancelled_; }
    void forgetCancel() { cancelled_ = false; }
    // The window was closed, or the task is closing down: no further work.
    bool closed() const { return closed_; }

private:
    void draw();

    ui::Window window_;
    bool cancelled_ = false;
    bool closed_ = false;
};

} // namespace orv::maintenance
