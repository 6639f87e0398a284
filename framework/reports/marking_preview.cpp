/*
 * Runs the marking preview as an event loop and hands its result to the print step. MarkingPreview
 * turns window events into PreviewCommands, and Marking::handle applies each one to the display
 * state or the marks and then redraws through the shell. The magnifier runs beside this on its own
 * task, tied to the preview by a shared link. The result travels through the globals SharedRequest
 * and SharedResponse, which markAndPrint reads as soon as the preview has ended, before it opens
 * the print options.
 */
#include "framework/reports/marking_preview.h"

#include "framework/reports/magnifier.h"
#include "framework/reports/page_selection.h"
#include "framework/reports/preview_dialogs.h"
#include "framework/reports/preview_shell.h"
#include "framework/reports/print_options.h"
#include "framework/reports/thumbnail_chooser.h"
#include "framework/requests.h"

#include <QCursor>
#include <QMenu>
#include <QToolButton>

namespace orv::reports {

namespace {

ui::WindowLayout markingLayout() {
    return ui::WindowLayout{.caption = QStringLiteral(" Report Preview"),
                            .size = {315, 200},
                            .resizable = true,
                            .maximised = true,
                            .statusZones = {-1, 100}};
}

// State of one open preview: the marks, the display position and zoom, and the magnifier if there
// is one. The shell and several callbacks hold pointers into this object, so it must stay at one
// address while the window is open.
class Marking {
public:
    explicit Marking(const report::PreviewQueue& queue)
        : marks_(std::size_t(queue.size()), true),
          shell_(markingPreviewName, markingLayout(), queue, &marks_, true) {
        display_.pageCount = int(queue.size());
        display_.maxAcross = ThumbnailChooser::columns;
        display_.maxDown = ThumbnailChooser::rows;
        // Comes last because the page spin field takes its range from display_.pageCount.
        build();
    }
    // The magnifier's task is separate and would otherwise keep its window up after the preview
    // has gone.
    ~Marking() { closeMagnifier(); }

    PreviewShell& shell() { return shell_; }
    const PreviewDisplay& display() const { return display_; }
    const std::vector<bool>& marks() const { return marks_; }
    bool print() const { return print_; }

    // Answers whether the preview ends (print() then says how).
    Task<bool> handle(PreviewCommand command);
    void refresh() { shell_.show(display_); }

private:
    void build();
    void setAllMarks(bool marked);
    void toggleMark(int page);
    void pointerOn(int page);
    void closeMagnifier();
    void openChooser(QToolButton* button);

