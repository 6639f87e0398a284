/*
 * Binds the menu's buttons to the coroutine procedures they start, in one constant table. The menu
 * walks the table to disable entries without a procedure, and looks a single entry up by control
 * number when a button is pressed.
 */
#include "app/menu_procedures.h"

#include "app/avanzada.h"
#include "app/configure.h"
#include "app/informacion.h"
#include "inventory/products/products.h"
#include "inventory/receiving/recepcion.h"
#include "inventory/stock_report/stock_report.h"
#include "inventory/suppliers/suppliers.h"
#include "pos/closing/cuadre.h"
#include "pos/opening/apertura.h"
#include "pos/review/sales_review.h"
#include "pos/sale/cajatotal.h"
#include "storage/maintenance/arreglar_archivos.h"

namespace orv::app {
namespace {

// A button number should occur once, since the lookup returns the first match.
constexpr MenuProcedure procedures[] = {
    {MenuOpeningButton, "Apertura", &Apertura},
    {MenuConfigurationButton, "Configure", &Configure},
    {MenuCashRegisterButton, "CajaTotal", &pos::CajaTotal},
    {MenuStockReportButton, "ExistenciasInventario", &inventory::ExistenciasInventario},
    {MenuInventoryButton, "Inventario", &inventory::Inventario},
    {MenuSalesReviewButton, "verVentas", &pos::verVentas},
    {MenuClosingButton, "Cuadre", &pos::Cuadre},
    {MenuSuppliersButton, "Proveedores", &inventory::Proveedores},
    {MenuReceivingButton, "Recepcion", &inventory::Recepcion},
    {MenuInformationButton, "Informacion", &Informacion},
    {MenuMaintenanceButton, maintenance::procedureName, &ArreglarArchivos},
    {MenuAdvancedButton, "Avanzada", &Avanzada},
};

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const MenuProcedure> menuProcedures() {
    return procedures;
}

const MenuProcedure* menuProcedure(int button) {
    for (const MenuProcedure& entry : procedures)
        if (entry.button == button)
            return &entry;
    return nullptr;
}

// The lookup is dereferenced unchecked, so the MenuMaintenanceButton row must stay in the table; a
// null start in it is simply passed on.
ProcedureEntry fileMaintenanceProcedure() {
    return menuProcedure(MenuMaintenanceButton)->start;
}

} // namespace orv::app
