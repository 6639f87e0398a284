/*
 * Runs a window as a queue of events that its task awaits: filters on the widgets turn focus,
 * keys, close requests and resizing into events, post queues them and wakes the task, and
 * NextEvent hands them out one by one. Constructing a window builds its widgets, open or
 * openInactive shows them, and close deletes them for good. Windows opened with open stack up per
 * task: the last is in use, and the one it covers is disabled until it closes. Placement is
 * exchanged in dialog units.
 */
#include "ui/window.h"

#include "tasks/task_runner.h"
#include "ui/controls_internal.h"
#include "ui/frame.h"
#include "ui/keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace orv::ui {

// The widget of a window: the area holding the controls and, below it, the window's own status
// bar when its layout has one. It is the top-level window when there is no document area.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window& window) : window_(window), controls_(new ControlsArea(window, this)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(controls_, 1);
    }

    QWidget* controls() const { return controls_; }
    QStatusBar* statusBar = nullptr;
    std::vector<QLabel*> zones;

    // The area the controls are placed in; it follows the window's size and reports it.
    class ControlsArea : public QWidget {
    public:
        ControlsArea(Window& window, QWidget* parent) : QWidget(parent), window_(window) {}
        // build sets the design size as the minimum, so adjustSize in showFrame opens the window
        // at the size it was designed with.
        QSize sizeHint() const override { return minimumSize(); }

    protected:
        void resizeEvent(QResizeEvent*) override { window_.clientResized(); }

    private:
        Window& window_;
    };

protected:
    void closeEvent(QCloseEvent* event) override {
        // userMayClose agrees only once Window::close has run; until then the event is ignored, so
        // Qt does not hide the widget behind the procedure's back.
        if (window_.userMayClose(event))
            return;
        event->ignore();
    }

private:
    Window& window_;
    ControlsArea* controls_;
};

namespace {

// Holds windows from their opening to their closing, in the order they were opened; the pointers
// own nothing.
std::vector<Window*>& registry() {
    static std::vector<Window*> windows;
    return windows;
}

// The windows a task has open, in the order they were opened: the last one is the one in use.
struct WindowStack {
    std::vector<Window*> windows;
};

// Held per task through taskLocal. NextEvent overwrites it only with an event that carries a key,
// so the last key stays readable while events without one are taken.
struct PendingKey {
    int key = 0;
};

// Kinds that only say that something happened, not how often: post drops one while another of its
// kind is queued. A timer that fires three times while the task is busy yields one Timer event.
bool coalesces(EventKind kind) {
    return kind == EventKind::Timer || kind == EventKind::Sized || kind == EventKind::FocusRegained;
}

bool isTabKey(int key) {
    return key == TabKey || key == ShiftTabKey;
}

} // namespace

// Sees every input event of every control widget of one window before the widget does.
class ControlFilter : public QObject {
public:
    explicit ControlFilter(Window& window) : window_(window) {}

    // Input reaches the innermost widget, so the descendants a control has by now are all mapped
    // to it. addControl calls this before anything is placed on a container, so later children
    // belong to their own controls.
    void watch(Control& control) {
        QWidget* widget = control.widget();
        watch(widget, control);
        for (QWidget* child : widget->findChildren<QWidget*>())
            watch(child, control);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto found = owners_.find(watched);
        if (found == owners_.end())
            return false;
        Control& control = *found->second;
        switch (event->type()) {
        case QEvent::FocusIn:
            window_.focusArrived(control);
            window_.controlFocused(control);
            return false;
        case QEvent::FocusOut:
            // Qt names the new focus widget before it sends FocusOut, and sends FocusOut before
            // FocusIn: leaving can see where the focus goes, and a refusal is noted before
            // focusArrived looks for it.
            leaving(control);
            return false;
        case QEvent::ShortcutOverride:
            // Accepting the override makes Qt deliver the key as a plain KeyPress instead of
            // setting off a shortcut, so handleKey gets to see it.
            if (window_.claimsKey(&control, keyCode(static_cast<QKeyEvent&>(*event))))
                event->accept();
            return false;
        case QEvent::KeyPress: {
            auto& key = static_cast<QKeyEvent&>(*event);
            return window_.handleKey(&control, keyCode(key), key.text());
        }
        case QEvent::MouseButtonDblClick:
            return control.alerts(MouseLeftDouble) && window_.handleKey(&control, MouseLeftDouble, {});
        default:
            return false;
        }
    }

private:
    void watch(QWidget* widget, Control& control) {
        owners_.emplace(widget, &control);
        widget->installEventFilter(this);
        // Without this a new object at a dead widget's address would be taken for the old control.
        // The filter is the context object, so the connection ends with it.
        QObject::connect(widget, &QObject::destroyed, this, [this](QObject* gone) { owners_.erase(gone); });
    }

