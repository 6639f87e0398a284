#pragma once
// Products (`inventar`): the browse `Inventario` with its six sort orders, which is both the
// product maintenance of the main menu and, with RequestSelect, a product selection list; and the
// product form `Updateinventar`, which generates a code for a product left without one and looks
// its line and supplier up.

#include "framework/browse/browse.h"
#include "framework/form/record_form.h"
#include "tasks/task.h"

namespace orv::inventory {

// Plain: maintenance with insert, change, delete, the line list and stock adjustments.
// RequestSelect: the chosen product is left in the `inventar` record buffer with ResponseCompleted.
Proc Inventario();
// RequestInsert, RequestChange, RequestDelete on the product in the `inventar` record buffer.
Proc Updateinventar();

// The instances' settings, for tests and benchmarks.
const browse::BrowseProcedure& inventarioProcedure();
const form::FormSettings& updateinventarForm();

// The text of the box that refuses to delete a product with stock.
inline constexpr const char* DeleteWithStockText = "No puedo Eliminar Producto con Existencia";

// Control numbers.
namespace inventario {
inline constexpr int List = 1, SelectButton = 2, InsertButton = 3, ChangeButton = 4, DeleteButton = 5,
                     LinesButton = 6, AdjustButton = 7, Sheet = 8, DescriptionTab = 9, CodeTab = 10,
                     LineDescriptionTab = 11, LineCodeTab = 12, SupplierTab = 13, LocationTab = 14,
                     DescriptionLocator = 15, SelectLineButton = 16, SelectSupplierButton = 17,
                     CloseButton = 18, HelpButton = 19;
// The sort orders, in the order of their tabs.
inline constexpr int ByDescription = 1, ByCode = 2, ByLineDescription = 3, ByLineCode = 4, BySupplier = 5,
                     ByLocation = 6;
} // namespace inventario
namespace updateinventar {
inline constexpr int Sheet = 1, GeneralTab = 2, EditableGroup = 3, DefaultsGroup = 4, GeneralGroup = 5,
                     InformationGroup = 6, Codigo = 8, Descripcion = 10, Linea = 12, Ubicacion = 14,
                     Optimo = 16, PermitePvp = 17, Troquelado = 18, ListaPrecio = 20, Vencimiento = 22,
                     Etiquetas = 24, Pvpig1 = 26, Proveedor = 28, Nombre = 29, Descuento = 31, Margen2 = 33,
                     Comision = 35, Igv = 37, Existencia = 39, Pvp = 41, Bspvp = 43, Cto = 45, Bscto = 47,
                     Ctoant = 49, Ultcompra = 51, Ultventa = 53, ExtendedTab = 54, Descext = 55,
                     OkButton = 56, CancelButton = 57, HelpButton = 58;
} // namespace updateinventar

} // namespace orv::inventory