    // One entry per page, page 1 at index 0. Declared before shell_, which receives its address,
    // so the marks are built first and destroyed last.
    std::vector<bool> marks_;
    PreviewShell shell_;
    PreviewDisplay display_;
    std::shared_ptr<MagnifierLink> magnifier_;
    // 0 when no magnifier is running, otherwise the 1-based page it was started for.
    int magnifiedPage_ = 0;
    // Set by the Print command alone, so closing the window by other means counts as a cancel.
    bool print_ = false;
};

void Marking::build() {
    const auto command = [this](QMenu* menu, const char* text, const char* name, Command what,
                                const char* tip, ToolIcon icon) {
        return shell_.addCommand(menu, QString::fromUtf8(text), QString::fromLatin1(name), {what},
                                 QString::fromUtf8(tip), icon);
    };
    QMenu* file = shell_.addMenu(QStringLiteral("&File"));
    command(file, "&Print...", "print", Command::Print, "Print report", ToolIcon::Print);
    command(file, "E&xit", "exit", Command::Exit, "Exit without printing", ToolIcon::Exit);
    QMenu* zoom = shell_.addMenu(QStringLiteral("&Zoom"));
    shell_.addZoomCommands(zoom,
                           {QStringLiteral("&No Zoom"), QStringLiteral("&Page width"),
                            QStringLiteral("&50 percent"), QStringLiteral("&75 percent"),
                            QStringLiteral("&100 percent"), QStringLiteral("&200 percent"),
                            QStringLiteral("&300 percent")},
                           QStringLiteral("Zoom page"));
    shell_.addSeparator();
    QMenu* pages = shell_.addMenu(QStringLiteral("&Pages"));
    QAction* first =
        command(pages, "&First page(s)", "first", Command::FirstPages, "First page(s)", ToolIcon::First);
    QAction* previous = command(pages, "&Previous page(s)", "previous", Command::PreviousPages,
                                "Previous page(s)", ToolIcon::Previous);
    QAction* next =
        command(pages, "&Next page(s)", "next", Command::NextPages, "Next page(s)", ToolIcon::Next);
    QAction* last =
        command(pages, "&Last page(s)", "last", Command::LastPages, "Last page(s)", ToolIcon::Last);
    shell_.addSeparator();
    pages->addSeparator();
    command(pages, "&Mark all pages", "markAll", Command::MarkAll, "Mark all pages", ToolIcon::MarkAll);
    command(pages, "&Unmark all pages", "unmarkAll", Command::UnmarkAll, "Unmark all pages",
            ToolIcon::UnmarkAll);
    shell_.addSeparator();
    pages->addSeparator();
    QAction* jump = command(pages, "&Jump to page...", "jump", Command::Jump, "Jump to page", ToolIcon::Jump);
    shell_.addCommand(pages, QStringLiteral("&Show thumbnails..."), QStringLiteral("showThumbnails"),
                      {Command::GridDialog});
    shell_.addToolButton(QStringLiteral("thumbnails"), QStringLiteral("Thumbnails"), ToolIcon::Thumbnails,
                         [this](QToolButton* button) { openChooser(button); });
    shell_.addSeparator();
    SpinField* page = shell_.addSpin(QStringLiteral("Page:"), QStringLiteral("pageSpin"), Command::PageSpin,
                                     1, display_.pageCount,
                                     QStringLiteral("From page number 1 to %1").arg(display_.pageCount));
    shell_.setNavigation({first, previous, next, last, jump}, page);
    shell_.addKeys(true);
    QObject::connect(shell_.grid(), &PageGridView::pointerMoved, shell_.grid(),
                     [this](int on, double height) {
                         // The height goes straight to the view, without a command or a redraw of
                         // the preview. view() is null until the magnifier's task has built its
                         // window and again once it closes, and the page test drops a height that
                         // belongs to a page other than the magnified one.
                         if (magnifier_ && magnifiedPage_ == on && magnifier_->view())
                             magnifier_->view()->setFocusHeight(height);
                     });
}

Task<bool> Marking::handle(PreviewCommand command) {
    // Any other command may change what is on screen or open a dialog, so the magnifier goes
    // first. Pointer commands are left to pointerOn, which keeps the window while the page stays
    // the same.
    if (command.command != Command::PointerOnPage)
        closeMagnifier();
    switch (command.command) {
    case Command::Print:
        print_ = true;
        co_return true;
    case Command::Exit:
        co_return true;
    case Command::FirstPages:
        display_.firstPages();
        break;
    case Command::PreviousPages:
        display_.previousPages();
        break;
    case Command::NextPages:
        display_.nextPages();
        break;
    case Command::LastPages:
        display_.lastPages();
        break;
    case Command::MarkAll:
    case Command::UnmarkAll:
        setAllMarks(command.command == Command::MarkAll);
        break;
    case Command::Jump: {
        if (!display_.navigable())
            break;
        const std::optional<int> page = co_await jumpToPageNumber(shell_.window(), display_.currentPage, display_.pageCount);
        // Without an answer from the dialog the position stays as it was.
        if (page)
            display_.jumpTo(*page);
        break;
    }
    case Command::GridDialog: {
        const std::optional<std::pair<int, int>> grid = co_await pagesToShow(shell_.window(), display_.across, display_.down);
        if (grid)
            display_.setGrid(grid->first, grid->second);
        break;
    }
    case Command::Grid:
        display_.setGrid(command.value, command.second);
        break;
    case Command::Zoom:
        display_.zoom = ZoomMode(command.value);
        break;
    case Command::PageClicked:
        // A click toggles between grid and single page: in the grid it makes the clicked page
        // current and fits it to the width, and when zoomed it returns to the grid.
        if (display_.zoomed()) {
            display_.zoom = ZoomMode::None;
        } else {
            display_.currentPage = command.value;
            display_.zoom = ZoomMode::PageWidth;
        }
        break;
    case Command::MarkClicked:
        toggleMark(command.value);
        break;
    case Command::PageSpin:
        display_.jumpTo(command.value);
        break;
    case Command::PointerOnPage:
        pointerOn(command.value);
        // Skips the refresh, since moving the pointer changes neither the display state nor the
        // marks.
        co_return false;
    default:
        break;
    }
    refresh();
    co_return false;
}

void Marking::setAllMarks(bool marked) {
    // Overwrites the values in place; the vector keeps its size and address, which the shell
    // relies on.
    std::fill(marks_.begin(), marks_.end(), marked);
}

void Marking::toggleMark(int page) {
    if (page >= 1 && page <= int(marks_.size()))
        marks_[std::size_t(page - 1)] = !marks_[std::size_t(page - 1)];
}

// Makes the magnifier follow the pointer, where page 0 means it is over no page. Going from page 3
// to page 4 closes the window of page 3 and starts another for page 4.
void Marking::pointerOn(int page) {
    if (page == magnifiedPage_)
        return;
    closeMagnifier();
    // Checked after the close, so leaving the pages still takes the old magnifier down.
    if (page == 0 || display_.zoomed() || !shell_.window().isOpen())
        return;
    magnifiedPage_ = page;
    // Each magnifier needs a new link, because a link that has been asked to close stays that way.
    magnifier_ = std::make_shared<MagnifierLink>();
    const QRect geometry = magnifierGeometry(shell_.pageAreaOnScreen(), QCursor::pos().y());
    startMagnifier(magnifier_, shell_.pages().fileName(page), geometry);
}

void Marking::closeMagnifier() {
    if (magnifier_)
        magnifier_->requestClose();
    // Only the preview's share is dropped; the task holds its own share and can still read the
    // close request from the link.
    magnifier_.reset();
    magnifiedPage_ = 0;
}

void Marking::openChooser(QToolButton* button) {
    // Opening the chooser does not pass through handle, so the magnifier has to be closed here.
    closeMagnifier();
    auto* chooser = new ThumbnailChooser(shell_.window().clientWidget());
    QObject::connect(chooser, &ThumbnailChooser::chosen, chooser, [this](int across, int down) {
        // The choice comes back as a Grid command, so the loop in MarkingPreview applies it like
        // any other command.
        shell_.send({Command::Grid, across, down});
    });
    // The chooser opens below its button, or below the client area when there is no button.
    QWidget* anchor = button ? static_cast<QWidget*>(button) : shell_.window().clientWidget();
    chooser->popUp(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

} // namespace

Proc MarkingPreview(report::PreviewQueue& queue) {
    // Clears any answer left by an earlier dialog before the window opens.
    SharedRequest = RequestNone;
    SharedResponse = 0;
    Marking preview(queue);
    preview.shell().open();
    preview.refresh();
    for (;;) {
        const ui::Event event = co_await preview.shell().window().nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        // The layout depends on the window's size, so it is redone on opening and after each
        // resize.
        if (event.is(ui::EventKind::Sized) || event.is(ui::EventKind::Opened)) {
            preview.refresh();
            continue;
        }
        const std::optional<PreviewCommand> command = preview.shell().takeCommand(event);
        if (!command)
            continue;
        const bool ends = co_await preview.handle(*command);
        if (ends)
            break;
    }
    if (preview.print()) {
        // The queue is cut down only now, after the loop, because marks and page numbers count the
        // full queue while the preview is open. With pages 2 and 4 of 5 unmarked and page 3
        // current, three pages remain and the answer is 2.
        SharedRequest = keepMarkedPages(queue, preview.marks(), preview.display().currentPage);
        SharedResponse = ResponseCompleted;
    } else {
        SharedRequest = RequestNone;
        SharedResponse = ResponseCancelled;
    }
}

// Works on its own copy of the queue, so the caller's pages stay complete. procedureResponse is a
// reference and must outlive the returned task; it is left untouched when the run did not
// complete.
Task<> markAndPrint(report::PreviewQueue queue, QString jobName, std::int32_t& procedureResponse) {
    if (procedureResponse != ResponseCompleted)
        co_return;
    SharedRequest = RequestNone;
    co_await MarkingPreview(queue);
    // Both answers are copied out before SharedRequest is reset and the next dialog runs.
    const int currentPage = SharedRequest;
    const bool toPrint = SharedResponse == ResponseCompleted;
    SharedRequest = RequestNone;
    // Printing with every page unmarked leaves an empty queue, and then the options dialog is
    // skipped.
    if (toPrint && !queue.isEmpty())
        co_await PrintOptions(queue, currentPage, jobName, procedureResponse);
    procedureResponse = ResponseCancelled;
}

} // namespace orv::reports
