/*
 * Builds the window of a print preview and carries traffic both ways between its widgets and the
 * procedure that runs it. Clicks, menu choices, spin changes and paging keys become
 * PreviewCommands: send queues one and posts an event, and the procedure passes its events to
 * takeCommand to get it back. In return, show copies a PreviewDisplay into the page views, status
 * bar, check marks and spin fields, without causing new commands. Scrolling and opening the zoom
 * popup stay inside the shell and send nothing.
 */
#include "framework/reports/preview_shell.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv::reports {

namespace {

// The Posted event value that says "a preview command is queued".
constexpr int commandPosted = 0x5052; // "PR"
// Pixels the zoomed page moves for one press of an arrow key.
constexpr int arrowScroll = 25;
constexpr int iconPixels = 20;

// The numeric pad's plus and minus keys, read from the key events themselves: a shortcut for
// them is never matched under X11, whose key map offers the key without the keypad modifier.
class KeypadZoomKeys : public QObject {
public:
    KeypadZoomKeys(QObject* parent, std::function<void(ZoomMode)> zoom)
        : QObject(parent), zoom_(std::move(zoom)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // The plus and minus of the main key block lack the keypad modifier and go on to the
        // widget, as do the other keys.
        if (!(key->modifiers() & Qt::KeypadModifier) ||
            (key->key() != Qt::Key_Plus && key->key() != Qt::Key_Minus))
            return false;
        zoom_(key->key() == Qt::Key_Plus ? ZoomMode::PageWidth : ZoomMode::None);
        // Ends the handling of the key. Passed on, it could climb from the zoomed page to the
        // scroll area, which has the same filter, and send the zoom a second time.
        return true;
    }

private:
    std::function<void(ZoomMode)> zoom_;
};

// Fills an arrowhead 6 wide and 12 high, centred on the middle of a 20 pixel icon; x is its left
// edge whichever way it points.
void triangle(QPainter& p, bool pointsLeft, qreal x) {
    QPainterPath path;
    if (pointsLeft) {
        path.moveTo(x + 6, 4);
        path.lineTo(x, 10);
        path.lineTo(x + 6, 16);
    } else {
        path.moveTo(x, 4);
        path.lineTo(x + 6, 10);
        path.lineTo(x, 16);
    }
    path.closeSubpath();
    p.fillPath(path, QColor(0, 0, 128));
}

// Coordinates are those of the 20 x 20 pixmap that toolIcon prepares. The outline pen set first
// holds for the cases that do not set their own.
void drawTool(QPainter& p, ToolIcon icon) {
    const QPen outline(QColor(32, 32, 32), 1.2);
    p.setPen(outline);
    switch (icon) {
    case ToolIcon::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 8, 6));
        p.setBrush(QColor(160, 160, 160));
        p.drawRoundedRect(QRectF(2, 8, 16, 7), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 13, 8, 5));
        break;
    case ToolIcon::Exit:
        p.setPen(QPen(QColor(176, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 5), QPointF(15, 15));
        p.drawLine(QPointF(15, 5), QPointF(5, 15));
        break;
    case ToolIcon::Zoom:
        p.setBrush(QColor(220, 235, 255));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.setPen(QPen(QColor(32, 32, 32), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(17, 17));
        break;
    // The bar spans 4 to 6 and the triangles 7 to 13 and 12 to 18, overlapping by one so that they
    // read as one double arrow.
    case ToolIcon::First:
        p.fillRect(QRectF(4, 4, 2, 12), QColor(0, 0, 128));
        triangle(p, true, 7);
        triangle(p, true, 12);
        break;
    case ToolIcon::Previous:
        triangle(p, true, 7);
        break;
    case ToolIcon::Next:
        triangle(p, false, 7);
        break;
    case ToolIcon::Last:
        triangle(p, false, 3);
        triangle(p, false, 8);
        p.fillRect(QRectF(15, 4, 2, 12), QColor(0, 0, 128));
        break;
    // Two overlapping mark icons stand for "all pages"; they come from drawMarkIcon, so a change
    // there alters these buttons too.
    case ToolIcon::MarkAll:
    case ToolIcon::UnmarkAll:
        drawMarkIcon(p, QRect(1, 1, 12, 12), icon == ToolIcon::MarkAll);
        drawMarkIcon(p, QRect(7, 7, 12, 12), icon == ToolIcon::MarkAll);
        break;
    case ToolIcon::Jump:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 2, 9, 12));
        p.setPen(QPen(QColor(0, 0, 128), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 14), QPointF(9, 8));
        p.drawLine(QPointF(9, 8), QPointF(5, 8));
        p.drawLine(QPointF(9, 8), QPointF(9, 12));
        break;
    case ToolIcon::Thumbnails:
        p.setBrush(Qt::white);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column)
                p.drawRect(QRectF(2 + column * 6, 3 + row * 7, 4.5, 6));
        }
        break;
    }
}

} // namespace

