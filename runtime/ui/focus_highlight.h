#pragma once
// The focus highlight of every window: the control that has just got the focus is shown with
// the background RGB (147, 236, 225) and black text. The control highlighted before gets its own
// background back; its text colour is not restored (it stays black). A control whose layout sets
// noHighlight is not coloured, but still counts as the one highlighted last.
//
// One FocusHighlight lives in each procedure call; it is given every Selected event.

#include <QColor>

namespace orv::ui {

class Window;

inline const QColor highlightBackground{147, 236, 225};
inline const QColor highlightText{0, 0, 0};

class FocusHighlight {
public:
    void controlSelected(Window& window, int control);
    int highlighted() const { return control_; }

private:
    int control_ = 0;
    QColor savedBackground_;
};

} // namespace orv::ui
