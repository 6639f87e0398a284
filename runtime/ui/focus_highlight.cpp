/*
 * Moves the highlight between controls, carrying one saved background from call to call.
 */
#include "ui/focus_highlight.h"

#include "ui/window.h"

namespace orv::ui {

void FocusHighlight::controlSelected(Window& window, int control) {
    // Restore before saving, so that reselecting the same control does not save the highlight
    // colour.
    if (control_ != 0 && window.hasControl(control_))
        window.control(control_).setBackground(savedBackground_);
    control_ = control;
    if (!window.hasControl(control))
        return;
    Control& selected = window.control(control);
    savedBackground_ = selected.background();
    if (selected.noHighlight())
        return;
    selected.setBackground(highlightBackground);
    selected.setTextColour(highlightText);
}

} // namespace orv::ui