    // An entry is completed when the focus goes to another control of the same window, not when
    // the window itself loses the focus.
    void leaving(Control& control) {
        // No focus widget means the application lost the focus, one outside the client area is not
        // this window's entry, and one inside the same control is a move between its own parts.
        QWidget* next = QApplication::focusWidget();
        QWidget* client = window_.clientWidget();
        if (!next || !client || !client->isAncestorOf(next) || control.widget()->isAncestorOf(next))
            return;
        if (!control.left())
            window_.refusedLeaving(next);
    }

    Window& window_;
    std::map<QObject*, Control*> owners_;
};

// Keys pressed while the window itself has the focus, not one of its controls: a window without
// a control that takes the focus (its client area has it), or its frame once the user clicked it.
// Keys passed up from a control are not taken again.
class WindowKeyFilter : public QObject {
public:
    explicit WindowKeyFilter(Window& window) : window_(window) {}

    void watch(QWidget* widget) {
        if (widget)
            widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        QWidget* focused = QApplication::focusWidget();
        if ((focused && focused != watched) || window_.isDisabledForCallee())
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        if (event->type() == QEvent::ShortcutOverride) {
            if (window_.claimsKey(nullptr, keyCode(key)))
                event->accept();
            return false;
        }
        return window_.handleKey(nullptr, keyCode(key), key.text());
    }

private:
    Window& window_;
};

// Close requests and placement changes of the window's outermost widget.
class FrameFilter : public QObject {
public:
    explicit FrameFilter(Window& window) : window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Close:
            if (!window_.userMayClose(static_cast<QCloseEvent*>(event))) {
                event->ignore();
                return true;
            }
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            window_.frameMoved();
            return false;
        default:
            return false;
        }
    }

private:
    Window& window_;
};

Window::Window(const QString& procedure, const WindowLayout& layout)
    : procedure_(procedure), layout_(layout), task_(&currentTask()) {
    build();
    // Comes after build, which can throw on a bad layout: a constructor that throws runs no
    // destructor, and nothing would remove the listener, which holds this.
    closeDownListener_ = task_->addCloseDownListener([this] { taskClosingDown(); });
}

Window::~Window() {
    close();
    task_->removeCloseDownListener(closeDownListener_);
    if (waiter_)
        cancelResume(waiter_);
}

// The order matters: the font comes before the units measured from it, the units before every size
// and position, and filter_ before addControl, which hands it each control. linkPrompts follows
// once the control after a prompt exists. Nothing is shown yet.
void Window::build() {
    widget_ = new WindowWidget(*this);
    client_ = widget_->controls();
    if (!layout_.font.family.isEmpty() || layout_.font.pointSize > 0) {
        QFont font = QApplication::font();
        if (!layout_.font.family.isEmpty())
            font.setFamily(platformFontFamily(layout_.font.family));
        if (layout_.font.pointSize > 0)
            font.setPointSize(layout_.font.pointSize);
        widget_->setFont(font);
    }
    units_ = std::make_unique<DialogUnits>(widget_->font());
    if (layout_.background.isValid()) {
        QPalette palette;
        palette.setColor(QPalette::Window, layout_.background);
        client_->setPalette(palette);
        client_->setAutoFillBackground(true);
    }
    widget_->setWindowTitle(layout_.caption);
    // A window without an icon of its own shows the program's.
    if (const QIcon icon = resolveIcon(layout_.icon); !icon.isNull())
        widget_->setWindowIcon(icon);
    QSize design = units_->toPixels(layout_.size);
    client_->setMinimumSize(design);
    client_->resize(design);
    if (!resizable())
        client_->setMaximumSize(design);
    // Recorded here so that the first showing at the design size posts no Sized.
    lastSize_ = design;
    buildStatusBar();
    keyFilter_ = std::make_unique<WindowKeyFilter>(*this);
    keyFilter_->watch(widget_);
    keyFilter_->watch(client_);
    filter_ = std::make_unique<ControlFilter>(*this);
    for (const ControlLayout& controlLayout : layout_.controls)
        addControl(controlLayout);
    linkPrompts();
    timer_ = new QTimer(widget_);
    QObject::connect(timer_, &QTimer::timeout, widget_, [this] { post(EventKind::Timer); });
}

