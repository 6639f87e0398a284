#pragma once
// Suppliers (`proveedo`): the browse `Proveedores` (maintenance from the main menu, and a selection
// list with RequestSelect), the form `Updateproveedo` with the supplier's invoices, and the
// selection list `Selectproveedo` of the product form.

#include "framework/browse/browse.h"
#include "framework/form/record_form.h"
#include "tasks/task.h"

namespace orv::inventory {

// Plain: maintenance with insert, change and delete. RequestSelect: the chosen supplier is left in
// the `proveedo` record buffer with ResponseCompleted.
Proc Proveedores();
// RequestInsert, RequestChange, RequestDelete on the supplier in the `proveedo` record buffer.
Proc Updateproveedo();
// RequestSelect: the chosen supplier in the `proveedo` record buffer with ResponseCompleted.
Proc Selectproveedo();

// The instances' settings, for tests and benchmarks.
const browse::BrowseProcedure& proveedoresProcedure();
const form::FormSettings& updateproveedoForm();
const browse::BrowseProcedure& selectproveedoProcedure();

// Control numbers.
namespace proveedores {
inline constexpr int List = 1, SelectButton = 2, InsertButton = 3, ChangeButton = 4, DeleteButton = 5,
                     Sheet = 6, Tab = 7, CloseButton = 8, HelpButton = 9;
}
namespace updateproveedo {
inline constexpr int Sheet = 1, GeneralTab = 2, Codigo = 4, Nombre = 6, Dir1 = 8, Dir2 = 9, Ciudad = 11,
                     Tlf = 13, InvoicesTab = 14, Invoices = 15, OkButton = 16, CancelButton = 17,
                     HelpButton = 18;
}
namespace selectproveedo {
inline constexpr int List = 1, SelectButton = 2, Sheet = 3, CodeTab = 4, NameTab = 5, CloseButton = 6,
                     HelpButton = 7;
}

} // namespace orv::inventory
