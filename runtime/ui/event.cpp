/*
 * Turns an event kind into the spelling of its enumerator, returned as a string literal that stays
 * valid for the whole run and is never freed.
 */
#include "ui/event.h"

namespace orv::ui {

const char* eventKindName(EventKind kind) {
    // There is no default case, so a compiler that checks enum switches can warn when a new kind
    // lacks its name here.
    switch (kind) {
    case EventKind::Opened:
        return "Opened";
    case EventKind::FocusRegained:
        return "FocusRegained";
    case EventKind::Sized:
        return "Sized";
    case EventKind::CloseDown:
        return "CloseDown";
    case EventKind::Timer:
        return "Timer";
    case EventKind::Selected:
        return "Selected";
    case EventKind::Accepted:
        return "Accepted";
    case EventKind::Rejected:
        return "Rejected";
    case EventKind::NewSelection:
        return "NewSelection";
    case EventKind::ScrollLineUp:
        return "ScrollLineUp";
    case EventKind::ScrollLineDown:
        return "ScrollLineDown";
    case EventKind::ScrollPageUp:
        return "ScrollPageUp";
    case EventKind::ScrollPageDown:
        return "ScrollPageDown";
    case EventKind::ScrollTop:
        return "ScrollTop";
    case EventKind::ScrollBottom:
        return "ScrollBottom";
    case EventKind::ScrollDrag:
        return "ScrollDrag";
    case EventKind::AlertKey:
        return "AlertKey";
    case EventKind::Completed:
        return "Completed";
    case EventKind::Posted:
        return "Posted";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

} // namespace orv::ui
