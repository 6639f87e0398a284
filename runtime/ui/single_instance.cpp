/*
 * Claims a procedure for the running task or, when the claim fails, raises the holding task's open
 * windows of that procedure.
 */
#include "ui/single_instance.h"

#include "ui/window.h"

namespace orv::ui {

SingleInstance::SingleInstance(const QString& procedure) : claim_(claimInstance(procedure)) {
    if (claim_)
        return;
    TaskId holder = instanceHolder(procedure);
    for (Window* window : openWindows())
        if (window->procedure() == procedure && window->task().id() == holder)
            window->bringToFront();
}

} // namespace orv::ui
