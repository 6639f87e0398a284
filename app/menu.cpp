/*
 * Lays out and runs the main menu window. MenuPtoVta fills it from the first company record and
 * the maker's name, disables buttons without a procedure, opens it, and then waits in an event
 * loop until the window is closed. A pressed button starts its procedure as a separate task, so
 * the menu keeps answering meanwhile. The date and the company name live in shared program state,
 * workingDateDisplay and the report heading, which are read from the file again whenever the
 * window regains the focus.
 */
#include "app/menu.h"

#include "app/courtesy.h"
#include "app/menu_procedures.h"
#include "data/compania.h"
#include "framework/procedure.h"
#include "framework/reports/company_heading.h"
#include "pos/opening/business_day.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/single_instance.h"

#include <QWidget>

#include <optional>

namespace orv {
namespace app {
namespace {

// Builds the layout entry of a push button. The texts go through fromUtf8 because captions and
// tips hold accented letters; a single ampersand in a caption marks its Alt+letter.
ui::ControlLayout button(int number, ui::DialogRect at, const char* text, const char* tip,
                         const char* icon = "") {
    return {.number = number,
            .kind = ui::ControlKind::Button,
            .at = at,
            .text = QString::fromUtf8(text),
            .tip = QString::fromUtf8(tip),
            .icon = QString::fromUtf8(icon)};
}

// Buttons in three columns, in control order row by row, so that Tab goes along the rows.
constexpr int columnX[] = {8, 116, 224};
// Rows are 30 units apart and a button is 25 high, which leaves a gap of 5; columns are 108 apart
// for a width of 104, a gap of 4.
constexpr int rowY[] = {28, 58, 88, 118};
constexpr int buttonWidth = 104;
constexpr int buttonHeight = 25;

// Row and column count from 0 and are not checked against the arrays, which hold 4 rows and 3
// columns: cell(1, 2) gives {224, 58, 104, 25}.
ui::DialogRect cell(int row, int column) {
    return {columnX[column], rowY[row], buttonWidth, buttonHeight};
}

const ui::WindowLayout& menuLayout() {
    using ui::ControlKind;
    // Built once, on the first call, and returned by reference from then on.
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Orvanel Punto de Venta"),
        .icon = QStringLiteral("~Idea1.ico"),
        .size = {336, 172},
        .resizable = false,
        .controls = {
            {.number = MenuDatePrompt, .kind = ControlKind::Prompt, .at = {8, 10, 26, 10}, .text = "Fecha:"},
            {.number = MenuDateEntry,
             .kind = ControlKind::Entry,
             .at = {36, 8, 52, 12},
             .picture = "d5",
             .tip = "Fecha",
             .readOnly = true,
             .skip = true},
            {.number = MenuCompanyEntry,
             .kind = ControlKind::Entry,
             .at = {94, 8, 234, 12},
             .picture = "s40",
             .readOnly = true,
             .skip = true},
            button(MenuOpeningButton, cell(0, 0), "A&pertura Caja",
                   "Abrir Operaciones del Día en Caja Registradora", "Clearq.ico"),
            button(MenuConfigurationButton, cell(0, 1), "Confi&guración", "", "Set.ico"),
            button(MenuCashRegisterButton, cell(0, 2), "&Caja Registradora",
                   "Manejo de la Caja Registradora y Ventas de Contado", "Labels.ico"),
            button(MenuStockReportButton, cell(1, 0), "&Existencias Inventario",
                   "Menú de Informes del Sistema"),
            button(MenuInventoryButton, cell(1, 1), "&Inventario",
                   "Actualizar Datos Básicos de Productos en Inventario"),
            button(MenuSalesReviewButton, cell(1, 2), "&Visualizar Ventas", "", "Dad.ico"),
            button(MenuClosingButton, cell(2, 0), "Cierre &Diario",
                   "Cierre de Caja Diario. Cuadre y Arqueo de Caja"),
            button(MenuSuppliersButton, cell(2, 1), "&Proveedores", "Actualizar Datos Básicos de Proveedores",
                   "Book04.ico"),
            button(MenuReceivingButton, cell(2, 2), "&Recepción Inventario",
                   "Dar Entrada de Productos al Inventario por Factura"),
            {.number = MenuCourtesyText,
             .kind = ControlKind::String,
             .at = {192, 148, 136, 9},
             .text = "Este Sistema es Cortesía de",
             .font = {.pointSize = 8, .italic = true}},
            {.number = MenuMakerText,
             .kind = ControlKind::String,
             .at = {192, 158, 136, 10},
             .textColour = QColor(0, 0, 192),
             .font = {.bold = true}},
            button(MenuInformationButton, cell(3, 0), "Información", ""),
            button(MenuMaintenanceButton, cell(3, 1), "Mantenimiento &Sistema",
                   "Herramientas para Mantenimiento de Archivos (Técnico)", "Wrench.ico"),
            {.number = MenuEditionText,
             .kind = ControlKind::String,
             .at = {8, 152, 120, 12},
             .text = "Sistema Básico",
             .textColour = QColor(96, 96, 96),
             .font = {.family = "Verdana", .pointSize = 11, .bold = true}},
            button(MenuAdvancedButton, cell(3, 2), "&Menu Versión Avanzada", ""),
        }};
    return layout;
}

// The working date and the company name as the first company record has them.
void readCompany() {
    // Position at the start so that next() gives the first record. When it gives none, the date
    // and the company heading keep their earlier values.
    store::setToStart(data::companiaFile);
    if (store::next(data::companiaFile) != store::ErrorCode::None)
        return;
    workingDateDisplay = data::COM.FECHA;
    reports::setCompanyHeading(data::COM.RAZON.text());
}

void showCompany(ui::Window& window) {
    window.control(MenuDateEntry).setDay(workingDateDisplay);
    window.control(MenuCompanyEntry).setTextValue(reports::companyHeading());
}

// Buttons whose procedure is not part of the program yet stay disabled and say so.
void disableMissingProcedures(ui::Window& window) {
    for (const MenuProcedure& entry : menuProcedures()) {
        if (entry.start)
            continue;
        ui::Control& button = window.control(entry.button);
        button.setEnabled(false);
        button.setTip(QString::fromUtf8(notAvailableTip));
    }
}

// The null check covers controls that are not in the table as well as entries without a procedure.
void startProcedure(int button) {
    const MenuProcedure* entry = menuProcedure(button);
    if (entry && entry->start)
        startTask(QString::fromUtf8(entry->procedure), entry->start);
}

// Only a minimised frame is touched, since showNormal() would also take a maximised one back to
// its normal size.
void restoreWhenMinimised(ui::Window& window) {
    QWidget* frame = window.frameWidget();
    if (frame && frame->isMinimized())
        frame->showNormal();
}

} // namespace

void startMainMenu() {
    startTask(QStringLiteral("MenuPtoVta"), &MenuPtoVta);
}

} // namespace app

