/*
 * Opens a message box, suspends the awaiting coroutine and resumes it with the answer's button
 * code. await_suspend() shows the box, listens for the task closing down and disables the task's
 * window; the box's finished signal or that listener then calls finish(), which stores the answer,
 * undoes all this through release() and schedules the resumption. A set waiter_ marks a wait that
 * has not been resumed, and a set box_ one that has not been answered. A halting awaiter takes the
 * same path but ends in the halt action instead of resuming.
 */
#include "ui/message.h"

#include "tasks/task_runner.h"
#include "ui/frame.h"
#include "ui/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <cstdio>
#include <cstdlib>

namespace orv::ui {
namespace {

struct ButtonKind {
    int code;
    QMessageBox::StandardButton standard;
};

// The order the buttons are offered in and the first one is the default when none is named.
constexpr ButtonKind buttonKinds[] = {
    {ButtonOk, QMessageBox::Ok},
    {ButtonYes, QMessageBox::Yes},
    {ButtonNo, QMessageBox::No},
    {ButtonCancel, QMessageBox::Cancel},
};

// _Exit() runs no destructors or exit handlers and need not flush open streams, so they are
// flushed by hand first.
void endProgram() {
    std::fflush(nullptr);
    std::_Exit(0);
}

// Shared by the whole process and never null: setHaltAction() turns a null into endProgram.
HaltAction haltAction = endProgram;

// SystemLogo gets no icon here because showBox() sets a pixmap for it.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::None:
    case MessageIcon::SystemLogo:
        break;
    }
    return QMessageBox::NoIcon;
}

int codeOf(QMessageBox& box, QAbstractButton* button) {
    QMessageBox::StandardButton standard = box.standardButton(button);
    for (const ButtonKind& kind : buttonKinds)
        if (kind.standard == standard)
            return kind.code;
    return 0;
}

// The answer when no button was clicked. Yes with No has no escape answer, so with no default
// named it gives ButtonYes.
int closingAnswer(const MessageSpec& spec) {
    int escape = escapeAnswer(spec.buttons);
    return escape != 0 ? escape : defaultAnswer(spec);
}

} // namespace

// Keeps a box that has no escape answer from being closed by Escape or its close button.
class MessageAwaiter::EscapeGuard : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The event must be ignored as well as filtered: close events start out accepted, and an
        // accepted one would still hide the box.
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    }
};

QString messageText(const QString& text) {
    return QString(text).replace(u'|', u'\n');
}

// The order of the tests is the rule: Cancel wins over all others, OK with No (1 + 4 = 5) gives
// No, and Yes with No (2 + 4 = 6) gives 0.
int escapeAnswer(int buttons) {
    if (buttons & ButtonCancel)
        return ButtonCancel;
    // OK beside No confirms something: a stray Escape must not be taken as that confirmation.
    if ((buttons & ButtonOk) && (buttons & ButtonNo))
        return ButtonNo;
    if (buttons & ButtonOk)
        return ButtonOk;
    return 0;
}

// A named default outside the set is passed over: Yes and No with default OK gives Yes, the first
// in table order.
int defaultAnswer(const MessageSpec& spec) {
    if (spec.defaultButton != 0 && (spec.buttons & spec.defaultButton) == spec.defaultButton)
        return spec.defaultButton;
    for (const ButtonKind& kind : buttonKinds)
        if (spec.buttons & kind.code)
            return kind.code;
    return ButtonOk;
}

MessageAwaiter::MessageAwaiter(MessageSpec spec) : MessageAwaiter(std::move(spec), false) {}

MessageAwaiter::MessageAwaiter(MessageSpec spec, bool halts) : spec_(std::move(spec)), halts_(halts) {
    // A set without a known button becomes a plain OK, so the box has at least one button to be
    // answered with.
    if ((spec_.buttons & (ButtonOk | ButtonYes | ButtonNo | ButtonCancel)) == 0)
        spec_.buttons = ButtonOk;
}

// waiter_ is still set when the coroutine is destroyed during the wait, and also after an answered
// halt; in that case release() and the delete find nothing left to do.
MessageAwaiter::~MessageAwaiter() {
    if (!waiter_)
        return;
    cancelResume(waiter_);
    release();
    delete box_.data();
}

