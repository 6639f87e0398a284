#pragma once
// Product lines (`lineas`): the browse `Selectlineas`, which is both the line maintenance list and
// the line selection list, and the line form `ActLineas`.

#include "framework/browse/browse.h"
#include "framework/form/record_form.h"
#include "tasks/task.h"

namespace orv::inventory {

// Plain: maintenance with insert, change and delete. RequestSelect: the chosen line is left in the
// `lineas` record buffer with ResponseCompleted.
Proc Selectlineas();
// RequestInsert, RequestChange, RequestDelete (deleted at once, without confirmation) on the line
// in the `lineas` record buffer.
Proc ActLineas();

const browse::BrowseProcedure& selectlineasProcedure();
const form::FormSettings& actlineasForm();

namespace selectlineas {
inline constexpr int List = 1, SelectButton = 2, Sheet = 3, Tab = 4, InsertButton = 5, ChangeButton = 6,
                     DeleteButton = 7, CloseButton = 8, HelpButton = 9;
}
namespace actlineas {
inline constexpr int Linea = 2, Descripcion = 4, Margen = 6, Descuento = 8, MaxDescto = 10, Igv = 12,
                     RequestText = 13, OkButton = 14, CancelButton = 15;
}

} // namespace orv::inventory
