/*
 * Shows a small window that previews the menus and a short description of another edition, then
 * waits until it is closed. The layout is built on first use and shared by later calls. Avanzada
 * gives it to a Procedure, adds the menu bar to the window that results and only then enters, so
 * the bar is in place before the event loop starts.
 */
#include "app/avanzada.h"

#include "framework/procedure.h"

#include <QMenuBar>

namespace orv {
namespace app {
namespace {

constexpr const char* explanation[] = {
    "Estas opciones forman parte de la Versión Avanzada:",
    "clientes y créditos, facturación fiscal, bancos, varias",
    "cajas e impresoras. Consulte a su distribuidor.",
};

// The advanced edition's menus, shown as they are there; choosing an item does nothing here.
constexpr const char* advancedMenus[][4] = {
    {"&Clientes", "Fichas de Clientes", "Cuentas por Cobrar", "Créditos y Descuentos Especiales"},
    {"&Facturación", "Facturas Fiscales", "Devoluciones", "Pedidos"},
    {"&Bancos", "Cuentas Bancarias", "Movimientos Bancarios", "Cheques Recibidos"},
    {"&Personal", "Vendedores", "Usuarios del Sistema", "Gavetas Electrónicas"},
    {"&Informes", "Generador de Reportes", "Libro de Ventas", "Estadísticas de Ventas"},
};

const ui::WindowLayout& avanzadaLayout() {
    static const ui::WindowLayout layout = [] {
        ui::WindowLayout built{
            .caption = QStringLiteral("Menú Versión Avanzada"),
            .icon = QStringLiteral("~Idea1.ico"),
            .size = {236, 104},
            .resizable = false,
            .controls = {
                {.number = AvanzadaHeading,
                 .kind = ui::ControlKind::String,
                 .at = {10, 22, 216, 12},
                 .text = QStringLiteral("Versión Avanzada"),
                 .textColour = QColor(128, 0, 0),
                 .font = {.family = QStringLiteral("Verdana"), .pointSize = 12, .bold = true}},
                {.number = AvanzadaReturnButton,
                 .kind = ui::ControlKind::Button,
                 .at = {154, 82, 72, 16},
                 .text = QStringLiteral("&Retornar"),
                 .isCancel = true},
            }};
        // The lines get numbers 2, 3 and 4 and tops 40, 51 and 62. A fourth would span 73 to 83
        // and reach the button's top at 82; a ninth would take number 10, which is the button's.
        for (int line = 0; line < static_cast<int>(std::size(explanation)); ++line)
            built.controls.push_back({.number = AvanzadaFirstLine + line,
                                      .kind = ui::ControlKind::String,
                                      .at = {10, 40 + 11 * line, 216, 10},
                                      .text = QString::fromUtf8(explanation[line])});
        return built;
    }();
    return layout;
}

// The bar is a Qt child of the client widget, which therefore deletes it. In each row of the table
// the first text is the menu's title and the other three are its items.
void addAdvancedMenus(ui::Window& window) {
    QWidget* client = window.clientWidget();
    auto* bar = new QMenuBar(client);
    for (const auto& menu : advancedMenus) {
        QMenu* items = bar->addMenu(QString::fromUtf8(menu[0]));
        for (int item = 1; item < static_cast<int>(std::size(menu)); ++item)
            items->addAction(QString::fromUtf8(menu[item]));
    }
    // No layout places the bar, so its width is set once by hand; that is enough because the
    // window cannot be resized.
    bar->setGeometry(0, 0, client->width(), bar->sizeHint().height());
    bar->show();
}

} // namespace
} // namespace app

Proc Avanzada() {
    using namespace app;
    Procedure procedure(QStringLiteral("Avanzada"), avanzadaLayout());
    addAdvancedMenus(procedure.window());
    co_await procedure.enter();
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        // The button does not leave the loop itself: the loop runs on until CloseDown arrives.
        if (event.is(ui::EventKind::Accepted, AvanzadaReturnButton))
            procedure.close();
    }
}

} // namespace orv
