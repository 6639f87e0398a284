#pragma once
// The window both print previews are built on: a window of the window layer whose client area
// holds a menu bar, a tool bar and the page area (the grid without zoom, or the zoomed page in a
// scroll area), with a status bar of two zones (the page text and the zoom text).
//
// Menu items, tool bar buttons, keys, spin fields and clicks on pages do not act by themselves:
// each queues a PreviewCommand and posts an event to the window, so the preview procedure sees
// them one at a time in its event loop (takeCommand()). Menus of the menu bar and the zoom pop-up
// open with QMenu::popup(), never with a nested event loop.

#include "framework/reports/page_view.h"
#include "framework/reports/preview_display.h"
#include "framework/reports/spin_field.h"
#include "report/report.h"
#include "ui/event.h"
#include "ui/window.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QString>
#include <QToolBar>
#include <QToolButton>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orv::reports {

enum class Command {
    Print,
    Exit,
    FirstPages,
    PreviousPages,
    NextPages,
    LastPages,
    MarkAll,
    UnmarkAll,
    Jump,          // the jump dialog
    GridDialog,    // the dialog of pages across and down
    Zoom,          // value: the ZoomMode
    Grid,          // value: across, second: down
    PageClicked,   // value: the page
    MarkClicked,   // value: the page
    PageSpin,      // value: the page typed or stepped to
    AcrossSpin,    // value: pages across
    DownSpin,      // value: pages down
    PointerOnPage, // value: the page under the pointer in the grid, 0 for none
};

struct PreviewCommand {
    Command command = Command::Exit;
    int value = 0;
    int second = 0;
};

// Tool bar icons, drawn here (the platform has no printer or magnifier icons of its own).
enum class ToolIcon { Print, Exit, Zoom, First, Previous, Next, Last, MarkAll, UnmarkAll, Jump, Thumbnails };
QIcon toolIcon(ToolIcon icon);

class PreviewShell {
public:
    // `marks`: the preview has one mark per page (the marking preview); they are owned by the
    // procedure and shown by the page widgets. `centred`: the grid is centred in the page area.
    PreviewShell(const QString& procedure, const ui::WindowLayout& layout, report::PreviewQueue queue,
                 const std::vector<bool>* marks, bool centred);
    ~PreviewShell();
    PreviewShell(const PreviewShell&) = delete;
    PreviewShell& operator=(const PreviewShell&) = delete;

    ui::Window& window() { return window_; }
    PageCache& pages() { return cache_; }

    // ---- building (before open) ----
    QMenu* addMenu(const QString& title);
    // A menu item (when `menu` is given) and a tool bar button (when `toolTip` is not empty)
    // sharing one action named `name` (tests find it by that name).
    QAction* addCommand(QMenu* menu, const QString& text, const QString& name, PreviewCommand command,
                        const QString& toolTip = {}, std::optional<ToolIcon> icon = {});
    // The zoom items of `menu` (texts in ZoomMode order) and the zoom tool bar button with its
    // pop-up "No Zoom", "Page Width", "50%" ... "300%", the current mode checked.
    void addZoomCommands(QMenu* menu, const QStringList& menuTexts, const QString& toolTip);
    // A tool bar button that runs `open` (a pop-up of its own) instead of queueing a command.
    QAction* addToolButton(const QString& name, const QString& toolTip, ToolIcon icon,
                           std::function<void(QToolButton* button)> open);
    // A labelled spin field on the tool bar that queues `command` with its value when changed.
    SpinField* addSpin(const QString& label, const QString& name, Command command, int low, int high,
                       const QString& toolTip);
    void addSeparator();
    // Keys of the preview: Page Up and Page Down queue previous and next pages; with
    // `scrollKeys`, Home, End and the arrows scroll the zoomed page and the numeric-pad plus and
    // minus keys queue page width and no zoom.
    void addKeys(bool scrollKeys);
    // The actions that move between pages (disabled for a single page) and the page spin.
    void setNavigation(std::vector<QAction*> actions, SpinField* pageSpin);

    void open();

    // ---- running ----
    // The command an event posted by send() carries; nothing for other events.
    std::optional<PreviewCommand> takeCommand(const ui::Event& event);
    void send(PreviewCommand command);
    // Shows the display: the grid or the zoomed page, the status texts, the page spin, the zoom
    // checks. Call after every change of the display or the marks.
    void show(const PreviewDisplay& display);
    QAction* action(const QString& name) const;
    // The page area's tool bar button of an action (pop-ups open below it).
    QToolButton* toolButton(QAction* action) const;
    // The zoomed page's scroll area (scroll keys) and the grid (pointer position for the magnifier).
    QScrollArea* scrollArea() const { return scroll_; }
    PageGridView* grid() const { return grid_; }
    // Where the preview's page area lies on the screen.
    QRect pageAreaOnScreen() const;

private:
    void showZoomPopup(QToolButton* button);
    void scrollBy(int dx, int dy);
    void scrollTo(bool top);
    QAction* addKey(const QKeySequence& key, std::function<void()> act);

    ui::Window window_;
    PageCache cache_;
    const std::vector<bool>* marks_;
    bool centred_;
    QPointer<QMenuBar> menuBar_;
    QPointer<QToolBar> toolBar_;
    QPointer<QStackedWidget> stack_;
    QPointer<PageGridView> grid_;
    QPointer<QScrollArea> scroll_;
    QPointer<ZoomedPageView> zoomed_;
    std::unique_ptr<QMenu> zoomPopup_;
    std::map<ZoomMode, std::vector<QPointer<QAction>>> zoomChecks_;
    std::vector<QPointer<QAction>> navigation_;
    QPointer<SpinField> pageSpin_;
    std::map<Command, QPointer<SpinField>> spins_;
    std::deque<PreviewCommand> commands_;
    ZoomMode shownZoom_ = ZoomMode::None;
};

} // namespace orv::reports
