#pragma once
// Declarative window layouts. A procedure describes its window once, as data, and refers to its
// controls by their numbers afterwards:
//
//   const WindowLayout layout{
//       .caption = "Apertura de Operaciones Diarias",
//       .size = {160, 60},
//       .controls = {
//           {.number = 1, .kind = ControlKind::Prompt, .at = {8, 10, 70, 10}, .text = "Apertura de Fecha:",
//            .font = {.family = "Times New Roman"}},
//           {.number = 2, .kind = ControlKind::Entry, .at = {80, 10, 50, 10}, .picture = "d5",
//            .background = QColor(255, 128, 64), .textColour = Qt::black},
//           {.number = 3, .kind = ControlKind::Button, .at = {30, 36, 45, 14}, .text = "OK", .isDefault =
//           true},
//           {.number = 4, .kind = ControlKind::Button, .at = {85, 36, 45, 14}, .text = "Cancel", .isCancel =
//           true},
//       }};
//
// Positions and sizes are dialog units (ui/units.h) from the top-left corner of the window's
// client area; controls inside a tab or an option group are placed from the top-left corner of
// that container's inside. Tab order is the order of the control numbers.

#include "ui/units.h"

#include <QColor>
#include <QString>

#include <vector>

namespace orv::ui {

enum class ControlKind {
    Prompt,      // a label for the control that follows it; "&" marks its mnemonic
    Entry,       // one-line entry; `picture` formats and checks its value
    TextBox,     // multi-line text
    Button,      // push button, optionally with `icon`
    List,        // rows and columns from `format` (values/list_format.h); filled by the program
    Sheet,       // a set of tabs
    Tab,         // one page of the sheet named by `parent`; `text` is its title
    SpinBox,     // whole number between `low` and `high`; with a date `picture`, a day number shown by it
    CheckBox,    // `text` beside a box; value 1 checked, 0 not
    OptionGroup, // a frame with a title (`text`) around its options; choice is the option's index
    Option,      // a radio button inside the option group named by `parent`
    DropDown,    // a closed list of items, `text` holds them separated by "|"
    String,      // display-only text, formatted by `picture` when it has one
    Panel,       // a sunken frame drawn around other controls (they are not its children)
    Image,       // the picture file `icon`, scaled to the control
    ProgressBar, // value between `low` and `high` (0 and 100 when both are 0)
};

// Edges of the window a control keeps its distance to when the window is resized. Left and Top
// only: it stays where it is; Left|Right: it stretches with the window's width. A control inside
// a tab or an option group keeps its distances to the edges of that container's inside, which
// follows the window as the container's own anchors say (a tab follows its sheet).
enum Anchor : unsigned {
    AnchorLeft = 1,
    AnchorTop = 2,
    AnchorRight = 4,
    AnchorBottom = 8,
    AnchorTopLeft = AnchorLeft | AnchorTop,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};

// A font by the names the layouts use; "Times New Roman", "Verdana" and "FixedSys" are shown
// in the fonts this platform installs for them. Empty family: the window's font.
struct FontSpec {
    QString family;
    int pointSize = 0; // 0: the window's size
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct ControlLayout {
    int number = 0;
    ControlKind kind = ControlKind::Prompt;
    DialogRect at;
    QString text;      // caption, title, initial text; drop-down items "a|b|c"
    QString picture;   // Entry, String: "s40", "@n-12.2", "d5"; SpinBox: a date picture
    QString tip;       // tool tip
    QString status;    // status-bar text while the control has the focus
    QString helpId;    // F1 on the control shows this topic of the program's help (ui/frame.h)
    QColor background; // invalid: the platform's colour
    QColor textColour;
    FontSpec font;
    QString icon;   // Button icon, Image file; names resolved by setIconResolver (ui/frame.h)
    QString format; // List: the list format string
    int parent = 0; // Tab: its Sheet; Option: its OptionGroup; others: the Tab they lie on
    int low = 0;    // SpinBox, ProgressBar range
    int high = 0;
    bool readOnly = false;
    bool hidden = false;
    bool disabled = false;
    bool noHighlight = false; // exempt from the focus highlight (ui/focus_highlight.h)
    bool isDefault = false;   // Button: pressed by Enter when Enter is not translated
    bool isCancel = false;    // Button: pressed by Escape when Escape is not translated
    bool skip = false;        // not reached with Tab (still by mouse and by the program)
    unsigned anchors = AnchorTopLeft;
};

struct WindowLayout {
    QString caption;
    QString icon;
    DialogSize size; // of the client area, without the status bar
    FontSpec font;   // the window's font; empty family: the application's
    QColor background;
    bool resizable = true;
    bool maximised = false; // opens maximised
    bool dialog = false;    // a fixed-size dialog frame (not resizable, no maximise)
    // No frame and no caption bar: the user cannot move, resize or close it (a helper window
    // drawn over others, placed by the program with Window::setPlacement).
    bool frameless = false;
    // Widths of the zones of the window's own status bar in dialog units, the last one taking the
    // rest (-1 for a zone that stretches). Empty: no status bar; control status texts then go to
    // the frame's status bar.
    std::vector<int> statusZones;
    std::vector<ControlLayout> controls;
};

} // namespace orv::ui