void Window::addControl(const ControlLayout& controlLayout) {
    if (controls_.count(controlLayout.number))
        throw std::invalid_argument("window " + procedure_.toStdString() + ": control number " +
                                    std::to_string(controlLayout.number) + " used twice");
    detail::Container* container = nullptr;
    QWidget* parent = client_;
    if (controlLayout.parent != 0) {
        // The parent must come earlier in the layout: one listed later is not in controls_ yet and
        // is refused like a number that holds no container.
        auto found = controls_.find(controlLayout.parent);
        container =
            found == controls_.end() ? nullptr : dynamic_cast<detail::Container*>(found->second.get());
        if (!container)
            throw std::invalid_argument("window " + procedure_.toStdString() + ": control " +
                                        std::to_string(controlLayout.number) +
                                        " lies on no sheet, tab or group");
        parent = container->childArea();
    }
    std::unique_ptr<Control> control = detail::createControl(*this, controlLayout, parent);
    // A tab gets no design rectangle; growth then takes the growth of the sheet it belongs to.
    if (controlLayout.kind != ControlKind::Tab)
        place(*control);
    if (container)
        container->adopt(*control);
    // A panel goes beneath its siblings, or it would cover controls created before it.
    if (controlLayout.kind == ControlKind::Panel)
        control->widget()->lower();
    // Before the move below empties the pointer, and before later controls are placed inside this
    // one.
    filter_->watch(*control);
    controls_.emplace(controlLayout.number, std::move(control));
}

void Window::place(Control& control) {
    const ControlLayout& at = control.layout();
    QRect rect = units_->toPixels(at.at);
    QSize natural = control.widget()->sizeHint();
    if (rect.width() <= 0)
        rect.setWidth(natural.width());
    if (rect.height() <= 0)
        rect.setHeight(natural.height());
    control.widget()->setGeometry(rect);
    designRects_[control.number()] = rect;
}

// How much the inside of `container` (0: the client area) is larger than designed. A tab grows
// with its sheet.
QSize Window::growth(int container) const {
    if (container == 0)
        return client_->size() - units_->toPixels(layout_.size);
    const Control& holder = control(container);
    // Without a design rectangle the question passes to the parent, ending at 0 at the latest. A
    // group designed 200 wide and now 260 gives 60.
    auto design = designRects_.find(container);
    if (design == designRects_.end() || !holder.widget())
        return growth(holder.layout().parent);
    return holder.widget()->size() - design->second.size();
}

// Controls keep their distances to the edges of their container they are anchored to; containers
// come before what they hold in layout order, so each child follows its container's new size.
void Window::layOutAnchored() {
    for (const ControlLayout& at : layout_.controls) {
        auto placed = designRects_.find(at.number);
        QWidget* widget = controls_.at(at.number)->widget();
        if (at.anchors == AnchorTopLeft || placed == designRects_.end() || !widget)
            continue;
        // Reckoned from the design rectangle, not the present one, so nothing adds up over many
        // resizes. With a container grown by 100, a control at x 300, 80 wide, goes to x 400 when
        // anchored right only, and becomes 180 wide when anchored left and right.
        const QRect& design = placed->second;
        QSize grown = growth(at.parent);
        QRect rect = design;
        if (at.anchors & AnchorRight) {
            if (at.anchors & AnchorLeft)
                rect.setWidth(design.width() + grown.width());
            else
                rect.moveLeft(design.x() + grown.width());
        }
        if (at.anchors & AnchorBottom) {
            if (at.anchors & AnchorTop)
                rect.setHeight(design.height() + grown.height());
            else
                rect.moveTop(design.y() + grown.height());
        }
        widget->setGeometry(rect);
    }
}

// A prompt's mnemonic leads to the control that follows it.
void Window::linkPrompts() {
    for (auto it = controls_.begin(); it != controls_.end(); ++it) {
        if (it->second->kind() != ControlKind::Prompt)
            continue;
        auto next = std::next(it);
        auto* label = static_cast<QLabel*>(it->second->widget());
        // The next entry in controls_ counts, and only if it can take the focus; otherwise the
        // ampersand would mark a mnemonic that leads nowhere, so it is taken out.
        if (next != controls_.end() && next->second->focusWidget())
            label->setBuddy(next->second->focusWidget());
        else
            label->setText(QString(label->text()).remove(u'&'));
    }
}

