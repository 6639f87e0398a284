#pragma once
// The lines of a supplier invoice (`facitems`): the line form `actrengfac`, the update procedure
// of the receiving form's line list, and its product selection list `SeleccInvFac`. A confirmed
// line is saved at once under the invoice number; nothing moves stock here.
//
// The line form reads the invoice it belongs to from the record buffers the receiving form
// keeps: `FAC:NUMERO` and `FAC:FECHA` prime a new line, `FAC:PROVEEDOR` and `PRO:NOMBRE` (the
// supplier the receiving form shows) are copied into each line. The `proveedo` buffer is given
// back as it was after the selection list, whose product form may read other suppliers.

#include "framework/browse/browse.h"
#include "framework/form/record_form.h"
#include "tasks/task.h"

namespace orv::inventory {

// RequestInsert, RequestChange, RequestDelete on the line in the `facitems` record buffer. A
// delete asks nothing; a failed one offers to try again (message 18).
Proc actrengfac();
// RequestSelect: the chosen product in the `inventar` record buffer with ResponseCompleted. The
// list opens at the first description not below `INV:DESCRIPCION` as the caller left it.
Proc SeleccInvFac();

// The instances' settings, for tests.
const form::FormSettings& actrengfacForm();
const browse::BrowseProcedure& seleccInvFacProcedure();

// Control numbers.
namespace actrengfacControls {
inline constexpr int Producto = 3, Descripcion = 4, Cantidad = 7, StatusFiscal = 8, Exento = 9, Gravado = 10,
                     TotalCost = 12, Margen = 14, Pvp = 16, FinalPrice = 18, OkButton = 19, CancelButton = 20,
                     ActionText = 21, CalculatorButton = 22;
} // namespace actrengfacControls
namespace seleccInvFac {
inline constexpr int List = 1, SelectButton = 2, InsertButton = 3, ChangeButton = 4, CloseButton = 5;
} // namespace seleccInvFac

} // namespace orv::inventory
