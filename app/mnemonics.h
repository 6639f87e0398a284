#pragma once
// Alt+letter as a shop works the program from the keyboard: the active child window's own
// mnemonics come first, the frame's menu bar only when that window has none for the letter.
// Within the window a unique mnemonic acts (a button is pressed, a prompt moves the focus to the
// control after it, a check box or option is clicked, a tab is chosen, a menu opens); controls
// that share the letter take turns: each press moves the focus to the next of them in control
// order, and Enter then presses the button that has it.

#include <QChar>
#include <QString>

class QApplication;

namespace orv::app {

// The character after the first "&" that is not doubled, upper-cased; null when there is none.
QChar mnemonicOf(const QString& caption);

// Resolves Alt+letter for every window of the program (an application-wide event filter that
// takes the key before the shortcut map would).
void installMnemonicKeys(QApplication& application);

} // namespace orv::app