void Window::buildStatusBar() {
    if (layout_.statusZones.empty())
        return;
    auto* bar = new QStatusBar(widget_);
    bar->setSizeGripEnabled(resizable());
    for (int width : layout_.statusZones) {
        auto* zone = new QLabel(bar);
        // A negative width marks a zone that stretches over what the fixed zones leave. A fixed
        // zone of 40 units at base width 7 is 70 pixels.
        if (width >= 0)
            zone->setFixedWidth(units_->toPixelsX(width));
        bar->addWidget(zone, width < 0 ? 1 : 0);
        widget_->zones.push_back(zone);
    }
    widget_->statusBar = bar;
    widget_->layout()->addWidget(bar);
}

void Window::open() {
    if (opened_ || closed_)
        return;
    opened_ = true;
    registry().push_back(this);
    auto& stack = task_->local<WindowStack>().windows;
    // Read before this window is pushed, or the window would disable itself.
    Window* caller = stack.empty() ? nullptr : stack.back();
    stack.push_back(this);
    // Queued before showing and focusing, which can add Sized and Selected behind it.
    post(EventKind::Opened);
    showFrame(activeFrame(documentArea()));
    keepInside();
    activate();
    if (caller)
        caller->setDisabledForCallee(true);
    if (Control* first = firstFocusable())
        first->focus();
    else
        client_->setFocus(Qt::OtherFocusReason);
}

// Not in the task's window stack: it is not the window in use and disables none.
void Window::openInactive() {
    if (opened_ || closed_)
        return;
    opened_ = true;
    registry().push_back(this);
    post(EventKind::Opened);
    showFrame(inactiveFrame(documentArea()));
}

// A child of the document area, or a top-level window without one.
QWidget* Window::activeFrame(QMdiArea* area) {
    if (!area) {
        if (layout_.frameless)
            widget_->setWindowFlag(Qt::FramelessWindowHint);
        return widget_;
    }
    auto* sub = new QMdiSubWindow;
    sub->setWidget(widget_);
    // close deletes the sub-window, and the widget inside it goes along as its child.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(layout_.caption);
    sub->setWindowIcon(widget_->windowIcon());
    if (layout_.frameless)
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    else if (!resizable())
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    area->addSubWindow(sub);
    return sub;
}

// A window of its own above the frame: showing a child of the document area would make it the
// active one. A frameless one is of the tool-tip kind, which no platform activates.
QWidget* Window::inactiveFrame(QMdiArea* area) {
    Qt::WindowFlags flags = layout_.frameless ? Qt::ToolTip | Qt::FramelessWindowHint : Qt::Tool;
    widget_->setParent(area ? area->window() : nullptr, flags);
    widget_->setAttribute(Qt::WA_ShowWithoutActivating);
    return widget_;
}

void Window::showFrame(QWidget* frame) {
    // Showing activates the window; that is its opening, not a regained focus.
    activating_ = true;
    frame_ = frame;
    frameFilter_ = std::make_unique<FrameFilter>(*this);
    frame_->installEventFilter(frameFilter_.get());
    if (frame_ != widget_)
        keyFilter_->watch(frame_);
    frame_->adjustSize();
    if (layout_.maximised)
        frame_->showMaximized();
    else
        frame_->show();
    activating_ = false;
}

bool Window::isOpen() const {
    return opened_ && !closed_ && frame_;
}

void Window::close() {
    if (closed_)
        return;
    // Set first: from here on post drops what the deletion below sets off, and a close event is
    // let through.
    closed_ = true;
    std::erase(registry(), this);
    auto& stack = task_->local<WindowStack>().windows;
    // Only the top window hands control back. With A, B and C stacked, closing C enables B again;
    // closing B while C is open just takes it out, and C's closing then enables A.
    bool wasInUse = !stack.empty() && stack.back() == this;
    std::erase(stack, this);
    if (timer_)
        timer_->stop();
    if (frame_) {
        // The filter goes first so that the dying frame no longer reports to this window. Deleting
        // the frame takes widget_ and the control widgets in it along; a window never opened has
        // only widget_.
        frame_->removeEventFilter(frameFilter_.get());
        delete frame_.data();
    } else {
        delete widget_.data();
    }
    if (wasInUse && !stack.empty())
        stack.back()->calleeEnded();
    wake();
}

// The window becomes the one in use again after a called procedure's window closed.
void Window::calleeEnded() {
    // Enabled first, since Qt gives the focus to no disabled widget.
    setDisabledForCallee(false);
    activate();
    restoreFocus();
    post(EventKind::FocusRegained);
}

