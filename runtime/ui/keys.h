#pragma once
// Key codes as procedures see them: the key's virtual-key number (letters and digits are their
// upper-case character codes, F1 is 112) plus 256 for Shift, 512 for Ctrl and 1024 for Alt.
// Mouse clicks are keys too: the buttons have the codes 1 (left) and 2 (right), a double click
// of the left button is MouseLeftDouble.

#include <Qt>

class QKeyEvent;

namespace orv::ui {

inline constexpr int ShiftKey = 0x100;
inline constexpr int CtrlKey = 0x200;
inline constexpr int AltKey = 0x400;

inline constexpr int MouseLeft = 1;
inline constexpr int MouseRight = 2;
inline constexpr int MouseLeftDouble = 0x1001;

inline constexpr int BackspaceKey = 8;
inline constexpr int TabKey = 9;
inline constexpr int EnterKey = 13;
inline constexpr int EscapeKey = 27;
inline constexpr int SpaceKey = 32;
inline constexpr int PageUpKey = 33;
inline constexpr int PageDownKey = 34;
inline constexpr int EndKey = 35;
inline constexpr int HomeKey = 36;
inline constexpr int LeftKey = 37;
inline constexpr int UpKey = 38;
inline constexpr int RightKey = 39;
inline constexpr int DownKey = 40;
inline constexpr int InsertKey = 45;
inline constexpr int DeleteKey = 46;
inline constexpr int F1Key = 112;
inline constexpr int F8Key = 119;
inline constexpr int QuoteKey = 0xDE; // the ' key

inline constexpr int ShiftTabKey = ShiftKey + TabKey;   // 265
inline constexpr int CtrlEnterKey = CtrlKey + EnterKey; // 525
inline constexpr int CtrlQuoteKey = CtrlKey + QuoteKey; // 734

// The code of a Qt key press with its modifiers; 0 for a key that has none (a lone modifier).
int keyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int keyCode(const QKeyEvent& event);

} // namespace orv::ui