QIcon toolIcon(ToolIcon icon) {
    QPixmap pixmap(iconPixels, iconPixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawTool(painter, icon);
    // The painter must let go of the pixmap before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

// Only the marks pointer is kept, so the caller's vector must outlive the shell; show hands it to
// the views each time. A null pointer means a preview without marks.
PreviewShell::PreviewShell(const QString& procedure, const ui::WindowLayout& layout,
                           report::PreviewQueue queue, const std::vector<bool>* marks, bool centred)
    : window_(procedure, layout), cache_(std::move(queue)), marks_(marks), centred_(centred) {
    QWidget* client = window_.clientWidget();
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    menuBar_ = new QMenuBar(client);
    // Keeps the menu bar inside this layout on platforms that would move it to the system's own
    // bar.
    menuBar_->setNativeMenuBar(false);
    toolBar_ = new QToolBar(client);
    toolBar_->setIconSize(QSize(iconPixels, iconPixels));
    stack_ = new QStackedWidget(client);
    // Both views hold a reference to cache_, so they share the page images and must not be used
    // after the cache is gone.
    grid_ = new PageGridView(cache_, stack_);
    scroll_ = new QScrollArea(stack_);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    // Created without a parent because setWidget hands it to the scroll area, which then owns it.
    zoomed_ = new ZoomedPageView(cache_);
    scroll_->setWidget(zoomed_);
    stack_->addWidget(grid_);
    stack_->addWidget(scroll_);
    column->addWidget(menuBar_);
    column->addWidget(toolBar_);
    // The stretch of 1 gives the page area the height that the menu bar and tool bar leave.
    column->addWidget(stack_, 1);

    QObject::connect(grid_, &PageGridView::pageClicked, grid_, [this](int page) {
        send({Command::PageClicked, page});
    });
    QObject::connect(grid_, &PageGridView::markClicked, grid_, [this](int page) {
        send({Command::MarkClicked, page});
    });
    // Tells of entering or leaving a cell only. The grid's pointerMoved is not connected here, and
    // the zoomed page has no pointer signals.
    QObject::connect(grid_, &PageGridView::pointerOverPage, grid_, [this](int page) {
        send({Command::PointerOnPage, page});
    });
    QObject::connect(zoomed_, &ZoomedPageView::pageClicked, zoomed_, [this](int page) {
        send({Command::PageClicked, page});
    });
    QObject::connect(zoomed_, &ZoomedPageView::markClicked, zoomed_, [this](int page) {
        send({Command::MarkClicked, page});
    });
}

PreviewShell::~PreviewShell() = default;

QMenu* PreviewShell::addMenu(const QString& title) {
    return menuBar_->addMenu(title);
}

// The tool tip also decides the placement: an action with one goes on the tool bar, an action
// without one does not. With neither a menu nor a tool tip it appears in no bar and can only be
// reached through the returned pointer or by its name.
QAction* PreviewShell::addCommand(QMenu* menu, const QString& text, const QString& name,
                                  PreviewCommand command, const QString& toolTip,
                                  std::optional<ToolIcon> icon) {
    // The client widget is the parent so that action() can find it by its object name.
    auto* action = new QAction(text, window_.clientWidget());
    action->setObjectName(name);
    if (icon)
        action->setIcon(toolIcon(*icon));
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    QObject::connect(action, &QAction::triggered, action, [this, command] { send(command); });
    if (menu)
        menu->addAction(action);
    if (!toolTip.isEmpty())
        toolBar_->addAction(action);
    return action;
}

// Menu texts are matched to zoomModes by position. If there are fewer texts than modes, the
// remaining modes are offered in the popup only.
void PreviewShell::addZoomCommands(QMenu* menu, const QStringList& menuTexts, const QString& toolTip) {
    // Indexed together with zoomModes, so it needs the same order and at least as many entries.
    static const char* const popupTexts[] = {"No Zoom", "Page Width", "50%", "75%", "100%", "200%", "300%"};
    zoomPopup_ = std::make_unique<QMenu>();
    for (std::size_t i = 0; i < std::size(zoomModes); ++i) {
        const ZoomMode mode = zoomModes[i];
        const PreviewCommand command{Command::Zoom, int(mode)};
        if (menu && int(i) < menuTexts.size()) {
            // No tool tip is passed, which keeps these entries off the tool bar.
            QAction* item = addCommand(menu, menuTexts[int(i)], QStringLiteral("zoom%1").arg(i), command);
            item->setCheckable(true);
            // The menu entry and the popup entry of a mode are listed together so that show ticks
            // both. A click toggles a checkable entry by itself, and the next show puts it right.
            zoomChecks_[mode].push_back(item);
        }
        auto* choice = zoomPopup_->addAction(QString::fromLatin1(popupTexts[i]));
        choice->setObjectName(QStringLiteral("popupZoom%1").arg(i));
        choice->setCheckable(true);
        QObject::connect(choice, &QAction::triggered, choice, [this, command] { send(command); });
        zoomChecks_[mode].push_back(choice);
        if (mode == ZoomMode::None)
            zoomPopup_->addSeparator();
    }
    addToolButton(QStringLiteral("zoomButton"), toolTip, ToolIcon::Zoom,
                  [this](QToolButton* button) { showZoomPopup(button); });
}

QAction* PreviewShell::addToolButton(const QString& name, const QString& toolTip, ToolIcon icon,
                                     std::function<void(QToolButton* button)> open) {
    auto* action = new QAction(toolIcon(icon), toolTip, window_.clientWidget());
    action->setObjectName(name);
    action->setToolTip(toolTip);
    toolBar_->addAction(action);
    // The button is looked up at the click, not now. It may come out null, which showZoomPopup
    // allows for.
    QObject::connect(action, &QAction::triggered, action,
                     [this, action, open = std::move(open)] { open(toolButton(action)); });
    return action;
}

SpinField* PreviewShell::addSpin(const QString& label, const QString& name, Command command, int low,
                                 int high, const QString& toolTip) {
    auto* holder = new QWidget(toolBar_);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(4, 0, 4, 0);
    auto* spin = new SpinField(holder);
    spin->setObjectName(name);
    // Set before the signal is connected: a minimum of 1 moves the field off its initial 0, which
    // would otherwise send a command. A high below low gives a range of one value.
    spin->setRange(low, std::max(low, high));
    spin->setToolTip(toolTip);
    // Typing 12 then reports 12 once, on Enter or when the focus leaves, instead of 1 and then 12.
    spin->setKeyboardTracking(false);
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label, holder);
        caption->setBuddy(spin);
        row->addWidget(caption);
    }
    row->addWidget(spin);
    toolBar_->addWidget(holder);
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [this, command](int value) {
        send({command, value});
    });
    // One field is kept per command; a second one for the same command would replace the first
    // here, and show would no longer update the first.
    spins_[command] = spin;
    return spin;
}

