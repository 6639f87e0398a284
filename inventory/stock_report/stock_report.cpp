/*
 * Describes a banded report as data and hands it to the shared report runner as a coroutine. The
 * layout places page header, line heading, detail, line footer and closing totals, all right-hand
 * figures hanging on a few shared edge positions. Values come by three routes: `INV:` fields from
 * the record, the line total from an accumulator declared in the layout, and the company heading
 * and grand total from a provider object. That provider lives in the coroutine for one run, and
 * its adding function is passed to the runner as a callback.
 */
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
using report::rightAligned;

// Shared by the body, bold and closing fonts. The column edges and totalWidth below were measured
// at this size, so changing it means measuring them again.
constexpr double bodyPoints = 9;
const Font body{.points = bodyPoints};
const Font bold{.points = bodyPoints, .bold = true};

// The details are set in a fixed-pitch face, every character 0.6 of the size wide (58 mils at
// 7 points): a field of full width, capitals or digits, is exactly as wide as its picture, and
// the widest of each column (40 characters of description between 927 and "Existencia" at 3354,
// 12 of code before 927) stays inside it.
const Font detailFont{.face = QStringLiteral("Courier New"), .points = 7};

// Where the titles of the figures' columns end (bold, 9 points): each figure ends there too.
constexpr Mils stockRight = 3903;
constexpr Mils priceRight = 4712;
constexpr Mils costRight = 5566;
// Shared by the detail figures, both totals and the rule above the line total, so they all move
// together.
constexpr Mils totalCostRight = 6580;
// The rule over the line totals spans the widest total (a digit of 9 points is 62 mils).
constexpr Mils totalWidth = 15 * 62;

Text text(Mils x, Mils y, const QString& content, const Font& font = body) {
    return Text{.x = x, .y = y, .text = content, .font = font};
}

Field leftField(Mils x, Mils y, const QString& name, const QString& picture, const Font& font = body) {
    return Field{.x = x, .y = y, .name = name, .picture = picture, .font = font};
}

// Takes the right edge instead of the left, because figures line up on their last digit whatever
// the width of their picture.
Field detailNumber(Mils right, const QString& name, const QString& picture) {
    return rightAligned(right, 0, name, picture, detailFont);
}

// Needs just a height and a name: line total and grand total share edge, picture and font, which
// keeps them in one column.
Field totalNumber(Mils y, const QString& name) {
    return rightAligned(totalCostRight, y, name, QStringLiteral("@n-15.2"), bold);
}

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

// Titles are placed by their left edge, figures by the right-edge constants: "P.V.P" starts at
// 4406 and ends at priceRight, 4712. Moving or rewording a title therefore means changing its
// constant as well.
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

// Each figure ends where its title ends: the price under "P.V.P", the cost under "Costo".
Band detail() {
    // At 58 mils a character the widest figures stay clear of their left neighbour: the total
    // starts at 6580 - 15 * 58 = 5710, past costRight at 5566; the cost at 5566 - 580 = 4986, past
    // 4712; the price at 4712 - 696 = 4016, past 3903.
    return Band{
        .height = 165,
        .items = {leftField(83, 0, QStringLiteral("INV:CODIGO"), QStringLiteral("@s12"), detailFont),
                  leftField(927, 0, QStringLiteral("INV:DESCRIPCION"), QStringLiteral("@s40"), detailFont),
                  detailNumber(stockRight, QStringLiteral("INV:EXISTENCIA"), QStringLiteral("@n-5")),
                  detailNumber(priceRight, QStringLiteral("INV:PVP"), QStringLiteral("@n12.2")),
                  detailNumber(costRight, QStringLiteral("INV:CTO"), QStringLiteral("@n10.2")),
                  detailNumber(totalCostRight, QStringLiteral("INV:BSCTO"), QStringLiteral("@n-15.2"))}};
}

// The rule runs from 6580 - 930 = 5650 to 6580, at height 30, just above the total at height 70.
Band lineFooter() {
    return Band{
        .height = 330,
        .items = {Rule{.x = totalCostRight - totalWidth, .y = 30, .length = totalWidth, .thickness = 8},
                  text(4094, 70, QStringLiteral("Total Costo Línea"), bold),
                  totalNumber(70, lineTotalValue)}};
}

Band totals() {
    const Font closing{.points = bodyPoints, .italic = true};
    return Band{
        .height = 900,
        .items = {
            Rule{.x = 0, .y = 40, .thickness = 15},
            text(3354, 110, QStringLiteral("Total Costo Inventario:"), bold),
            totalNumber(110, grandTotalValue),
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
    // Answers by name when a band asks. The line total is not among these names, since the
    // layout's accumulator supplies it; an unknown name gives an empty value.
    report::Value value(const QString& name) const override {
        if (name == companyValue)
            return reports::companyHeading();
        if (name == grandTotalValue)
            return grandTotal;
        return {};
    }
    // Reads the shared record `INV`, so it has to run while the product to be counted is still
    // loaded there, and once per product.
    void add() { grandTotal = (grandTotal + data::INV.BSCTO.value()).rounded(2); }

    // Starts as 0.00 with two decimals, the scale that add() rounds to.
    Decimal grandTotal = Decimal::fromUnits(0, 2);
};

// The definition keeps a reference and a pointer to `values`, not a copy, so `values` must outlive
// it and the run that uses it.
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
    // Group 0 is the INV:LINEA group, the sole entry of `groups`: the sum starts again with each
    // new line. Products of 6.33 and 10.00 print 16.33 in the footer, and the next line begins
    // from zero.
    layout.accumulators = {{.name = lineTotalValue,
                            .kind = report::Accumulator::Kind::Sum,
                            .field = QStringLiteral("INV:BSCTO"),
                            .restartGroup = 0}};
    return layout;
}

// Both locals live in the coroutine's frame, so they survive while the report is suspended.
// `values` is declared first and therefore destroyed last, and a new one per call starts the grand
// total at zero again.
Proc ExistenciasInventario() {
    StockValues values;
    const reports::ReportDefinition definition = stockDefinition(values);
    co_await reports::runReport(definition);
}

} // namespace orv::inventory