Proc MenuPtoVta() {
    using namespace app;
    // Declared outside the check so that it lasts until the menu ends. Under RequestSelect it
    // stays empty and the check is skipped, so a second menu may open.
    std::optional<ui::SingleInstance> instance;
    if (SharedRequest != RequestSelect) {
        instance.emplace(QStringLiteral("MenuPtoVta"));
        if (!*instance)
            co_return;
    }
    Procedure procedure(QStringLiteral("MenuPtoVta"), menuLayout(), {&data::companiaFile});
    ui::Window& window = procedure.window();
    // Opened ahead of readCompany, which needs the file for the values shown when the window first
    // appears.
    co_await storage::openOrCreate(data::companiaFile, storage::OpenVariant::Probe);
    readCompany();
    showCompany(window);
    window.control(MenuMakerText).setText(makerName());
    disableMissingProcedures(window);
    co_await procedure.prepareFiles();
    procedure.openWindow();
    attachCourtesyLink(window.control(MenuMakerText));
    // The button that has the focus on opening is shown highlighted like any control selected later.
    window.post(ui::EventKind::Selected, window.focusedControl());
    // Leaving the loop ends the coroutine, which destroys the procedure and then the instance, in
    // reverse order of their construction.
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        // Another task may have changed the company record while its window had the focus, so the
        // display is refreshed from the file.
        if (event.is(ui::EventKind::FocusRegained)) {
            restoreWhenMinimised(window);
            readCompany();
            showCompany(window);
        } else if (event.is(ui::EventKind::Accepted)) {
            // The control number of the pressed button is the key into the table of menu
            // procedures.
            startProcedure(event.control);
        }
    }
}

} // namespace orv
