/*
 * Shows how far a maintenance run has come and collects the user's wish to stop it. The show
 * functions change the texts and repaint at once, so they also work in the middle of long
 * synchronous work. Button presses are noticed in letEventsIn alone, so the running action has to
 * await it now and then. Two flags carry the result: cancelled_ for the Cancel button, and closed_
 * together with it when the window is closed.
 */
#include "storage/maintenance/progress_window.h"

#include <QProgressBar>
#include <QWidget>

namespace orv::maintenance {
namespace {

const ui::WindowLayout& progressLayout() {
    using ui::ControlKind;
    // Shared by all progress windows and built on first use.
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Progreso...."),
        .size = {200, 92},
        .dialog = true,
        .controls = {
            {.number = ProgressFilePrompt,
             .kind = ControlKind::Prompt,
             .at = {8, 8, 40, 10},
             .text = "Archivo:"},
            {.number = ProgressFileText, .kind = ControlKind::String, .at = {50, 8, 142, 10}},
            {.number = ProgressActionPrompt,
             .kind = ControlKind::Prompt,
             .at = {8, 22, 40, 10},
             .text = "Acción:"},
            {.number = ProgressActionText, .kind = ControlKind::String, .at = {50, 22, 142, 10}},
            {.number = ProgressBarPrompt,
             .kind = ControlKind::Prompt,
             .at = {8, 37, 40, 10},
             .text = "Progreso:"},
            {.number = ProgressBarControl, .kind = ControlKind::ProgressBar, .at = {50, 36, 112, 11}},
            {.number = ProgressPercentText, .kind = ControlKind::String, .at = {166, 37, 26, 10}},
            {.number = ProgressLeftPrompt,
             .kind = ControlKind::Prompt,
             .at = {8, 52, 40, 10},
             .text = "Faltan:"},
            {.number = ProgressLeftText, .kind = ControlKind::String, .at = {50, 52, 40, 10}},
            {.number = ProgressCancelButton,
             .kind = ControlKind::Button,
             .at = {75, 70, 50, 15},
             .text = "&Cancelar",
             .isCancel = true},
        }};
    return layout;
}

} // namespace

ProgressWindow::ProgressWindow() : window_(QString::fromLatin1(progressProcedure), progressLayout()) {
    // The percentage is the window's own text beside the bar, whatever the style draws in it.
    if (auto* bar = qobject_cast<QProgressBar*>(window_.control(ProgressBarControl).widget()))
        bar->setTextVisible(false);
    // Opened by the constructor, so creating the object is enough to show the window.
    window_.open();
}

void ProgressWindow::showFile(const QString& label, int filesLeft) {
    window_.control(ProgressFileText).setText(label);
    window_.control(ProgressLeftText).setText(QString::number(filesLeft));
    draw();
}

void ProgressWindow::showAction(const QString& text) {
    window_.control(ProgressActionText).setText(text);
    draw();
}

// Sets bar and text together so that they agree: 23 moves the bar to 23 and writes "23%".
void ProgressWindow::showPercent(int percent) {
    window_.control(ProgressBarControl).setValue(percent);
    window_.control(ProgressPercentText).setText(QString::number(percent) + u'%');
    draw();
}

// Work that does not let the event loop run would leave the window as it was when it started.
void ProgressWindow::draw() {
    // Uses repaint, which paints before it returns; update would wait for an event loop that is
    // not running. A window without a visible client area is skipped.
    if (QWidget* client = window_.clientWidget(); client && client->isVisible())
        client->repaint();
}

Task<> ProgressWindow::letEventsIn() {
    // A closed window has no more events to wait for, so later calls return at once.
    if (closed_)
        co_return;
    // The timer event is what ends the wait below. Without it the work would stand still until the
    // user did something.
    window_.setTimer(1);
    for (;;) {
        const ui::Event event = co_await window_.nextEvent();
        if (event.is(ui::EventKind::Timer))
            break;
        // The loop goes on after a press, so the turn still ends with the timer and a close that
        // follows is seen too.
        if (event.is(ui::EventKind::Accepted, ProgressCancelButton))
            cancelled_ = true;
        if (event.is(ui::EventKind::CloseDown)) {
            // Closing sets both flags: cancelled_ stops the work on the current file, and closed_
            // stops the run over the remaining files.
            cancelled_ = closed_ = true;
            co_return;
        }
    }
    // Stops the timer until the next call starts it again.
    window_.setTimer(0);
}

} // namespace orv::maintenance
