#pragma once
// Message boxes, awaited without a nested event loop:
//
//   const ui::MessageSpec question{.caption = "Pregunta:",
//                                  .text = "Desea Imprimir Comprobante de la Venta?",
//                                  .icon = ui::MessageIcon::Exclamation,
//                                  .buttons = ui::ButtonYes | ui::ButtonNo,
//                                  .defaultButton = ui::ButtonYes};
//   int answer = co_await ui::message(question);
//
// The MessageSpec is a named object on purpose: GCC 12 destroys a braced temporary that is built inside
// a co_await expression twice (`co_await ui::message({...})` frees its texts twice), so message()
// refuses a braced list at compile time; never write `ui::message(ui::MessageSpec{...})` either.
//
// "|" in the text breaks the line. The default button has the focus when the box opens and
// answers Enter. Escape and the close button answer Cancel when the box has it, otherwise No
// when it has both OK and No, otherwise OK when it has it; a Yes/No box cannot be escaped. While the box is open the task's current
// window is disabled; other tasks' windows stay usable. In a task that is closing down the box
// is not shown and the escape answer (or the default when there is none) comes back at once.

#include "tasks/task_context.h"

#include <QPointer>
#include <QString>

#include <concepts>
#include <coroutine>
#include <memory>
#include <type_traits>

class QMessageBox;

namespace orv::ui {

class Window;

// Button codes; a set of buttons is the sum of its codes.
enum Button : int {
    ButtonOk = 1,
    ButtonYes = 2,
    ButtonNo = 4,
    ButtonCancel = 64,
};

enum class MessageIcon {
    None,
    Information, // the system information icon
    Exclamation, // the system warning icon
    SystemLogo,  // the program's own icon
};

struct MessageSpec {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    int buttons = ButtonOk;
    int defaultButton = 0; // 0: the first of OK, Yes, No, Cancel in the set
};

// The box's text as shown: "|" turned into line breaks.
QString messageText(const QString& text);

class MessageAwaiter {
public:
    explicit MessageAwaiter(MessageSpec spec);
    ~MessageAwaiter();
    MessageAwaiter(const MessageAwaiter&) = delete;
    MessageAwaiter& operator=(const MessageAwaiter&) = delete;

    bool await_ready();
    void await_suspend(std::coroutine_handle<> waiter);
    int await_resume() const { return answer_; }

private:
    friend MessageAwaiter halt(const QString& text);
    class EscapeGuard;

    MessageAwaiter(MessageSpec spec, bool halts);
    void showBox();
    void finish(int answer);
    void release();

    MessageSpec spec_;
    bool halts_ = false;
    TaskContext* task_ = nullptr;
    std::coroutine_handle<> waiter_;
    QPointer<QMessageBox> box_;
    std::unique_ptr<EscapeGuard> escapeGuard_;
    Window* disabledWindow_ = nullptr;
    int answer_ = 0;
    int closeDownListener_ = -1;
};

// A template so that a braced list (`message({...})`, see the top of this file) cannot be passed:
// it has no type to deduce. A named spec or a function's result can.
template <class Spec>
requires std::same_as<std::remove_cvref_t<Spec>, MessageSpec>
[[nodiscard]] MessageAwaiter message(Spec&& spec) {
    return MessageAwaiter(std::forward<Spec>(spec));
}

// The escape answer of a set of buttons (see above); 0 when the box cannot be escaped.
int escapeAnswer(int buttons);
// The button that has the focus on opening: the MessageSpec's default when it is one of its buttons.
int defaultAnswer(const MessageSpec& spec);

// The final box of an unrecoverable error: caption "Halt", `text`, an OK button; when it is
// answered the program ends at once with exit code 0, saving nothing. Never resumes its awaiter.
[[nodiscard]] MessageAwaiter halt(const QString& text);

// What halt() does after the box is answered; tests replace it (the default ends the process
// at once with exit code 0).
using HaltAction = void (*)();
void setHaltAction(HaltAction action);

} // namespace orv::ui