void Window::activate() {
    if (!frame_)
        return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        if (QMdiArea* area = sub->mdiArea()) {
            // setActiveSubWindow emits subWindowActivated, which would reach activatedByUser and
            // count as the user's doing. The old value is put back instead of false, so an outer
            // guard survives.
            bool before = std::exchange(activating_, true);
            area->setActiveSubWindow(sub);
            activating_ = before;
        }
    } else {
        frame_->activateWindow();
    }
}

void Window::bringToFront() {
    if (!isOpen())
        return;
    if (frame_->isMinimized())
        frame_->showNormal();
    frame_->raise();
    activate();
    post(EventKind::FocusRegained);
}

void Window::activatedByUser() {
    if (activating_ || !opened_ || closed_ || disabledForCallee_)
        return;
    // The document area gives the focus to a control only; the window keeps it itself otherwise.
    if (!firstFocusable() && client_)
        client_->setFocus(Qt::ActiveWindowFocusReason);
    post(EventKind::FocusRegained);
}

void Window::setDisabledForCallee(bool disabled) {
    // Only the client area is disabled: the frame can still be moved, and the window's key filter
    // and userMayClose ask the flag for the rest.
    disabledForCallee_ = disabled;
    if (client_)
        client_->setEnabled(!disabled);
}

void Window::restoreFocus() {
    auto found = controls_.find(lastFocused_);
    if (found != controls_.end() && found->second->focusable())
        found->second->focusWidget()->setFocus(Qt::OtherFocusReason);
    else if (!firstFocusable() && client_)
        client_->setFocus(Qt::OtherFocusReason);
}

// The user (or the platform) asks to close: the procedure decides, through CloseDown.
bool Window::userMayClose(QCloseEvent*) {
    if (closed_)
        return true;
    if (!disabledForCallee_)
        post(EventKind::CloseDown);
    return false;
}

void Window::taskClosingDown() {
    // Waiting events no longer count. CloseDown goes straight into the queue, because post turns
    // everything away once the task is closing down.
    events_.clear();
    events_.push_back({.kind = EventKind::CloseDown});
    wake();
}

// --- events ---------------------------------------------------------------------------------

void Window::post(EventKind kind, int control, int value) {
    post(Event{.kind = kind, .control = control, .value = value});
}

void Window::post(const Event& event) {
    if (task_->closingDown() || closed_)
        return; // a closing task gets only its close-down event
    if (coalesces(event.kind) && std::any_of(events_.begin(), events_.end(),
                                             [&](const Event& queued) { return queued.kind == event.kind; }))
        return;
    events_.push_back(event);
    wake();
}

bool Window::hasPendingEvent() const {
    return !events_.empty();
}

void Window::wake() {
    if (!waiter_ || (events_.empty() && !closed_))
        return;
    // Emptying waiter_ as it is handed over keeps a second post from scheduling the same coroutine
    // twice. A closed window gets here without an event, and takeEvent then answers CloseDown.
    resumeLater(*task_, std::exchange(waiter_, {}));
}

Event Window::takeEvent() {
    if (events_.empty())
        return {.kind = EventKind::CloseDown}; // a closed window answers every wait so
    Event event = events_.front();
    events_.pop_front();
    return event;
}

bool Window::NextEvent::await_ready() const {
    return window.hasPendingEvent() || window.closed_ || window.closeDownDelivered_;
}

void Window::NextEvent::await_suspend(std::coroutine_handle<> waiter) {
    // wake resumes the waiter on the window's own task, so a coroutine of another task would go on
    // in the wrong one.
    Q_ASSERT_X(&currentTask() == window.task_, "Window::nextEvent",
               "awaited by a task that does not own the window");
    window.waiter_ = waiter;
    suspended = true;
}

// A closing task gets CloseDown once; the next wait throws TaskCancelled, which unwinds a
// procedure that goes on looping. A CloseDown the user asked for leaves the flag alone, and the
// procedure may go on waiting.
Event Window::NextEvent::await_resume() {
    suspended = false;
    if (window.closeDownDelivered_)
        throw TaskCancelled();
    Event event = window.takeEvent();
    if (event.kind == EventKind::CloseDown && window.task_->closingDown())
        window.closeDownDelivered_ = true;
    if (event.key != 0)
        setPendingKey(event.key);
    return event;
}

Window::NextEvent::~NextEvent() {
    if (!suspended)
        return;
    // The waiting frame is being destroyed without having been resumed.
    cancelResume(window.waiter_);
    window.waiter_ = {};
}

// --- controls -------------------------------------------------------------------------------

