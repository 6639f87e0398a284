#pragma once
// Sale lines (`detven`): the line form `RenglonesVta`, the update procedure of a sale's line list,
// and the product list `SeleccionaInvVta` it opens when the code typed is no product's code.

#include "framework/browse/browse.h"
#include "framework/form/record_form.h"
#include "tasks/task.h"

namespace orv::pos {

// RequestInsert (the line primed from VTA.OPERACION and COM.FECHA), RequestChange, RequestDelete
// (at once, without a window) on the line in the `detven` record buffer. The chosen product is
// left in the `inventar` record buffer.
Proc RenglonesVta();
// RequestSelect, opened at the first description not below INV.DESCRIPCION: the chosen product
// in the `inventar` record buffer with ResponseCompleted. A product without stock is refused.
Proc SeleccionaInvVta();

const form::FormSettings& renglonesVtaForm();
const browse::BrowseProcedure& seleccionaInvVtaProcedure();

inline constexpr const char* NoStockText = "Producto sin Existencia";
inline constexpr const char* NotEnoughStockText =
    "No hay Suficiente Existencia de Este Producto|para su orden..revise por favor...";

// Control numbers.
namespace renglonesvta {
inline constexpr int Codigo = 2, Descripcion = 3, Cantidad = 5, Pvp = 7, Totitm = 9, Percentage = 10,
                     Descuento = 12, Neto = 14, PercentSign = 15, OkButton = 16, CancelButton = 17,
                     ActionText = 18;
}
namespace seleccionainvvta {
inline constexpr int Codigo = 1, List = 2, DeleteButton = 3, SelectButton = 4, CloseButton = 5;
}

} // namespace orv::pos