void PreviewShell::addSeparator() {
    toolBar_->addSeparator();
}

QAction* PreviewShell::addKey(const QKeySequence& key, std::function<void()> act) {
    auto* action = new QAction(window_.clientWidget());
    action->setShortcut(key);
    // The key works while the focus is on the client widget or inside it, which is why the action
    // must also be added to that widget.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window_.clientWidget()->addAction(action);
    QObject::connect(action, &QAction::triggered, action, std::move(act));
    return action;
}

// Page Up and Page Down go through the command queue because they change the pages shown. The
// scroll keys move the scroll bars at once and leave the display state alone.
void PreviewShell::addKeys(bool scrollKeys) {
    addKey(QKeySequence(Qt::Key_PageUp), [this] { send({Command::PreviousPages}); });
    addKey(QKeySequence(Qt::Key_PageDown), [this] { send({Command::NextPages}); });
    if (!scrollKeys)
        return;
    addKey(QKeySequence(Qt::Key_Home), [this] { scrollTo(true); });
    addKey(QKeySequence(Qt::Key_End), [this] { scrollTo(false); });
    addKey(QKeySequence(Qt::Key_Up), [this] { scrollBy(0, -arrowScroll); });
    addKey(QKeySequence(Qt::Key_Down), [this] { scrollBy(0, arrowScroll); });
    addKey(QKeySequence(Qt::Key_Left), [this] { scrollBy(-arrowScroll, 0); });
    addKey(QKeySequence(Qt::Key_Right), [this] { scrollBy(arrowScroll, 0); });
    auto* keypad = new KeypadZoomKeys(window_.clientWidget(), [this](ZoomMode mode) {
        send({Command::Zoom, int(mode)});
    });
    // The filter is on the page areas alone, so a keypad plus typed in a spin field does not zoom.
    // All three are needed because a key goes to whichever of them has the focus.
    for (QWidget* pageArea : std::initializer_list<QWidget*>{grid_, scroll_, zoomed_})
        pageArea->installEventFilter(keypad);
}

// Replaces the earlier set; show enables these only when there is more than one page. The spin
// field may be null.
void PreviewShell::setNavigation(std::vector<QAction*> actions, SpinField* pageSpin) {
    navigation_.assign(actions.begin(), actions.end());
    pageSpin_ = pageSpin;
}

void PreviewShell::open() {
    window_.open();
    // Puts the focus inside the client widget, so that the shortcuts work before the first click.
    grid_->setFocus();
}

