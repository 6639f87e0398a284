#pragma once
// What the buttons, the popup items and the keys of a browse do: the button an action presses,
// whether it can run now, the popup as it opens now, and the call of the update procedure.
// The popup items and keys post an accepted event to the button; the browse acts on that event.

#include "tasks/task.h"
#include "ui/window.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orv::browse {

enum class Action : std::uint8_t { None, Insert, Change, Delete, Select };

struct PopupItem {
    const char* text; // "&Incorporar"; "-" is a separator line
    Action action = Action::None;
};
// An item is greyed out ("~" before its text) when its action cannot run now: change and delete
// need entries, select needs entries and a call with RequestSelect, insert always runs.

// Control numbers of the buttons; 0: the instance has none.
struct Buttons {
    int select = 0; // shown, enabled and made the default only when called with RequestSelect
    int insert = 0;
    int change = 0;
    int remove = 0;
    int close = 0;
    int help = 0;
};

class Actions {
public:
    // `buttons` and `popup` must outlive the actions; `update` null: the list updates nothing.
    Actions(const Buttons& buttons, const std::vector<PopupItem>& popup, Proc (*update)());

    // The button that runs `action`: 0 when it has none (insert, change and delete also need an
    // update procedure).
    int buttonFor(Action action) const;
    // The update action of an accepted button; Action::None for any other control.
    Action updateAction(int control) const;
    // `entries`: the page is not empty; `selecting`: the call asked for RequestSelect.
    bool available(Action action, bool entries, bool selecting) const;
    // The right-click menu as it would open now ("|" between items, "~" before greyed ones).
    QString popupText(bool entries, bool selecting) const;
    // Shows the popup and posts the chosen item's button when its action can run.
    Task<> popup(ui::Window& window, bool entries, bool selecting) const;
    bool hasPopup() const { return !popup_.empty(); }

    // Calls the update procedure with the action's request in SharedRequest; true when it
    // reported ResponseCompleted.
    Task<bool> callUpdate(Action action) const;
    static std::int32_t requestOf(Action action);

private:
    const Buttons& buttons_;
    const std::vector<PopupItem>& popup_;
    Proc (*update_)();
};

} // namespace orv::browse
