/*
 * Builds and runs a printed list of one day's sales with a row of totals. InformeVentaDiaria fixes
 * the day, makes a value provider and a report definition for it, and hands the definition to the
 * shared report runner. The definition says which key range of the sales file to read, and the
 * layout says where each field goes and what is added up. The layout refers to fields, heading
 * values and totals by name, so those names must agree with the provider, the accumulators and the
 * record's fields.
 */
#include "pos/sales_report/daily_sales_report.h"

#include "data/venta.h"
#include "framework/reports/company_heading.h"
#include "framework/reports/report_run.h"

namespace orv::pos {
namespace {

using data::VTA;
using report::Align;
using report::Band;
using report::Field;
using report::Font;
using report::Mils;
using report::Rule;
using report::Text;
using report::rightAligned;

// The first two names are answered by DailySalesValues, the four totals by the accumulators in
// dailySalesLayout. Each constant is used both where a value is printed and where it is supplied;
// a name written out by hand on one side could drift from the other.
const QString companyValue = QStringLiteral("EMPRESA");
const QString dayValue = QStringLiteral("FECHAVENTAS");
const QString countTotal = QStringLiteral("TOTALOPERACIONES");
const QString subtotalTotal = QStringLiteral("TOTALSUBTOTAL");
const QString discountTotal = QStringLiteral("TOTALDESCUENTO");
const QString netTotal = QStringLiteral("TOTALNETO");

const Font heading{.points = 10, .bold = true};
const Font figures{.face = QStringLiteral("Verdana"), .points = 8};
const Font totalFigures{.face = QStringLiteral("Verdana"), .points = 8, .bold = true};

// Where each column ends (the numbers and their headings are right-aligned there); the time is
// left-aligned under its heading. A Verdana digit of 8 points is about 71 mils: "n-15.2" takes at
// most 1,065 of the 1,500 between two amounts.
constexpr Mils operationRight = 1150;
// Starts 300 mils after the right edge of the operation numbers, which keeps the two apart
// although one is aligned right and the other left.
constexpr Mils timeLeft = 1450;
constexpr Mils subtotalRight = 3700;
constexpr Mils discountRight = 5200;
constexpr Mils netRight = 6700;

// `right` is the edge where the text ends, the same constant the column's figures use. The content
// is read as UTF-8 because of the accent in "Operación".
Text rightText(Mils right, Mils y, const char* content) {
    return Text{
        .x = right, .y = y, .text = QString::fromUtf8(content), .font = heading, .align = Align::Right};
}

// The positions have to fit the height: column headings at 850, the rule at 1060 with thickness
// 10, and the band ends at 1150. The title and the day are centred in a width of 7500 from the
// left edge.
Band pageHeader() {
    return Band{.height = 1150,
                .items = {Field{.x = 0,
                                .y = 0,
                                .name = companyValue,
                                .picture = QStringLiteral("@s40"),
                                .font = {.points = 12, .bold = true}},
                          Text{.x = 0,
                               .y = 260,
                               .width = 7500,
                               .text = QStringLiteral("Informe de Venta Diaria"),
                               .font = {.points = 14, .bold = true},
                               .align = Align::Center},
                          Field{.x = 0,
                                .y = 560,
                                .width = 7500,
                                .name = dayValue,
                                .picture = QStringLiteral("@d5"),
                                .font = heading,
                                .align = Align::Center},
                          rightText(operationRight, 850, "Operación"),
                          Text{.x = timeLeft, .y = 850, .text = QStringLiteral("Hora"), .font = heading},
                          rightText(subtotalRight, 850, "SubTotal"),
                          rightText(discountRight, 850, "Descuento"), rightText(netRight, 850, "Neto"),
                          Rule{.x = 0, .y = 1060, .thickness = 10}}};
}

// Only the VTA names tie these fields to the sales record; the three amounts named here are also
// the ones the accumulators add up.
Band detail() {
    return Band{.height = 180,
                .items = {rightAligned(operationRight, 0, QStringLiteral("VTA:OPERACION"), "@n9", figures),
                          Field{.x = timeLeft,
                                .y = 0,
                                .name = QStringLiteral("VTA:HORA"),
                                .picture = QStringLiteral("@t3"),
                                .font = figures},
                          rightAligned(subtotalRight, 0, QStringLiteral("VTA:SUBTOTAL"), "@n-15.2", figures),
                          rightAligned(discountRight, 0, QStringLiteral("VTA:DESCUENTO"), "@n-15.2", figures),
                          rightAligned(netRight, 0, QStringLiteral("VTA:NETO"), "@n-15.2", figures)}};
}

// The totals use the right edges and the amount picture of the detail columns, so each sum stands
// under its own figures, and the number of sales stands under the operation numbers.
Band totals() {
    return Band{.height = 400,
                .items = {Rule{.x = 0, .y = 40, .thickness = 10},
                          Text{.x = 0, .y = 110, .text = QStringLiteral("Totales"), .font = heading},
                          rightAligned(operationRight, 110, countTotal, "@n-7", totalFigures),
                          rightAligned(subtotalRight, 110, subtotalTotal, "@n-15.2", totalFigures),
                          rightAligned(discountRight, 110, discountTotal, "@n-15.2", totalFigures),
                          rightAligned(netRight, 110, netTotal, "@n-15.2", totalFigures)}};
}

// The company heading and the day the run prints.
class DailySalesValues : public report::ValueProvider {
public:
    explicit DailySalesValues(int day) : day_(day) {}
    report::Value value(const QString& name) const override {
        if (name == companyValue)
            return reports::companyHeading();
        if (name == dayValue)
            return std::int64_t(day_);
        // Any other name gets an empty value.
        return {};
    }

private:
    int day_;
};

// The day is the report date as the run starts: a review window choosing another day meanwhile
// changes neither the range being read nor the heading.
reports::ReportDefinition dailySalesDefinition(int day, const DailySalesValues& values) {
    // `values` is kept as a pointer, so the provider must outlive the run. The day is captured by
    // value in each lambda.
    return reports::ReportDefinition{
        .procedure = informeVentaDiariaName,
        .file = &data::ventaFile,
        .key = &data::VentaRecord::FECKEY,
        .range = reports::KeyRange{.start = [day] { VTA.FECHA = day; },
                                   .contains = [day] { return VTA.FECHA == day; }},
        .filter = QStringLiteral("vta:FECHA = desdefecha"),
        .layout = dailySalesLayout(),
        .preview = reports::PreviewPath::Standard,
        .showNoRecords = false,
        .printsWhenEmpty = true,
        .bindNames =
            [day](expr::Scope& scope) {
                scope.bind(u"desdefecha", [day] { return expr::Value::number(std::int64_t(day)); });
            },
        .reportValues = &values};
}

} // namespace

// Returns a reference to the one static day, so a caller sets the report date by assigning to the
// result.
int& reportDate() {
    static int day = 0;
    return day;
}

report::Layout dailySalesLayout() {
    report::Layout layout;
    layout.name = QStringLiteral("VentaDiaria");
    layout.pageHeader = pageHeader();
    layout.details = {detail()};
    layout.totals = totals();
    using Kind = report::Accumulator::Kind;
    // The count needs no field. The three sums leave `kind` at the accumulator's default.
    layout.accumulators = {{.name = countTotal, .kind = Kind::Count},
                           {.name = subtotalTotal, .field = QStringLiteral("VTA:SUBTOTAL")},
                           {.name = discountTotal, .field = QStringLiteral("VTA:DESCUENTO")},
                           {.name = netTotal, .field = QStringLiteral("VTA:NETO")}};
    return layout;
}

Proc InformeVentaDiaria() {
    // The day is copied before the first co_await. `values` and `definition` are locals of the
    // coroutine, so the pointer between them stays valid while the report is suspended.
    const int day = reportDate();
    const DailySalesValues values(day);
    const reports::ReportDefinition definition = dailySalesDefinition(day, values);
    co_await reports::runReport(definition);
}

} // namespace orv::pos