bool MessageAwaiter::await_ready() {
    task_ = &currentTask();
    // A halt goes on to await_suspend() even while closing down, because returning true here would
    // let the procedure continue past it.
    if (!task_->closingDown() || halts_)
        return false;
    answer_ = closingAnswer(spec_);
    return true;
}

void MessageAwaiter::await_suspend(std::coroutine_handle<> waiter) {
    waiter_ = waiter;
    if (halts_ && task_->closingDown()) {
        haltAction(); // the program is ending anyway: no box
        return;
    }
    showBox();
    closeDownListener_ = task_->addCloseDownListener([this] { finish(closingAnswer(spec_)); });
    Window* window = windowInUse(*task_);
    // A window that is already disabled is not recorded, so release() does not enable one that
    // something else has disabled.
    if (window && window->isOpen() && !window->isDisabledForCallee()) {
        window->setDisabledForCallee(true);
        disabledWindow_ = window;
    }
}

void MessageAwaiter::showBox() {
    QMdiArea* area = documentArea();
    auto* box = new QMessageBox(boxIcon(spec_.icon), spec_.caption, messageText(spec_.text),
                                QMessageBox::NoButton, area ? area->window() : nullptr);
    if (spec_.icon == MessageIcon::SystemLogo) {
        QIcon logo = QApplication::windowIcon();
        if (logo.isNull())
            logo = box->style()->standardIcon(QStyle::SP_ComputerIcon);
        box->setIconPixmap(logo.pixmap(32, 32));
    }
    for (const ButtonKind& kind : buttonKinds)
        if (spec_.buttons & kind.code)
            box->addButton(kind.standard);
    auto* preferred = qobject_cast<QPushButton*>(
        box->button(std::find_if(std::begin(buttonKinds), std::end(buttonKinds), [&](const ButtonKind& kind) {
                        return kind.code == defaultAnswer(spec_);
                    })->standard));
    box->setDefaultButton(preferred);
    int escape = escapeAnswer(spec_.buttons);
    if (escape != 0) {
        for (const ButtonKind& kind : buttonKinds)
            if (kind.code == escape)
                box->setEscapeButton(box->button(kind.standard));
    } else {
        // Without an escape button set, QMessageBox picks one itself, and for Yes and No it would
        // take No; the guard stops Escape before that.
        escapeGuard_ = std::make_unique<EscapeGuard>();
        box->installEventFilter(escapeGuard_.get());
    }
    // The box blocks no window by itself; disabling the task's window in await_suspend() does
    // that.
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QMessageBox::finished, box, [this, box] {
        QAbstractButton* clicked = box->clickedButton();
        finish(clicked ? codeOf(*box, clicked) : closingAnswer(spec_));
    });
    box_ = box;
    box->show();
    box->activateWindow();
    preferred->setFocus(Qt::ActiveWindowFocusReason);
}

// Gives the task's window back and lets the box go; the box is deleted later because this may
// run inside its own signal.
void MessageAwaiter::release() {
    // Exchanging the number for -1 lets release() run a second time without removing the listener
    // twice.
    if (closeDownListener_ >= 0)
        task_->removeCloseDownListener(std::exchange(closeDownListener_, -1));
    if (disabledWindow_) {
        disabledWindow_->setDisabledForCallee(false);
        disabledWindow_->restoreFocus();
        disabledWindow_ = nullptr;
    }
    if (box_) {
        if (escapeGuard_)
            box_->removeEventFilter(escapeGuard_.get());
        QObject::disconnect(box_, &QMessageBox::finished, nullptr, nullptr);
        box_->hide();
    }
}

void MessageAwaiter::finish(int answer) {
    // Lets the first answer alone count. After a halt waiter_ stays set, so there it is the empty
    // box_ that stops a second call.
    if (!waiter_ || !box_)
        return;
    answer_ = answer;
    release();
    box_->deleteLater();
    box_ = nullptr;
    if (halts_) {
        haltAction();
        return;
    }
    // Clearing waiter_ tells the destructor that no wait is pending any more.
    resumeLater(*task_, std::exchange(waiter_, {}));
}

MessageAwaiter halt(const QString& text) {
    return MessageAwaiter(
        {.caption = QStringLiteral("Halt"), .text = text, .icon = MessageIcon::None, .buttons = ButtonOk},
        true);
}

void setHaltAction(HaltAction action) {
    haltAction = action ? action : endProgram;
}

} // namespace orv::ui
