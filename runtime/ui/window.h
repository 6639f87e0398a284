#pragma once
// A procedure's window. It is built hidden from its layout, belongs to the task that builds it,
// and delivers its events one at a time to that task:
//
//   Proc Apertura() {
//       ui::Window window("Apertura", aperturaLayout);
//       window.open();
//       for (;;) {
//           ui::Event event = co_await window.nextEvent();
//           if (event.is(ui::EventKind::CloseDown))
//               break;
//           if (event.is(ui::EventKind::Accepted, 4))
//               window.post(ui::EventKind::CloseDown);
//       }
//   } // the destructor closes the window
//
// Task windows are children of the frame's multiple-document area (ui/frame.h); without one they
// are top-level windows. While a window opened later in the same task is open (a called
// procedure's), the earlier one is disabled; when that one closes the earlier one is enabled,
// brought to the front and receives FocusRegained. Other tasks' windows stay usable throughout.
//
// Keys: alerted keys of the focused control, then of the window, raise AlertKey and do nothing
// else; while the window itself has the focus (no control of it takes the focus, or the user
// clicked its frame) its own alerted keys raise AlertKey with control 0. Otherwise Tab and Shift+Tab move in
// control-number order; Enter completes the entry and presses the default button, Escape presses the cancel
// button or closes the window. With the form key translation on (setFormKeys), Enter acts as Tab and Escape
// as Shift+Tab on the controls numbered below the first button, and Enter on a button presses that button
// (its key is then CtrlEnterKey); translation happens before alerted keys are looked up, except that a
// control alerting Enter or Escape itself is given that key untranslated.
//
// Leaving an entry completes it (Accepted, or Rejected when its picture refuses the text). A
// button whose press took the focus from an entry that refused its text (a click, its mnemonic)
// raises nothing: the refused entry gets the focus back and the button's action does not happen.

#include "tasks/task_context.h"
#include "ui/control.h"
#include "ui/event.h"
#include "ui/layout.h"
#include "ui/list_control.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <coroutine>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class QCloseEvent;
class QMdiArea;
class QTimer;
class QWidget;

namespace orv::ui {

class WindowWidget;
class ControlFilter;
class FrameFilter;
class WindowKeyFilter;

// A window's place on the screen in dialog units of its own font: position of its frame within
// the frame's document area (of its inside on the screen for a window of its own, which the
// window manager frames), size of its client area. When maximised or minimised, `normal` is the
// place it returns to.
struct Placement {
    DialogRect normal;
    bool maximised = false;
    bool minimised = false;
    friend bool operator==(const Placement&, const Placement&) = default;
};

class Window {
public:
    Window(const QString& procedure, const WindowLayout& layout);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The procedure's name: the window's profile section and how tests find it.
    const QString& procedure() const { return procedure_; }
    TaskContext& task() const { return *task_; }

    // Shows it (as the frame's active child window), focuses its first focusable control without
    // raising Selected (the client area when there is none), and queues Opened. The design size
    // becomes its minimum size.
    void open();
    // Shows it without activating it: the window that has the focus keeps it and stays the
    // active one (a helper such as a magnifier over the window under the pointer). It is a window
    // of its own above the frame, never a child of the document area, and not a called
    // procedure's window: the task's window in use stays in use and enabled, and this one is
    // never disabled for a callee. Opened is queued as by open().
    void openInactive();
    bool isOpen() const;
    // Hides and destroys the widgets at once; later waits deliver CloseDown.
    void close();

    // Awaitable: the next event (at once when one is queued). Only the owning task may wait
    // (asserted in debug builds).
    struct NextEvent {
        Window& window;
        bool await_ready() const;
        void await_suspend(std::coroutine_handle<> waiter);
        Event await_resume();
        ~NextEvent();
        bool suspended = false;
    };
    NextEvent nextEvent() { return NextEvent{*this}; }

    // Queues an event from the program; it is delivered after those already queued.
    void post(EventKind kind, int control = 0, int value = 0);
    void post(const Event& event);
    bool hasPendingEvent() const;

    Control& control(int number);
    const Control& control(int number) const;
    ListControl& list(int number); // throws std::invalid_argument for another kind
    bool hasControl(int number) const;
    std::vector<int> controlNumbers() const;

    QString caption() const;
    void setCaption(const QString& caption);

    // The control that has or last had the focus; 0 before any.
    int focusedControl() const { return lastFocused_; }

    // Timer events every `hundredths` of a second; 0 stops them.
    void setTimer(int hundredths);
    int timer() const { return timerHundredths_; }

