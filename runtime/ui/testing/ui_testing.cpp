/*
 * Drives a program's windows from a test and reports what they show. The waits all end in
 * waitUntil, which alternates between handling queued events, checking a condition and sleeping
 * briefly; they differ in the condition they pass. Input functions look up the window and control
 * afresh at each call and hand the widget to QTest. Message boxes are found among the
 * application's top-level widgets, and their buttons are translated to codes through one table.
 */
#include "ui/testing/ui_testing.h"

#include "tasks/task_runner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QMetaObject>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <stdexcept>

namespace orv::ui::testing {
namespace {

struct ButtonCode {
    int code;
    QMessageBox::StandardButton standard;
};

// A standard button absent from this table does not exist for the functions below: it adds nothing
// to messageBoxButtons, counts as 0 when it has the focus and cannot be clicked by answerMessage.
constexpr ButtonCode buttonCodes[] = {
    {ButtonOk, QMessageBox::Ok},
    {ButtonYes, QMessageBox::Yes},
    {ButtonNo, QMessageBox::No},
    {ButtonCancel, QMessageBox::Cancel},
};

QWidget* target(const QString& procedure, int number) {
    Control& found = control(procedure, number);
    // Keys must reach the widget that takes the focus, which can differ from the control's outer
    // widget; the outer one serves when there is no such widget.
    QWidget* widget = found.focusWidget() ? found.focusWidget() : found.widget();
    if (!widget)
        throw std::runtime_error("control " + std::to_string(number) + " of " + procedure.toStdString() +
                                 " has no widget");
    return widget;
}

QMessageBox* newestBox(const QString& caption) {
    QMessageBox* newest = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && (caption.isEmpty() || box->windowTitle() == caption))
            newest = box;
    }
    return newest;
}

} // namespace

namespace {

// How often a wait looks at its condition when no event comes: the longest a condition that
// changes without an event (another thread, another process's file) goes unseen.
constexpr int recheckMs = 5;

// Handles what is queued; deferred deletions run as in a wait of QTest.
void handleQueued() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents leaves DeferredDelete events queued, so without this call objects given to
    // deleteLater would live on through the whole wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sleeps in the event loop until the next event (handled) or `ms` at most.
void sleepForEvents(int ms) {
    // The deadline can pass between waitUntil's expiry check and this call, which leaves 0 ms to
    // sleep.
    if (ms <= 0)
        return;
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(ms);
    // WaitForMoreEvents has no time limit of its own: the timer's event is what ends the wait when
    // nothing else comes. The timer needs no slot, and leaving the function stops it.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

bool waitForEventsHandled(Window& window, int timeoutMs) {
    // A posted value no procedure acts on.
    constexpr int marker = 0x4D4B; // "MK"
    window.post(EventKind::Posted, 0, marker);
    return waitUntil([&window] { return !window.hasPendingEvent(); }, timeoutMs);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    // A condition that already holds returns at once, without handling any event.
    if (condition())
        return true;
    QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    for (;;) {
        // Looked at between the queued events and the sleep, so that what they bring about is
        // seen at once, not a recheck later.
        handleQueued();
        if (condition())
            return true;
        // The deadline is checked after the condition, so a timeout of 0 still handles what is
        // queued and looks once more before giving up.
        if (deadline.hasExpired())
            return false;
        // With 3 ms left this sleeps 3 ms, with 2000 ms left it sleeps 5 ms, so the wait does not
        // overshoot by a whole recheck.
        sleepForEvents(int(std::min<qint64>(deadline.remainingTime(), recheckMs)));
    }
}

bool handleQueuedEvents(int timeoutMs) {
    // A marker queued behind everything queued so far; it outlives a timed-out wait.
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return waitUntil([reached] { return *reached; }, timeoutMs);
}

void deleteDeferredObjects() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Window* waitForWindow(const QString& procedure, int timeoutMs) {
    // The result is not needed: the second lookup gives nullptr if the wait timed out.
    waitUntil([&] { return findWindow(procedure) != nullptr; }, timeoutMs);
    return findWindow(procedure);
}

bool waitForWindowClosed(const QString& procedure, int timeoutMs) {
    return waitUntil([&] { return findWindow(procedure) == nullptr; }, timeoutMs);
}

bool waitForAllTasksEnded(int timeoutMs) {
    return waitUntil([] { return runningTasks().empty(); }, timeoutMs);
}

Control& control(const QString& procedure, int number) {
    Window* window = findWindow(procedure);
    if (!window)
        throw std::runtime_error("no open window of " + procedure.toStdString());
    return window->control(number);
}

void click(const QString& procedure, int number) {
    QWidget* widget = control(procedure, number).widget();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void doubleClick(const QString& procedure, int number) {
    QWidget* widget = target(procedure, number);
    // Item views and other scroll areas take mouse events on their viewport, not on the outer
    // widget.
    if (auto* view = widget->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport")))
        widget = view;
    // Five pixels from the top falls on the topmost visible row of a list; the centre may lie in
    // the empty space below a few rows.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, 5));
}

void keyClick(const QString& procedure, int number, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(target(procedure, number), key, modifiers);
}

void keyClicks(const QString& procedure, int number, const QString& text) {
    QTest::keyClicks(target(procedure, number), text);
}

void keyClickFocused(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        throw std::runtime_error("no widget has the focus");
    QTest::keyClick(focused, key, modifiers);
}

QMessageBox* waitForMessage(const QString& caption, int timeoutMs) {
    waitUntil([&] { return newestBox(caption) != nullptr; }, timeoutMs);
    return newestBox(caption);
}

QString messageBoxText(QMessageBox* box) {
    return box ? box->text() : QString();
}

int messageBoxButtons(QMessageBox* box) {
    int buttons = 0;
    for (const ButtonCode& code : buttonCodes)
        if (box && box->button(code.standard))
            buttons += code.code;
    return buttons;
}

int messageBoxFocusedButton(QMessageBox* box) {
    // QWidget::focusWidget gives the focus child within the box, even when the box is not the
    // active window.
    QWidget* focused = box ? box->focusWidget() : nullptr;
    for (const ButtonCode& code : buttonCodes)
        if (focused && box->button(code.standard) == focused)
            return code.code;
    return 0;
}

void answerMessage(QMessageBox* box, int button) {
    for (const ButtonCode& code : buttonCodes)
        if (code.code == button && box && box->button(code.standard))
            QTest::mouseClick(box->button(code.standard), Qt::LeftButton);
}

QImage grab(const Window& window) {
    QWidget* widget = window.frameWidget();
    return widget ? widget->grab().toImage() : QImage();
}

bool savePng(const Window& window, const QString& path) {
    QImage image = grab(window);
    return !image.isNull() && image.save(path, "PNG");
}

bool isBlank(const QImage& image) {
    // pixel(0, 0) needs at least one pixel; a null image, as grab gives for a window without a
    // frame widget, counts as blank.
    if (image.isNull())
        return true;
    QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace orv::ui::testing