Control& Window::control(int number) {
    auto found = controls_.find(number);
    if (found == controls_.end())
        throw std::out_of_range("window " + procedure_.toStdString() + " has no control " +
                                std::to_string(number));
    return *found->second;
}

const Control& Window::control(int number) const {
    return const_cast<Window*>(this)->control(number);
}

ListControl& Window::list(int number) {
    auto* list = dynamic_cast<ListControl*>(&control(number));
    if (!list)
        throw std::invalid_argument("control " + std::to_string(number) + " of " + procedure_.toStdString() +
                                    " is not a list");
    return *list;
}

bool Window::hasControl(int number) const {
    return controls_.count(number) != 0;
}

std::vector<int> Window::controlNumbers() const {
    std::vector<int> numbers;
    for (const auto& entry : controls_)
        numbers.push_back(entry.first);
    return numbers;
}

QString Window::caption() const {
    return frame_ ? frame_->windowTitle() : layout_.caption;
}

void Window::setCaption(const QString& caption) {
    layout_.caption = caption;
    if (widget_)
        widget_->setWindowTitle(caption);
    if (frame_)
        frame_->setWindowTitle(caption);
}

void Window::setTimer(int hundredths) {
    timerHundredths_ = std::max(0, hundredths);
    if (!timer_)
        return;
    // Hundredths of a second to the timer's milliseconds: 50 gives 500. Starting a running timer
    // begins its interval anew; 0 or less stops it.
    if (timerHundredths_ > 0)
        timer_->start(timerHundredths_ * 10);
    else
        timer_->stop();
}

void Window::alertKey(int key) {
    if (!alerts(key))
        alertKeys_.push_back(key);
}

void Window::removeAlertKey(int key) {
    std::erase(alertKeys_, key);
}

bool Window::alerts(int key) const {
    return std::find(alertKeys_.begin(), alertKeys_.end(), key) != alertKeys_.end();
}

// A button whose press took the focus from an entry that refused its text is not pressed: the
// refused entry gets the focus back (Rejected) and nothing the button does happens. The press
// is the focus arriving at the button right after the refusal; the button's click that follows
// it (at once for a mnemonic, at the mouse's release for a click) is the one dropped.
void Window::refusedLeaving(QWidget* next) {
    refusalFor_ = next;
}

// With an entry refusing and button B clicked: refusedLeaving notes B, B's FocusIn makes it
// refusedPress_, and takesClick(B) then returns false once. If B gets the focus again without a
// refusal before any click came, the mark is dropped and the next click counts.
void Window::focusArrived(Control& control) {
    QWidget* arrived = control.focusWidget();
    if (refusalFor_ && refusalFor_ == arrived)
        refusedPress_ = arrived;
    else if (refusedPress_ == arrived)
        refusedPress_ = nullptr;
    refusalFor_ = nullptr;
}

bool Window::takesClick(const Control& button) {
    if (!refusedPress_ || refusedPress_ != button.focusWidget())
        return true;
    refusedPress_ = nullptr;
    return false;
}

void Window::controlFocused(Control& control) {
    // The same control getting the focus back, after another window had it, is no new selection.
    // lastFocused_ also tells restoreFocus where to return.
    if (lastFocused_ == control.number())
        return;
    lastFocused_ = control.number();
    showStatus(control.statusText());
    post(EventKind::Selected, control.number());
}

void Window::showStatus(const QString& text) {
    // The first zone doubles as the place for the focused control's text, so text set there with
    // setStatusText lasts until the next control is focused.
    if (!widget_->zones.empty())
        widget_->zones.front()->setText(text);
    else if (QStatusBar* bar = frameStatusBar())
        bar->showMessage(text);
}

void Window::setStatusText(int zone, const QString& text) {
    if (zone >= 0 && zone < static_cast<int>(widget_->zones.size()))
        widget_->zones[zone]->setText(text);
}

QString Window::statusText(int zone) const {
    if (zone >= 0 && zone < static_cast<int>(widget_->zones.size()))
        return widget_->zones[zone]->text();
    return {};
}

// --- keys -----------------------------------------------------------------------------------

int Window::translatedKey(const Control* control, int key) const {
    if (formKeysFrom_ == 0 || !control || control->alerts(key))
        return key;
    if (control->kind() == ControlKind::Button)
        return key == EnterKey ? CtrlEnterKey : key;
    if (control->number() >= formKeysFrom_)
        return key;
    if (key == EnterKey)
        return TabKey;
    if (key == EscapeKey)
        return ShiftTabKey;
    return key;
}

