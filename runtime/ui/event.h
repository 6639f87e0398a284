#pragma once
// The events a window delivers to its procedure, one at a time, through Window::nextEvent().

#include <QString>

namespace orv::ui {

enum class EventKind {
    Opened,         // the window was opened; delivered first
    FocusRegained,  // the window became active again: a nested procedure ended, the user came back
                    // to it from another window, or its one-instance procedure was started again
    Sized,          // the user resized, maximised or restored it (the controls follow by themselves)
    CloseDown,      // the user closed it, Escape on a window without a cancel button, a close
                    // posted by the program, or the task's close-down
    Timer,          // the window's timer elapsed (never more than one pending)
    Selected,       // `control` got the focus (only when it is not the control that had it last)
    Accepted,       // `control` was completed by the user: an entry left or Enter pressed with a
                    // value its picture accepts, a button pressed, a check box or option changed,
                    // a drop-down item chosen
    Rejected,       // the entry `control` was left with text its picture refuses; the entry keeps
                    // the value it had
    NewSelection,   // a list's highlight moved within its page (key: how), a sheet's tab changed,
                    // a spin box stepped
    ScrollLineUp,   // a list asks to scroll (a list never scrolls on its own: the procedure
    ScrollLineDown, // fills it); ScrollDrag carries the thumb position 0..100 in `value`
    ScrollPageUp,
    ScrollPageDown,
    ScrollTop,
    ScrollBottom,
    ScrollDrag,
    AlertKey,  // an alerted key (key) was pressed on `control` (0: on the window)
    Completed, // posted by the program when a form's fields all passed
    Posted,    // any other event the program posts; `value` tells which
};

struct Event {
    EventKind kind = EventKind::Opened;
    int control = 0; // the control it belongs to; 0 for window events
    int key = 0;     // the key code that caused it (ui/keys.h), 0 for none
    int value = 0;   // ScrollDrag: thumb position; Posted: the program's own code; a list's
                     // NewSelection by a click: the column clicked (list_control.h)
    QString text;    // AlertKey: the character the key yields, if any (locators need it)

    bool is(EventKind k) const { return kind == k; }
    bool is(EventKind k, int forControl) const { return kind == k && control == forControl; }
};

const char* eventKindName(EventKind kind);

} // namespace orv::ui
