#pragma once
// Stock adjustments: the form `Ajustes`, which sets the stock and sale price of the product in the
// `inventar` record buffer and records the adjustment in `ajustes`, both in one posting.

#include "framework/form/record_form.h"
#include "tasks/task.h"

namespace orv::inventory {

// Called with the product (read under a change watch, as a browse hands it over) in the
// `inventar` record buffer, whatever the request. ResponseCompleted when the adjustment was
// recorded; the buffer then holds the product as written.
Proc Ajustes();

const form::FormSettings& ajustesForm();

namespace ajustes {
inline constexpr int Codigo = 2, Descripcion = 4, Existencia = 6, Cantidad = 9, Pvp = 11, OkButton = 12,
                     CancelButton = 13, FootText = 14;
}

} // namespace orv::inventory