    // Window-wide alerted keys (checked after the focused control's own).
    void alertKey(int key);
    void removeAlertKey(int key);
    bool alerts(int key) const;

    // Form key translation (see above); `firstButton` is the control number from which Enter
    // stops acting as Tab. 0 switches it off.
    void setFormKeys(int firstButton) { formKeysFrom_ = firstButton; }
    int formKeys() const { return formKeysFrom_; }

    Placement placement() const;
    void setPlacement(const Placement& placement);
    bool resizable() const { return layout_.resizable && !layout_.dialog; }
    DialogSize designSize() const { return layout_.size; }

    // Brings it to the front (restoring it when minimised) and queues FocusRegained.
    void bringToFront();

    // Text of a zone (0-based) of the window's own status bar.
    void setStatusText(int zone, const QString& text);
    QString statusText(int zone) const;
    // Shows `text` where the focused control's status text goes: the first zone of the window's
    // own status bar, or the frame's status bar when the window has none.
    void showStatus(const QString& text);

    // The outermost widget of the window (the document-area child, or the top-level window).
    QWidget* frameWidget() const;
    // The client area holding the controls.
    QWidget* clientWidget() const;
    const WindowLayout& layout() const { return layout_; }
    const DialogUnits& units() const { return *units_; }

    // For the window machinery (ui/window.cpp, ui/controls.cpp): not for procedures.
    void controlFocused(Control& control);
    void refusedLeaving(QWidget* next);
    void focusArrived(Control& control);
    bool takesClick(const Control& button);
    bool handleKey(Control* control, int key, const QString& text);
    bool claimsKey(const Control* control, int key) const;
    bool isDisabledForCallee() const { return disabledForCallee_; }
    void setDisabledForCallee(bool disabled);
    void restoreFocus();
    void clientResized();
    void frameMoved();
    bool userMayClose(QCloseEvent* event);
    void activatedByUser();

private:
    void build();
    void addControl(const ControlLayout& controlLayout);
    void place(Control& control);
    void layOutAnchored();
    QPoint position() const;
    void moveTo(const QPoint& at);
    void keepInside();
    QSize growth(int container) const;
    void linkPrompts();
    void buildStatusBar();
    QWidget* activeFrame(QMdiArea* area);
    QWidget* inactiveFrame(QMdiArea* area);
    void showFrame(QWidget* frame);
    void activate();
    void calleeEnded();
    void taskClosingDown();
    void wake();
    Event takeEvent();
    int translatedKey(const Control* control, int key) const;
    bool enter(Control* control, int key);
    bool moveFocus(Control* from, bool forward);
    void pressButton(Control& button, int key);
    Control* firstFocusable() const;
    Control* defaultButton() const;
    Control* cancelButton() const;

    QString procedure_;
    WindowLayout layout_;
    TaskContext* task_;
    std::unique_ptr<DialogUnits> units_;
    QPointer<WindowWidget> widget_;
    QPointer<QWidget> client_;
    QPointer<QWidget> frame_;
    QPointer<QTimer> timer_;
    QPointer<QWidget> refusalFor_;   // where the focus went from an entry that refused its text
    QPointer<QWidget> refusedPress_; // the button that focus reached: its click is not taken
    std::unique_ptr<ControlFilter> filter_;
    std::unique_ptr<FrameFilter> frameFilter_;
    std::unique_ptr<WindowKeyFilter> keyFilter_;
    std::map<int, std::unique_ptr<Control>> controls_;
    std::map<int, QRect> designRects_; // in pixels, as placed; tabs have none
    std::deque<Event> events_;
    std::coroutine_handle<> waiter_;
    std::vector<int> alertKeys_;
    QSize lastSize_;
    QRect normal_;
    int lastFocused_ = 0;
    int formKeysFrom_ = 0;
    int timerHundredths_ = 0;
    int closeDownListener_ = -1;
    bool opened_ = false;
    bool closed_ = false;
    bool closeDownDelivered_ = false;
    bool disabledForCallee_ = false;
    bool activating_ = false;
};

// The key code that caused the last event delivered in the running task (0 after none); it
// survives into called procedures, which may reset it.
int pendingKey();
void setPendingKey(int key);

// Every open window, oldest first (tests and the one-instance rule look through them).
std::vector<Window*> openWindows();
// The most recently opened window of `procedure`, or nullptr.
Window* findWindow(const QString& procedure);
// The window the task uses now: the last one it opened that is still open; nullptr if none.
Window* windowInUse(TaskContext& task);

} // namespace orv::ui