// Takes one command for each posted event, oldest first. Any other event, or an empty queue, gives
// nothing and leaves the event to the caller.
std::optional<PreviewCommand> PreviewShell::takeCommand(const ui::Event& event) {
    if (!event.is(ui::EventKind::Posted) || event.value != commandPosted || commands_.empty())
        return std::nullopt;
    PreviewCommand command = commands_.front();
    commands_.pop_front();
    return command;
}

// The command waits in commands_ and the event only announces it, so it is queued before the event
// is posted.
void PreviewShell::send(PreviewCommand command) {
    commands_.push_back(command);
    window_.post(ui::EventKind::Posted, 0, commandPosted);
}

// Call this after each change of the display state; the widgets do not follow the state by
// themselves.
void PreviewShell::show(const PreviewDisplay& display) {
    if (!display.zoomed()) {
        stack_->setCurrentWidget(grid_);
        grid_->showPages(display.currentPage, display.across, display.down, marks_, centred_);
    } else {
        const QSize page = cache_.pagePixels(window_.clientWidget()->logicalDpiX());
        // Keeps 28 pixels free for the icon beside the page when there are marks, so that page
        // width zoom does not push it out of view.
        const int markRoom = marks_ ? markIconSize + 8 : 0;
        // The scroll area's viewport has its size only once shown: measure from the page area.
        const int available = stack_->width() - 2 * scroll_->frameWidth() -
                              scroll_->verticalScrollBar()->sizeHint().width() - markRoom;
        // The scroll bar's width is taken off whether or not it shows. With a stack 900 wide, a
        // frame of 1, a scroll bar of 16 and marks, 854 is available; a page 816 wide then gets a
        // factor of about 1.05.
        const double factor = zoomFactor(display.zoom, available, page.width());
        zoomed_->showPage(display.currentPage, (QSizeF(page) * factor).toSize(), marks_);
        stack_->setCurrentWidget(scroll_);
        // Compares with the zoom of the previous call, so shownZoom_ must be updated after it. The
        // focus is taken even from a spin field, so that arrow and keypad keys act on the page.
        if (display.zoom != shownZoom_ || !scroll_->hasFocus())
            scroll_->setFocus();
    }
    shownZoom_ = display.zoom;
    window_.setStatusText(0, display.statusText());
    window_.setStatusText(1, display.zoomStatus());
    for (auto& [mode, actions] : zoomChecks_) {
        for (const auto& action : actions) {
            if (action)
                action->setChecked(mode == display.zoom);
        }
    }
    const bool navigable = display.navigable();
    for (const auto& action : navigation_) {
        if (action)
            action->setEnabled(navigable);
    }
    const auto setSpin = [](SpinField* spin, int value) {
        if (!spin)
            return;
        // Without the blocker, setting the value would send the field's own command and the
        // preview would answer its own refresh.
        const QSignalBlocker quiet(spin);
        spin->setValue(value);
    };
    if (pageSpin_) {
        pageSpin_->setEnabled(navigable);
        setSpin(pageSpin_, display.currentPage);
    }
    // Looked up with find because a preview may have no such field, and operator[] would add an
    // empty entry.
    if (auto across = spins_.find(Command::AcrossSpin); across != spins_.end())
        setSpin(across->second, display.across);
    if (auto down = spins_.find(Command::DownSpin); down != spins_.end())
        setSpin(down->second, display.down);
}

QAction* PreviewShell::action(const QString& name) const {
    // Searches all levels below the client widget and gives null for an unknown name. The popup's
    // entries belong to the parentless zoomPopup_ and are not found here.
    return window_.clientWidget()->findChild<QAction*>(name);
}

QToolButton* PreviewShell::toolButton(QAction* action) const {
    // Null when the action is not on the tool bar or is shown there by another kind of widget.
    return qobject_cast<QToolButton*>(toolBar_->widgetForAction(action));
}

QRect PreviewShell::pageAreaOnScreen() const {
    return QRect(stack_->mapToGlobal(QPoint(0, 0)), stack_->size());
}

void PreviewShell::showZoomPopup(QToolButton* button) {
    // Opens below the button, or below the tool bar when there is none. popup() returns at once,
    // and the choice arrives later as a Zoom command.
    QWidget* anchor = button ? static_cast<QWidget*>(button) : toolBar_.data();
    zoomPopup_->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

void PreviewShell::scrollBy(int dx, int dy) {
    // The scroll bars hold the value within their range, so a step past the edge stops there.
    scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->value() + dx);
    scroll_->verticalScrollBar()->setValue(scroll_->verticalScrollBar()->value() + dy);
}

void PreviewShell::scrollTo(bool top) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    bar->setValue(top ? bar->minimum() : bar->maximum());
}

} // namespace orv::reports
