/*
 * Turns Alt+letter into a press or a focus move within the program window that holds the key's
 * receiver. An application-wide event filter reads the letter, finds the window, gathers the
 * reachable controls and menu actions whose mnemonic matches, and either acts on a single match or
 * moves on among several. A key can pass the filter twice, first as ShortcutOverride and then as
 * KeyPress; both are claimed, but only the second acts. A key without a match goes on to Qt's own
 * handling.
 */
#include "app/mnemonics.h"

#include "ui/keys.h"
#include "ui/window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

#include <vector>

namespace orv::app {
namespace {

// One thing of the active window that answers a letter.
struct Target {
    // Either control is set, or bar and action are set together; the functions below test one of
    // them to tell the two cases apart.
    ui::Control* control = nullptr; // a button, check box, option, prompt or tab
    QMenuBar* bar = nullptr;        // or a menu of the window's own menu bar
    QAction* action = nullptr;
};

// Decomposition splits an accented letter into its base and a separate mark, and only the base is
// kept: "é" gives "E" and "ñ" gives "N". Both sides of a comparison must pass through here.
QChar comparable(QChar letter) {
    const QString base = QString(letter).normalized(QString::NormalizationForm_D);
    return base.isEmpty() ? letter.toUpper() : base.front().toUpper();
}

// A null QChar means that the key is no mnemonic. Control or Meta held along with Alt rules it
// out, which also spares AltGr where it arrives as Ctrl+Alt.
QChar pressedLetter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
        return {};
    const int code = key.key();
    // Qt gives Latin letters and digits their character code, while keys such as F1 and the arrows
    // lie far above 0xFF and drop out here.
    if (code <= 0 || code > 0xFF || !QChar(code).isLetterOrNumber())
        return {};
    return comparable(QChar(code));
}

// Walks up through the parents because a QTabWidget keeps its pages in an inner stacked widget and
// so is not a page's direct parent.
QTabWidget* sheetOf(const ui::Control& tab) {
    for (QWidget* up = tab.widget() ? tab.widget()->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* sheet = qobject_cast<QTabWidget*>(up))
            return sheet;
    return nullptr;
}

QWidget* buddyOf(const ui::Control& prompt) {
    auto* label = qobject_cast<QLabel*>(prompt.widget());
    return label ? label->buddy() : nullptr;
}

bool usable(const QWidget* widget) {
    return widget && widget->isEnabled() && widget->isVisible();
}

bool reachable(const ui::Control& control) {
    if (!control.enabled() || control.hidden())
        return false;
    switch (control.kind()) {
    case ui::ControlKind::Prompt:
        return control.visible() && usable(buddyOf(control));
    // Judged by the sheet and not by control.visible(), since the page of an unselected tab is not
    // on screen.
    case ui::ControlKind::Tab: {
        QTabWidget* sheet = sheetOf(control);
        return sheet && usable(sheet) && sheet->isTabEnabled(sheet->indexOf(control.widget()));
    }
    case ui::ControlKind::Button:
    case ui::ControlKind::CheckBox:
    case ui::ControlKind::Option:
        return control.visible() && usable(control.widget());
    default:
        return false;
    }
}

// Controls come first, in the order of controlNumbers(), then menu actions; activate() takes turns
// in this same order.
std::vector<Target> targetsOf(ui::Window& window, QChar letter) {
    std::vector<Target> targets;
    for (int number : window.controlNumbers()) {
        ui::Control& control = window.control(number);
        const QChar mnemonic = mnemonicOf(control.text());
        if (!mnemonic.isNull() && comparable(mnemonic) == letter && reachable(control))
            targets.push_back({.control = &control});
    }
    if (QWidget* client = window.clientWidget())
        for (QMenuBar* bar : client->findChildren<QMenuBar*>())
            for (QAction* action : bar->actions()) {
                const QChar mnemonic = mnemonicOf(action->text());
                if (!mnemonic.isNull() && comparable(mnemonic) == letter && action->isEnabled() &&
                    action->isVisible() && usable(bar))
                    targets.push_back({.bar = bar, .action = action});
            }
    return targets;
}

// The program window the key was sent to (the one holding the focus widget); nullptr when it is
// not in one: a message box, an open menu, the frame itself.
ui::Window* receivingWindow(QObject* receiver) {
    // The cast relies on eventFilter having checked isWidgetType().
    auto* widget = static_cast<QWidget*>(receiver);
    if (QApplication::activePopupWidget())
        return nullptr;
    for (ui::Window* window : ui::openWindows()) {
        QWidget* frame = window->frameWidget();
        if (frame && (frame == widget || frame->isAncestorOf(widget)))
            return window;
    }
    return nullptr;
}

// The widget a target puts the focus on.
QWidget* focusTargetOf(const Target& target) {
    if (!target.control)
        return target.bar;
    switch (target.control->kind()) {
    case ui::ControlKind::Prompt:
        return buddyOf(*target.control);
    case ui::ControlKind::Tab:
        return sheetOf(*target.control);
    default:
        return target.control->focusWidget();
    }
}

bool hasFocus(const Target& target) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* widget = focusTargetOf(target);
    // The page must also be the current one: the focus within the sheet alone would match every
    // tab of that sheet.
    if (target.control && target.control->kind() == ui::ControlKind::Tab) {
        QTabWidget* sheet = sheetOf(*target.control);
        return sheet && sheet->currentWidget() == target.control->widget() && focus &&
               (focus == sheet || sheet->isAncestorOf(focus));
    }
    return widget && focus && (focus == widget || widget->isAncestorOf(focus));
}

