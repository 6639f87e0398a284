#pragma once
// The daily opening: creates the day's cash record in `cuadreve` and sets the working date
// COM.FECHA. Started from the main menu on a task of its own; one window at a time (starting it
// again brings the open one to the front). Takes no request and always answers ResponseCancelled.

#include "tasks/task.h"

#include <QString>

namespace orv {

Proc Apertura();

namespace pos {

// Control numbers of the window "Apertura de Operaciones Diarias".
enum AperturaControl : int {
    AperturaDatePrompt = 1,
    AperturaDateEntry = 2,
    AperturaOkButton = 3,
    AperturaCancelButton = 4,
};

inline constexpr const char* aperturaErrorCaption = "Error en Apertura";
inline constexpr const char* dayAlreadyOpenedText =
    "Este Día ya Fue Abierto Anteriormente|Acción No Permitida.";

} // namespace pos
} // namespace orv
