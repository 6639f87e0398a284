#include "inventory/stock_report/stock_report.h"

#include "data/inventar.h"
#include "framework/reports/company_heading.h"
#include "framework/reports/report_run.h"

namespace orv::inventory {

namespace {

using report::Align;
using report::Band;
using report::Field;
using report::Font;
using report::Mils;
using report::Rule;
using report::Text;

constexpr double bodyPoints = 9;
// A digit of the body font is about 62 mils wide: a number field is as wide as its picture.
constexpr Mils digitWidth = 62;

const Font body{.points = bodyPoints};
const Font bold{.points = bodyPoints, .bold = true};

Text text(Mils x, Mils y, const QString& content, const Font& font = body) {
    return Text{.x = x, .y = y, .text = content, .font = font};
}

Field leftField(Mils x, Mils y, const QString& name, const QString& picture, const Font& font = body) {
    return Field{.x = x, .y = y, .name = name, .picture = picture, .font = font};
}

// A number right-aligned in a box that starts at `x` and is as wide as the picture.
Field number(Mils x, Mils y, const QString& name, const QString& picture, int pictureWidth,
             const Font& font = body) {
    return Field{.x = x,
                 .y = y,
                 .width = pictureWidth * digitWidth,
                 .name = name,
                 .picture = picture,
                 .font = font,
                 .align = Align::Right};
}

constexpr Mils totalCostX = 5719;
constexpr int totalCostWidth = 15;

Band pageHeader() {
    return Band{
        .height = 620,
        .items = {leftField(83, 0, companyValue, QStringLiteral("@s40"), {.points = 12, .bold = true}),
                  Text{.x = 0,
                       .y = 260,
                       .width = 7500,
                       .text = QStringLiteral("Informe de Existencias en Inventario"),
                       .font = {.points = 14, .bold = true},
                       .align = Align::Center},
                  Rule{.x = 0, .y = 540, .thickness = 15}}};
}

Band lineHeader() {
    return Band{.height = 470,
                .items = {text(83, 60, QStringLiteral("Línea:"), bold),
                          leftField(600, 60, QStringLiteral("INV:LINEA"), QStringLiteral("@s10"), bold),
                          text(83, 250, QStringLiteral("Código"), bold),
                          text(927, 250, QStringLiteral("Descripción"), bold),
                          text(3354, 250, QStringLiteral("Existencia"), bold),
                          text(4406, 250, QStringLiteral("P.V.P"), bold),
                          text(5260, 250, QStringLiteral("Costo"), bold),
                          text(5958, 250, QStringLiteral("Total Costo"), bold),
                          Rule{.x = 0, .y = 420, .thickness = 8}}};
}

// INV:CTO and INV:PVP start at 4094 and 4844, so their figures stand under the titles "P.V.P"
// (4406) and "Costo" (5260): the cost under the price title and the price under the cost title.
Band detail() {
    return Band{.height = 165,
                .items = {leftField(83, 0, QStringLiteral("INV:CODIGO"), QStringLiteral("@s12")),
                          leftField(927, 0, QStringLiteral("INV:DESCRIPCION"), QStringLiteral("@s40")),
                          number(3594, 0, QStringLiteral("INV:EXISTENCIA"), QStringLiteral("@n-5"), 5),
                          number(4094, 0, QStringLiteral("INV:CTO"), QStringLiteral("@n10.2"), 10),
                          number(4844, 0, QStringLiteral("INV:PVP"), QStringLiteral("@n12.2"), 12),
                          number(totalCostX, 0, QStringLiteral("INV:BSCTO"), QStringLiteral("@n-15.2"),
                                 totalCostWidth)}};
}

Band lineFooter() {
    return Band{
        .height = 330,
        .items = {Rule{.x = totalCostX, .y = 30, .length = totalCostWidth * digitWidth, .thickness = 8},
                  text(4094, 70, QStringLiteral("Total Costo Línea"), bold),
                  number(totalCostX, 70, lineTotalValue, QStringLiteral("@n-15.2"), totalCostWidth, bold)}};
}

Band totals() {
    const Font closing{.points = bodyPoints, .italic = true};
    return Band{
        .height = 900,
        .items = {
            Rule{.x = 0, .y = 40, .thickness = 15},
            text(3354, 110, QStringLiteral("Total Costo Inventario:"), bold),
            number(totalCostX, 110, grandTotalValue, QStringLiteral("@n-15.2"), totalCostWidth, bold),
            text(83, 480,
                 QStringLiteral(
                     "Todos los Informes que Ud. desee en la Versión Avanzada de Orvanel Punto de Venta"),
                 closing),
            text(83, 660,
                 QStringLiteral("Incluye Generador Avanzado de Reportes para el Usuario. Actualice y defina "
                                "Ud. mismo sus Reportes."),
                 closing)}};
}

// The company heading and the grand total as they are when a band prints.
class StockValues : public report::ValueProvider {
public:
    report::Value value(const QString& name) const override {
        if (name == companyValue)
            return reports::companyHeading();
        if (name == grandTotalValue)
            return grandTotal;
        return {};
    }
    void add() { grandTotal = (grandTotal + data::INV.BSCTO.value()).rounded(2); }

    Decimal grandTotal = Decimal::fromUnits(0, 2);
};

reports::ReportDefinition stockDefinition(StockValues& values) {
    return reports::ReportDefinition{.procedure = existenciasInventarioName,
                                     .file = &data::inventarFile,
                                     .key = &data::InventarRecord::LINKEY,
                                     .layout = stockReportLayout(),
                                     .preview = reports::PreviewPath::Marking,
                                     .showNoRecords = true,
                                     .addTotals = [&values] { values.add(); },
                                     .reportValues = &values};
}

} // namespace

report::Layout stockReportLayout() {
    report::Layout layout;
    layout.name = QStringLiteral("Existencias");
    layout.pageHeader = pageHeader();
    layout.groups = {report::Group{
        .breakField = QStringLiteral("INV:LINEA"), .header = lineHeader(), .footer = lineFooter()}};
    layout.details = {detail()};
    layout.totals = totals();
    layout.accumulators = {{.name = lineTotalValue,
                            .kind = report::Accumulator::Kind::Sum,
                            .field = QStringLiteral("INV:BSCTO"),
                            .restartGroup = 0}};
    return layout;
}

Proc ExistenciasInventario() {
    StockValues values;
    const reports::ReportDefinition definition = stockDefinition(values);
    co_await reports::runReport(definition);
}

} // namespace orv::inventory
