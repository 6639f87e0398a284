#pragma once
// The main menu's buttons and the procedures they start, in one table: a button whose procedure
// is not part of the program yet has none and is shown disabled.

#include "tasks/task.h"

#include <span>

namespace orv::app {

// Control numbers of the main menu window.
enum MenuControl : int {
    MenuDatePrompt = 1,
    MenuDateEntry = 2,
    MenuCompanyEntry = 3,
    MenuOpeningButton = 4,
    MenuConfigurationButton = 5,
    MenuCashRegisterButton = 6,
    MenuStockReportButton = 7,
    MenuInventoryButton = 8,
    MenuSalesReviewButton = 9,
    MenuClosingButton = 10,
    MenuSuppliersButton = 11,
    MenuReceivingButton = 12,
    MenuCourtesyText = 13,
    MenuMakerText = 14,
    MenuInformationButton = 15,
    MenuMaintenanceButton = 16,
    MenuEditionText = 19,
    MenuAdvancedButton = 20,
};

using ProcedureEntry = Proc (*)();

struct MenuProcedure {
    int button;
    const char* procedure; // the task's name
    ProcedureEntry start;  // nullptr: not available yet
};

std::span<const MenuProcedure> menuProcedures();
// The entry of a button; nullptr for a control that starts nothing.
const MenuProcedure* menuProcedure(int button);

// The file maintenance utility, also run by the start-up after an interrupted open; nullptr while
// it is not part of the program.
ProcedureEntry fileMaintenanceProcedure();

// The tip of a button whose procedure is not available yet.
inline constexpr const char* notAvailableTip = "Esta opción aún no está disponible";

} // namespace orv::app
