#pragma once
// The daily closing and cash count: shows a day's sales from its cash record, takes the cash
// counted in the till and an observation, shows the difference, and on acceptance stores the count
// for good; an accepted day opens read-only. Started from the main menu on a task of its own;
// takes no request and always answers ResponseCancelled.

#include "tasks/task.h"

namespace orv::pos {

Proc Cuadre();

// Control numbers of the window "Cuadre de Caja".
namespace cuadre {
inline constexpr int DateEntry = 1, DateString = 2, SalesPrompt = 3, SalesEntry = 4, CashPrompt = 5,
                     CashEntry = 6, DifferencePrompt = 7, DifferenceEntry = 8, NotesString = 9,
                     NotesText = 10, OkButton = 11, CancelButton = 12, Notice = 13;
}

inline constexpr const char* cuadreErrorCaption = "Error....";
inline constexpr const char* cuadreWarningCaption = "Advertencia....";
inline constexpr const char* noOpeningText = "Este Día no presenta Apertura|Revise Fecha";
inline constexpr const char* confirmCountText =
    "Una vez Aceptado el Cuadre|No podrá ser Modificado|Desea Aceptar Cuadre?";
inline constexpr const char* salesChangedText =
    "La Venta del Día cambió mientras se hacía el Cuadre|Revise la Diferencia antes de Aceptar";
inline constexpr const char* acceptedElsewhereText =
    "El Cuadre de este Día ya fue Aceptado|No podrá ser Modificado";

} // namespace orv::pos
