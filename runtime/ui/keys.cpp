/*
 * Turns a Qt key press into the one number procedures compare against: a lookup gives the base
 * code, then a fixed amount is added for each modifier held. The event overload only unpacks its
 * event, so both ways in give the same number.
 */
#include "ui/keys.h"

#include <QKeyEvent>

namespace orv::ui {
namespace {

int virtualKey(int qtKey) {
    // Qt numbers these keys by their upper-case character codes, so they pass unchanged: Qt::Key_A
    // is 65.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return F1Key + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return BackspaceKey;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TabKey;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return EnterKey;
    case Qt::Key_Escape:
        return EscapeKey;
    case Qt::Key_Space:
        return SpaceKey;
    case Qt::Key_PageUp:
        return PageUpKey;
    case Qt::Key_PageDown:
        return PageDownKey;
    case Qt::Key_End:
        return EndKey;
    case Qt::Key_Home:
        return HomeKey;
    case Qt::Key_Left:
        return LeftKey;
    case Qt::Key_Up:
        return UpKey;
    case Qt::Key_Right:
        return RightKey;
    case Qt::Key_Down:
        return DownKey;
    case Qt::Key_Insert:
        return InsertKey;
    case Qt::Key_Delete:
        return DeleteKey;
    case Qt::Key_Apostrophe:
        return QuoteKey;
    case Qt::Key_Plus:
        return 0xBB;
    case Qt::Key_Comma:
        return 0xBC;
    case Qt::Key_Minus:
        return 0xBD;
    case Qt::Key_Period:
        return 0xBE;
    case Qt::Key_Slash:
        return 0xBF;
    default:
        return 0;
    }
}

} // namespace

int keyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    int key = virtualKey(qtKey);
    // Leaves before the sums, so that Shift alone gives 0 and not 256.
    if (key == 0)
        return 0;
    // Qt reports Shift+Tab as Key_Backtab; one condition for both signs adds Shift once: 9 + 256 =
    // 265.
    if (modifiers & Qt::ShiftModifier || qtKey == Qt::Key_Backtab)
        key += ShiftKey;
    if (modifiers & Qt::ControlModifier)
        key += CtrlKey;
    if (modifiers & Qt::AltModifier)
        key += AltKey;
    return key;
}

int keyCode(const QKeyEvent& event) {
    return keyCode(event.key(), event.modifiers());
}

} // namespace orv::ui
