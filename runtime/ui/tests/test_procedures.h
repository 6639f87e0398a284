#pragma once
// Small procedures the window tests run as tasks: they open a window, record what it delivers and
// act as a test asks.

#include "tasks/task.h"
#include "ui/event.h"
#include "ui/focus_highlight.h"
#include "ui/layout.h"
#include "ui/window.h"

#include <QString>

#include <functional>
#include <vector>

namespace orv::ui::test {

struct Script {
    std::function<void(Window&)> prepare; // after the window is built, before it opens
    bool highlight = false;               // apply the focus highlight on Selected events
    int formKeys = 0;
    std::vector<Event> events;
    bool exitStepRan = false;

    bool saw(EventKind kind, int control = -1) const {
        for (const Event& event : events)
            if (event.kind == kind && (control < 0 || event.control == control))
                return true;
        return false;
    }
    const Event* last(EventKind kind) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }
};

// Opens `layout` as `procedure` and records every event until the window closes down.
inline Proc recordEvents(QString procedure, WindowLayout layout, Script* script) {
    Window window(procedure, layout);
    window.setFormKeys(script->formKeys);
    if (script->prepare)
        script->prepare(window);
    FocusHighlight highlight;
    window.open();
    for (;;) {
        Event event = co_await window.nextEvent();
        script->events.push_back(event);
        if (event.is(EventKind::Selected) && script->highlight)
            highlight.controlSelected(window, event.control);
        if (event.is(EventKind::CloseDown))
            break;
    }
    script->exitStepRan = true;
}

inline WindowLayout formLayout() {
    return {.caption = "Formulario",
            .size = {200, 90},
            .controls = {
                {.number = 1, .kind = ControlKind::Prompt, .at = {4, 6, 40, 10}, .text = "&Código:"},
                {.number = 2, .kind = ControlKind::Entry, .at = {50, 6, 60, 11}, .picture = "s10"},
                {.number = 3, .kind = ControlKind::Prompt, .at = {4, 22, 40, 10}, .text = "&Monto:"},
                {.number = 4, .kind = ControlKind::Entry, .at = {50, 22, 60, 11}, .picture = "n-10.2"},
                {.number = 5, .kind = ControlKind::Entry, .at = {50, 38, 60, 11}, .picture = "d5"},
                {.number = 6,
                 .kind = ControlKind::Button,
                 .at = {20, 66, 50, 14},
                 .text = "&OK",
                 .isDefault = true},
                {.number = 7, .kind = ControlKind::Button, .at = {90, 66, 50, 14}, .text = "&Cancelar"},
            }};
}

} // namespace orv::ui::test