// Goes by the translated key because handleKey acts on that one, and a key left unclaimed can go
// to a shortcut instead.
bool Window::claimsKey(const Control* control, int key) const {
    int translated = translatedKey(control, key);
    return (control && control->alerts(translated)) || alerts(translated) || isTabKey(translated) ||
           translated == EnterKey || translated == EscapeKey || translated == CtrlEnterKey;
}

bool Window::handleKey(Control* control, int key, const QString& text) {
    if (key == 0)
        return false;
    int translated = translatedKey(control, key);
    // Alerts come before the built-in meanings, so a program can take over Tab, Enter, Escape or
    // F1. The entry is not asked to accept its text first, and control 0 stands for the window
    // itself.
    if ((control && control->alerts(translated)) || alerts(translated)) {
        post(Event{.kind = EventKind::AlertKey,
                   .control = control ? control->number() : 0,
                   .key = translated,
                   .text = text});
        return true;
    }
    if (translated == F1Key && control && !control->layout().helpId.isEmpty()) {
        showHelpTopic(control->layout().helpId);
        return true;
    }
    if (isTabKey(translated))
        return moveFocus(control, translated == TabKey);
    if (translated == EnterKey || translated == CtrlEnterKey)
        return enter(control, translated);
    if (translated == EscapeKey) {
        // Without an enabled cancel button Escape becomes a request to close, with the key in the
        // event.
        if (Control* cancel = cancelButton())
            pressButton(*cancel, translated);
        else
            post(Event{.kind = EventKind::CloseDown, .key = translated});
        return true;
    }
    return false;
}

// A focused button is pressed before the default one is considered. Ctrl+Enter elsewhere goes on
// to the widget, as does Enter in a text box. Other entries must accept their text first: a
// refusal uses up the key and presses nothing.
bool Window::enter(Control* control, int key) {
    if (control && control->kind() == ControlKind::Button) {
        pressButton(*control, key);
        return true;
    }
    if (key == CtrlEnterKey)
        return false;
    if (control && control->kind() == ControlKind::TextBox)
        return false; // a new line
    if (control && !control->accept())
        return true;
    if (Control* button = defaultButton())
        pressButton(*button, key);
    return true;
}

void Window::pressButton(Control& button, int key) {
    if (button.enabled() && !button.hidden())
        post(Event{.kind = EventKind::Accepted, .control = button.number(), .key = key});
}

bool Window::moveFocus(Control* from, bool forward) {
    std::vector<Control*> order;
    // The control left is listed even if it cannot take the focus now, so the search has a place
    // to start from.
    for (const auto& entry : controls_)
        if (entry.second->focusable() || entry.second.get() == from)
            order.push_back(entry.second.get());
    if (order.empty())
        return true;
    auto at = std::find(order.begin(), order.end(), from);
    std::size_t index = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 1; step <= order.size(); ++step) {
        // Adding the size before subtracting keeps the unsigned value from wrapping below zero:
        // back from index 0 of 3 is (0 + 3 - 1) % 3 = 2, the last one.
        std::size_t next =
            forward ? (index + step) % order.size() : (index + order.size() - step) % order.size();
        if (order[next] != from && order[next]->focusable()) {
            order[next]->focusWidget()->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

Control* Window::firstFocusable() const {
    for (const auto& entry : controls_)
        if (entry.second->focusable())
            return entry.second.get();
    return nullptr;
}

Control* Window::defaultButton() const {
    for (const auto& entry : controls_)
        if (entry.second->kind() == ControlKind::Button && entry.second->layout().isDefault &&
            entry.second->enabled())
            return entry.second.get();
    return nullptr;
}

Control* Window::cancelButton() const {
    for (const auto& entry : controls_)
        if (entry.second->kind() == ControlKind::Button && entry.second->layout().isCancel &&
            entry.second->enabled())
            return entry.second.get();
    return nullptr;
}

// --- placement ------------------------------------------------------------------------------

void Window::clientResized() {
    if (!client_)
        return;
    // Anchored controls are laid out at every resize, even before opening; Sized needs an open
    // window and a client size that really changed.
    layOutAnchored();
    frameMoved();
    if (client_->size() == lastSize_)
        return;
    lastSize_ = client_->size();
    if (opened_)
        post(EventKind::Sized);
}

void Window::frameMoved() {
    if (!frame_ || frame_->isMaximized() || frame_->isMinimized())
        return;
    // The frame's position goes with the client area's size; setPlacement adds the decorations
    // back.
    normal_ = QRect(position(), client_->size());
}

// A child window's frame is the document area's, drawn by the program; a window of its own is
// framed by the window manager, whose decorations are not known until it has put them on, so
// its position is that of its inside.
QPoint Window::position() const {
    return frame_->isWindow() ? frame_->geometry().topLeft() : frame_->pos();
}

void Window::moveTo(const QPoint& at) {
    // The counterpart of position: on a window, move would place the outer frame, and each save
    // and restore would shift it by the title bar.
    if (frame_->isWindow())
        frame_->setGeometry(QRect(at, frame_->size()));
    else
        frame_->move(at);
}

// Every window opens where it is seen: a child window inside the part of the document area the
// screen shows, a window of its own inside the screen.
void Window::keepInside() {
    if (frame_->isMaximized() || frame_->isMinimized())
        return;
    const QScreen* screen = frame_->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame_.data())) {
        QWidget* viewport = sub->parentWidget();
        if (!viewport)
            return;
        QRect bounds = viewport->rect();
        // The document area can reach past the screen, so only the part both share counts; the
        // screen rectangle is first brought into the viewport's coordinates.
        if (available.isValid())
            bounds &= QRect(viewport->mapFromGlobal(available.topLeft()), available.size());
        sub->move(keptInside(sub->geometry(), bounds).topLeft());
        return;
    }
    if (!frame_->isWindow() || !available.isValid())
        return;
    // The outer frame must fit, but moveTo takes the inside's position, so the shift is applied to
    // that. With the inside at (0, 10) and the frame at (-5, -20), bringing the frame to (0, 0)
    // puts the inside at (5, 30).
    const QRect framed = frame_->frameGeometry();
    moveTo(position() + keptInside(framed, available).topLeft() - framed.topLeft());
}

