/*
 * Shows a report in a preview window and answers through SharedResponse whether it is to be
 * printed; the printing itself is left to the caller. The shell turns user actions into queued
 * commands, the event loop takes them out one at a time, and handle() applies each to a
 * PreviewDisplay that is then shown again. That display is the single state of the view, so a
 * change to it becomes visible only through shell.show().
 */
#include "framework/reports/report_preview.h"

#include "framework/reports/preview_dialogs.h"
#include "framework/reports/preview_shell.h"
#include "framework/requests.h"

#include <QMenu>

namespace orv::reports {

namespace {

ui::WindowLayout previewLayout() {
    return ui::WindowLayout{.caption = QStringLiteral("Report Preview"),
                            .size = {315, 220},
                            .resizable = true,
                            .statusZones = {-1, 100}};
}

// Joins the shell with the display state it shows. The shell gets no marks and a grid that is not
// centred.
struct StandardPreview {
    explicit StandardPreview(const report::PreviewQueue& queue)
        : shell(reportPreviewName, previewLayout(), queue, nullptr, false) {
        // Must be set before build(), which uses the page count for the page field's upper limit
        // and its tool tip.
        display.pageCount = int(queue.size());
        build();
    }

    void build();
    // Answers whether the preview ends, and then `print` says how.
    Task<bool> handle(PreviewCommand command);

    PreviewShell shell;
    PreviewDisplay display;
    // Stays false unless the Print command arrives, so every other way out counts as cancelled.
    bool print = false;
};

void StandardPreview::build() {
    const QString pageTip = QStringLiteral("Enter a page number from 1 to %1").arg(display.pageCount);
    QMenu* file = shell.addMenu(QStringLiteral("&File"));
    shell.addCommand(file, QStringLiteral("&Print"), QStringLiteral("print"), {Command::Print},
                     QStringLiteral("Print the report"), ToolIcon::Print);
    shell.addCommand(file, QStringLiteral("E&xit"), QStringLiteral("exit"), {Command::Exit},
                     QStringLiteral("Exit without printing"), ToolIcon::Exit);
    shell.addSeparator();
    QMenu* view = shell.addMenu(QStringLiteral("&View"));
    QAction* previous =
        shell.addCommand(view, QStringLiteral("&Previous Page(s)"), QStringLiteral("previous"),
                         {Command::PreviousPages}, QStringLiteral("Previous page(s)"), ToolIcon::Previous);
    QAction* next = shell.addCommand(view, QStringLiteral("&Next Page(s)"), QStringLiteral("next"),
                                     {Command::NextPages}, QStringLiteral("Next page(s)"), ToolIcon::Next);
    QAction* jump = shell.addCommand(view, QStringLiteral("&Jump to a page"), QStringLiteral("jump"),
                                     {Command::Jump}, QStringLiteral("Jump to a page"), ToolIcon::Jump);
    shell.addCommand(view, QStringLiteral("&Change Display"), QStringLiteral("changeDisplay"),
                     {Command::GridDialog}, QStringLiteral("Change the display"), ToolIcon::Thumbnails);
    QMenu* zoom = shell.addMenu(QStringLiteral("&Zoom"));
    shell.addZoomCommands(zoom,
                          {QStringLiteral("No &Zoom"), QStringLiteral("Page &Width"),
                           QStringLiteral("&50 Percent"), QStringLiteral("&75 Percent"),
                           QStringLiteral("&100 Percent"), QStringLiteral("&200 Percent"),
                           QStringLiteral("&300 Percent")},
                          QStringLiteral("Zoom"));
    shell.addSeparator();
    SpinField* page = shell.addSpin(QStringLiteral("Page:"), QStringLiteral("pageSpin"), Command::PageSpin, 1,
                                    display.pageCount, pageTip);
    shell.addSpin(QStringLiteral("Across:"), QStringLiteral("acrossSpin"), Command::AcrossSpin, 1, 10,
                  QStringLiteral("Pages across"));
    shell.addSpin(QStringLiteral("Down:"), QStringLiteral("downSpin"), Command::DownSpin, 1, 10,
                  QStringLiteral("Pages down"));
    // These are the controls that make no sense for a single page; the shell disables them
    // together.
    shell.setNavigation({previous, next, jump}, page);
    // Without the scroll keys, only Page Up and Page Down are bound.
    shell.addKeys(false);
}

// Print and Exit return at once. The other commands fall through to the common show() at the end,
// even those that change nothing. It is a coroutine because two commands wait for a dialog, and
// the next command is not taken until that dialog has closed.
Task<bool> StandardPreview::handle(PreviewCommand command) {
    switch (command.command) {
    case Command::Print:
        print = true;
        co_return true;
    case Command::Exit:
        co_return true;
    case Command::NextPages:
        display.nextPages();
        break;
    case Command::PreviousPages:
        display.previousPages();
        break;
    case Command::Jump: {
        // Tested before the dialog opens, so a display without anywhere to go asks no question.
        if (!display.navigable())
            break;
        const std::optional<int> page = co_await jumpToReportPage(shell.window(), display.currentPage, display.pageCount);
        if (page)
            display.jumpTo(*page);
        break;
    }
    case Command::GridDialog: {
        const std::optional<std::pair<int, int>> grid =
            co_await changeReportDisplay(shell.window(), display.across, display.down);
        // An empty result leaves the grid as it was.
        if (grid)
            display.setGrid(grid->first, grid->second);
        break;
    }
    case Command::Zoom:
        display.zoom = ZoomMode(command.value);
        break;
    case Command::PageClicked:
        // A click switches between grid and zoomed page. Clicking page 7 in the grid makes it
        // current and shows it at page width; the next click goes back to the grid with page 7
        // still current.
        if (display.zoomed()) {
            display.zoom = ZoomMode::None;
        } else {
            display.currentPage = command.value;
            display.zoom = ZoomMode::PageWidth;
        }
        break;
    case Command::PageSpin:
        display.jumpTo(command.value);
        break;
    case Command::AcrossSpin:
        // Each field changes one side of the grid, so the other is passed on unchanged: 3 across
        // on a 2 by 4 grid gives 3 by 4.
        display.setGrid(command.value, display.down);
        break;
    case Command::DownSpin:
        display.setGrid(display.across, command.value);
        break;
    default:
        break;
    }
    shell.show(display);
    co_return false;
}

} // namespace

Proc ReportPreview(const report::PreviewQueue& queue) {
    // Clears what an earlier procedure may have left in the shared variables before this one first
    // waits.
    SharedRequest = RequestNone;
    SharedResponse = 0;
    StandardPreview preview(queue);
    preview.shell.open();
    preview.shell.show(preview.display);
    for (;;) {
        const ui::Event event = co_await preview.shell.window().nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        // The display is shown again because the page area may have a new size; these events carry
        // no command, so the loop goes on at once.
        if (event.is(ui::EventKind::Sized) || event.is(ui::EventKind::Opened)) {
            preview.shell.show(preview.display);
            continue;
        }
        const std::optional<PreviewCommand> command = preview.shell.takeCommand(event);
        if (!command)
            continue;
        const bool ends = co_await preview.handle(*command);
        if (ends)
            break;
    }
    // Written last, after any dialogs opened from the preview have ended. Closing the window gives
    // the same answer as Exit.
    SharedResponse = preview.print ? ResponseCompleted : ResponseCancelled;
}

} // namespace orv::reports
