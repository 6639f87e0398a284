#pragma once
// Test access to a running program's windows: find a window by procedure name and a control by
// number, read its state, drive it with real key presses and clicks (QTest), wait for windows and
// message boxes to appear, and photograph any window. Waiting spins the event loop, which test
// code may do and program code never does: it handles events as they come (never sleeping while
// one is queued, so timers are on time) and looks at its condition after each and every few
// milliseconds.

#include "ui/control.h"
#include "ui/message.h"
#include "ui/window.h"

#include <QImage>
#include <QString>

#include <Qt>

#include <functional>

class QMessageBox;
class QWidget;

namespace orv::ui::testing {

inline constexpr int defaultTimeoutMs = 5000;

// The most recently opened window of `procedure`, waiting up to the timeout; nullptr if none came.
Window* waitForWindow(const QString& procedure, int timeoutMs = defaultTimeoutMs);
// Waits until no window of `procedure` is open.
bool waitForWindowClosed(const QString& procedure, int timeoutMs = defaultTimeoutMs);
// Waits until every task has ended.
bool waitForAllTasksEnded(int timeoutMs = defaultTimeoutMs);
// Spins the event loop until `condition` holds; false on timeout.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = defaultTimeoutMs);
// Queues a marker event to `window` and waits until its procedure has taken it: every event
// queued before it has been handled. What must not have happened is checked after this; false
// when the procedure did not come back for the marker (it waits on something else).
bool waitForEventsHandled(Window& window, int timeoutMs = defaultTimeoutMs);
// Handles every event queued until now, in order, and what each of them starts at once: a task a
// key, a click or a box's answer resumed runs to its next wait. After it, what those events did
// not bring about is known not to come from them. False on a timeout.
bool handleQueuedEvents(int timeoutMs = defaultTimeoutMs);
// Runs now the deletions deferred so far (deleteLater), as the event loop would.
void deleteDeferredObjects();

// The control `number` of the newest window of `procedure`; throws std::runtime_error when the
// window or the control does not exist.
Control& control(const QString& procedure, int number);

// Real input to the control's widget (the focus goes where the click or key sends it).
void click(const QString& procedure, int number);
void doubleClick(const QString& procedure, int number);
void keyClick(const QString& procedure, int number, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void keyClicks(const QString& procedure, int number, const QString& text);
// A key to whatever widget has the focus now.
void keyClickFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// The newest open message box (optionally with this caption), waiting up to the timeout.
QMessageBox* waitForMessage(const QString& caption = {}, int timeoutMs = defaultTimeoutMs);
// The box's text as shown, its buttons as a sum of codes, the button that has the focus.
QString messageBoxText(QMessageBox* box);
int messageBoxButtons(QMessageBox* box);
int messageBoxFocusedButton(QMessageBox* box);
// Clicks the button with this code.
void answerMessage(QMessageBox* box, int button);

// The window as drawn now (frame decorations excluded) and saved as a PNG; false when it could
// not be written.
QImage grab(const Window& window);
bool savePng(const Window& window, const QString& path);
// Whether an image holds more than one colour.
bool isBlank(const QImage& image);

} // namespace orv::ui::testing
