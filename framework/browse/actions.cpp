/*
 * Maps browse actions to buttons, popup items and update requests. A popup choice is not carried
 * out here: it is posted to the window as an accepted event for the matching button, so clicks and
 * menu choices take the same path. The browse can then turn the button back into an action with
 * updateAction and run it through callUpdate.
 */
#include "framework/browse/actions.h"

#include "framework/requests.h"
#include "ui/popup.h"

#include <QLatin1String>
#include <QStringList>

namespace orv::browse {

Actions::Actions(const Buttons& buttons, const std::vector<PopupItem>& popup, Proc (*update)())
    : buttons_(buttons), popup_(popup), update_(update) {}

int Actions::buttonFor(Action action) const {
    const bool updates = update_ != nullptr;
    switch (action) {
    case Action::Insert:
        return updates ? buttons_.insert : 0;
    case Action::Change:
        return updates ? buttons_.change : 0;
    case Action::Delete:
        return updates ? buttons_.remove : 0;
    case Action::Select:
        return buttons_.select;
    case Action::None:
        break;
    }
    return 0;
}

Action Actions::updateAction(int control) const {
    // Absent buttons are numbered 0, so without this test control 0 would match the first missing
    // one.
    if (control == 0 || !update_)
        return Action::None;
    if (control == buttons_.insert)
        return Action::Insert;
    if (control == buttons_.change)
        return Action::Change;
    if (control == buttons_.remove)
        return Action::Delete;
    return Action::None;
}

bool Actions::available(Action action, bool entries, bool selecting) const {
    switch (action) {
    case Action::Insert:
        return true;
    case Action::Change:
    case Action::Delete:
        return entries;
    case Action::Select:
        return entries && selecting;
    case Action::None:
        break;
    }
    return false;
}

QString Actions::popupText(bool entries, bool selecting) const {
    QStringList items;
    for (const PopupItem& item : popup_) {
        const QString text = QString::fromUtf8(item.text);
        // Items without an action, such as separators, are not greyed.
        const bool greyed = item.action != Action::None && !available(item.action, entries, selecting);
        items.append(greyed ? QLatin1Char('~') + text : text);
    }
    return items.join(QLatin1Char('|'));
}

Task<> Actions::popup(ui::Window& window, bool entries, bool selecting) const {
    if (popup_.empty())
        co_return;
    // The popup's choice numbers skip separators, so this list does too: with items A, "-", B,
    // choice 2 gives actions[1], which is B.
    std::vector<Action> actions;
    for (const PopupItem& item : popup_) {
        if (QLatin1String(item.text) != QLatin1String("-"))
            actions.push_back(item.action);
    }
    const int chosen = co_await ui::popup(window, popupText(entries, selecting));
    if (chosen < 1 || chosen > static_cast<int>(actions.size()))
        co_return;
    const Action action = actions[static_cast<std::size_t>(chosen - 1)];
    const int button = buttonFor(action);
    // Both tests are needed: insert is available even without an update procedure, but then has
    // button 0 and nothing is posted.
    if (available(action, entries, selecting) && button)
        window.post(ui::EventKind::Accepted, button);
}

// Needs a non-null update procedure. The request is set before the call and the response read
// after it, since both travel through shared variables.
Task<bool> Actions::callUpdate(Action action) const {
    SharedRequest = requestOf(action);
    co_await update_();
    co_return SharedResponse == ResponseCompleted;
}

std::int32_t Actions::requestOf(Action action) {
    switch (action) {
    case Action::Insert:
        return RequestInsert;
    case Action::Change:
        return RequestChange;
    case Action::Delete:
        return RequestDelete;
    case Action::Select:
        return RequestSelect;
    case Action::None:
        break;
    }
    return RequestNone;
}

} // namespace orv::browse