Placement Window::placement() const {
    if (!isOpen())
        return {};
    bool special = frame_->isMaximized() || frame_->isMinimized();
    // The live geometry of a maximised or minimised window is not where it returns to, so normal_
    // stands in if it was ever recorded.
    QRect normal = special && normal_.isValid() ? normal_ : QRect(position(), client_->size());
    return {.normal = units_->toUnits(normal),
            .maximised = frame_->isMaximized(),
            .minimised = frame_->isMinimized()};
}

void Window::setPlacement(const Placement& placement) {
    if (!isOpen())
        return;
    QRect normal = units_->toPixels(placement.normal);
    // A normal state first, so the geometry below applies to the restored window; maximising or
    // minimising comes last, after normal_ is stored.
    if (frame_->isMaximized() || frame_->isMinimized())
        frame_->showNormal();
    moveTo(normal.topLeft());
    if (resizable() && normal.width() > 0 && normal.height() > 0) {
        // What surrounds the client area, status bar included: a frame of 410 by 340 around 400 by
        // 300 leaves 10 by 40, so asking for 500 by 350 makes a frame of 510 by 390. Sizes below
        // the design minimum are raised to it.
        QSize decorations = frame_->size() - client_->size();
        frame_->resize(normal.size().expandedTo(client_->minimumSize()) + decorations);
    }
    keepInside();
    normal_ = QRect(position(), client_->size());
    if (placement.maximised)
        frame_->showMaximized();
    else if (placement.minimised)
        frame_->showMinimized();
}

QWidget* Window::frameWidget() const {
    return frame_ ? frame_.data() : widget_.data();
}

QWidget* Window::clientWidget() const {
    return client_;
}

// --- process-wide ---------------------------------------------------------------------------

int pendingKey() {
    return taskLocal<PendingKey>().key;
}

void setPendingKey(int key) {
    taskLocal<PendingKey>().key = key;
}

std::vector<Window*> openWindows() {
    return registry();
}

Window* findWindow(const QString& procedure) {
    const auto& windows = registry();
    // From the newest back, so of several windows of one procedure the one opened last is found.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->procedure() == procedure)
            return *it;
    return nullptr;
}

Window* windowInUse(TaskContext& task) {
    auto& stack = task.local<WindowStack>().windows;
    return stack.empty() ? nullptr : stack.back();
}

// The user brought a child window of the frame to the front.
void connectDocumentArea(QMdiArea* area) {
    // Connecting twice would report each activation twice. The QPointer empties itself when the
    // area is destroyed, so a new area at the same address is connected too.
    static QPointer<QMdiArea> connected;
    if (connected == area)
        return;
    connected = area;
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
        for (Window* window : registry())
            if (sub && window->frameWidget() == sub)
                window->activatedByUser();
    });
}

} // namespace orv::ui