// Moves the focus to the target; `act` also does what its mnemonic does alone.
void reach(const Target& target, bool act) {
    // `act` makes no difference to menus and tabs: the menu is activated and the tab chosen even
    // when several targets share the letter.
    if (target.bar) {
        target.bar->setActiveAction(target.action);
        return;
    }
    ui::Control& control = *target.control;
    if (control.kind() == ui::ControlKind::Tab) {
        if (QTabWidget* sheet = sheetOf(control)) {
            sheet->setCurrentWidget(control.widget());
            sheet->tabBar()->setFocus(Qt::ShortcutFocusReason);
        }
        return;
    }
    // click() does not move the focus by itself, so the focus is set first.
    if (QWidget* widget = focusTargetOf(target))
        widget->setFocus(Qt::ShortcutFocusReason);
    if (!act || control.kind() == ui::ControlKind::Prompt)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(control.widget()))
        button->click();
}

void activate(const std::vector<Target>& targets) {
    if (targets.size() == 1) {
        reach(targets.front(), true);
        return;
    }
    // Without a focused target the turn starts at the first. With three targets and the focus on
    // the third, next is (2 + 1) % 3 = 0, back to the first.
    std::size_t next = 0;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (hasFocus(targets[i]))
            next = (i + 1) % targets.size();
    reach(targets[next], false);
}

// A key the window or its focused control has asked to see stays theirs.
bool alertedBy(ui::Window& window, const QKeyEvent& key) {
    const int code = ui::keyCode(key);
    const int focused = window.focusedControl();
    return window.alerts(code) || (window.hasControl(focused) && window.control(focused).alerts(code));
}

class MnemonicKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !watched->isWidgetType())
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        const QChar letter = pressedLetter(key);
        if (letter.isNull())
            return false;
        ui::Window* window = receivingWindow(watched);
        if (!window || alertedBy(*window, key))
            return false;
        const std::vector<Target> targets = targetsOf(*window, letter);
        if (targets.empty())
            return false; // the frame's menu bar may have it
        // Accepting ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
        // matching it against shortcuts. Acting on both events would press a button twice.
        if (type == QEvent::KeyPress)
            activate(targets);
        event->accept();
        return true;
    }
};

} // namespace

// A doubled "&&" stands for a literal ampersand and is skipped as a pair, so "A&&B &Caja" gives
// "C". The loop stops one short of the end, so a trailing "&" marks nothing.
QChar mnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// The application is the filter's parent and deletes it.
void installMnemonicKeys(QApplication& application) {
    application.installEventFilter(new MnemonicKeys(&application));
}

} // namespace orv::app
