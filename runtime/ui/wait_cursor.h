#pragma once
// The wait cursor while a procedure works without waiting for events: shown from construction
// to destruction (nested ones stack).

namespace orv::ui {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The default system beep (rejected entries).
void beep();

} // namespace orv::ui
