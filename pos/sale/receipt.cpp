/*
 * Lays out and prints the ticket of the sale held in the VTA and COM buffers. ComprobanteVenta
 * builds a ReceiptValues, passes it to receiptDefinition and awaits the report run on the result.
 * The definition takes the DVT records that carry the sale's operation number and picks a one-row
 * or a two-row band for each. The heading and the totals name their fields as text, and
 * ReceiptValues turns those names into values by reading the buffers when asked. The buffers must
 * therefore still hold the sale while the report runs.
 */
#include "pos/sale/receipt.h"

#include "data/compania.h"
#include "data/detven.h"
#include "data/venta.h"
#include "values/daynumber.h"
#include "framework/reports/report_run.h"
#include "values/picture.h"

#include <functional>
#include <map>

namespace orv::pos {
namespace {

using data::COM;
using data::VTA;
using report::Align;
using report::Band;
using report::Field;
using report::Font;
using report::Mils;
using report::Text;

const Font body{.points = 9};
const Font bold{.points = 9, .bold = true};
// Follows from receiptLayout: 4000 of page less 150 on each side leaves 3700. The two must change
// together, because the date, the time and the last column of amounts are right-aligned at this x.
constexpr Mils width = 3700; // between the margins of a 4-inch page
constexpr Mils row = 160;

// These two names belong to no record field. ReceiptValues::value compares against the same
// constants that heading() puts in the layout, so both sides stay in step.
const QString timeValue = QStringLiteral("HORATICKET");
const QString controlValue = QStringLiteral("CONTROLTICKET");

Text label(Mils x, Mils y, const char* text, Align align = Align::Left) {
    return Text{.x = x, .y = y, .text = QString::fromUtf8(text), .font = body, .align = align};
}

Field field(Mils x, Mils y, const char* name, const char* picture, Align align = Align::Left,
            const Font& font = body) {
    return Field{.x = x,
                 .y = y,
                 .name = QString::fromLatin1(name),
                 .picture = QString::fromLatin1(picture),
                 .font = font,
                 .align = align};
}

// Seven rows of 160 make 1120. The text fills rows 0 to 5 and ends at 960; the rule at 6 × 160 +
// 60 = 1020 still falls inside the band.
Band heading() {
    return Band{.height = 7 * row,
                .items = {field(0, 0, "COM:RAZON", "@s40", Align::Left, bold),
                          Field{.y = row, .name = controlValue, .picture = QStringLiteral("@s20"), .font = body},
                          field(0, 2 * row, "COM:DIRECCION", "@s40"),
                          field(0, 3 * row, "COM:DIR2", "@s40"),
                          label(0, 4 * row, "Ticket:"),
                          field(450, 4 * row, "VTA:OPERACION", "@n-9"),
                          label(2500, 4 * row, "Fecha:"),
                          field(width, 4 * row, "VTA:FECHA", "@d5", Align::Right),
                          label(2500, 5 * row, "Hora:"),
                          Field{.x = width,
                                .y = 5 * row,
                                .name = timeValue,
                                .picture = QStringLiteral("@s8"),
                                .font = body,
                                .align = Align::Right},
                          report::Rule{.x = 0, .y = 6 * row + 60, .thickness = 10}}};
}

Band oneRowLine() {
    return Band{.height = row,
                .items = {field(0, 0, "DVT:DESCRIPCION", "@s40"),
                          field(width, 0, "DVT:TOTITM", "@n-15.4", Align::Right)}};
}

Band twoRowLine() {
    return Band{.height = 2 * row,
                .items = {field(0, 0, "DVT:DESCRIPCION", "@s40"),
                          field(400, row, "DVT:CANTIDAD", "@n-4", Align::Right),
                          label(550, row, "x"),
                          field(1800, row, "DVT:PVP", "@n12.2", Align::Right),
                          field(width, row, "DVT:TOTITM", "@n-13.2", Align::Right)}};
}

Band totals() {
    constexpr Mils labelRight = 2500;
    Band band{.height = 8 * row, .items = {report::Rule{.x = 0, .y = 40, .thickness = 10}}};
    const std::pair<const char*, const char*> rows[] = {{"SubTotal Venta:", "VTA:SUBTOTAL"},
                                                         {"Descuento:", "VTA:DESCUENTO"},
                                                         {"Impuesto:", "VTA:IMPUESTO"},
                                                         {"Neto Esta Venta:", "VTA:NETO"}};
    // Four rows from 100 leave y at 740 after the loop. The closing texts then stand at 900 and
    // 1060, and the last row ends at 1220 of the band's 1280, so one more amount row needs a
    // taller band.
    Mils y = 100;
    for (const auto& [text, name] : rows) {
        band.items.push_back(label(labelRight, y, text, Align::Right));
        band.items.push_back(field(width, y, name, "@n-12.2", Align::Right));
        y += row;
    }
    band.items.push_back(label(0, y + row, "Recuerde Presentar su Ticket"));
    band.items.push_back(label(0, y + 2 * row, "Para Realizar Devoluciones"));
    return band;
}

// The sale's header and the company's heading as the buffers hold them, with the receipt's time
// and control texts.
class ReceiptValues : public report::ValueProvider {
public:
    // The time is formatted once, here, and stays the same however often it is asked for. The map
    // holds functions instead of values: each one reads its buffer when value() calls it.
    ReceiptValues()
        : time_(Picture::parse(u"t3").formatTime(clockNow())),
          values_{{QStringLiteral("COM:RAZON"), [] { return report::Value(COM.RAZON.text()); }},
                  {QStringLiteral("COM:DIRECCION"), [] { return report::Value(COM.DIRECCION.text()); }},
                  {QStringLiteral("COM:DIR2"), [] { return report::Value(COM.DIR2.text()); }},
                  {QStringLiteral("VTA:OPERACION"), [] { return report::Value(std::int64_t(VTA.OPERACION)); }},
                  {QStringLiteral("VTA:FECHA"), [] { return report::Value(std::int64_t(VTA.FECHA)); }},
                  {QStringLiteral("VTA:SUBTOTAL"), [] { return report::Value(VTA.SUBTOTAL.value()); }},
                  {QStringLiteral("VTA:DESCUENTO"), [] { return report::Value(VTA.DESCUENTO.value()); }},
                  {QStringLiteral("VTA:IMPUESTO"), [] { return report::Value(VTA.IMPUESTO.value()); }},
                  {QStringLiteral("VTA:NETO"), [] { return report::Value(VTA.NETO.value()); }}} {}

    // A name that is neither a constant nor in the map gives a default Value, not an error. A new
    // VTA or COM field in the layout therefore needs its own entry in the map.
    report::Value value(const QString& name) const override {
        if (name == timeValue)
            return time_;
        if (name == controlValue)
            return printable(receiptControlText());
        const auto found = values_.find(name);
        return found == values_.end() ? report::Value() : found->second();
    }

private:
    QString time_;
    std::map<QString, std::function<report::Value()>> values_;
};

// The result keeps the address of `values`, so that object has to outlive the report run. The
// range positions by operation number and tells whether a record still belongs to the sale; the
// filter states the same condition as text.
reports::ReportDefinition receiptDefinition(const ReceiptValues& values) {
    return {.procedure = comprobanteVentaName,
            .file = &data::detvenFile,
            .key = &data::DetvenRecord::OPERKEY,
            .range = reports::KeyRange{.start = [] { data::DVT.OPERACION = VTA.OPERACION; },
                                       .contains = [] { return data::DVT.OPERACION == VTA.OPERACION; }},
            .filter = QStringLiteral("dvt:OPERACION = vta:OPERACION"),
            .layout = receiptLayout(),
            .preview = reports::PreviewPath::Standard,
            .bindNames =
                [](expr::Scope& scope) {
                    // The name bound here has to be the one written in the filter text. VTA is
                    // read at each evaluation.
                    scope.bind(u"vta:OPERACION", [] { return expr::Value::number(std::int64_t(VTA.OPERACION)); });
                },
            .detailBand = [] { return std::size_t(data::DVT.CANTIDAD == 1 ? 0 : 1); },
            .reportValues = &values};
}

} // namespace

QString receiptControlText() {
    return QString(2, QChar(7)) + QString(18, QLatin1Char(' '));
}

// Replaces characters one for one, so the length is kept: the control text comes out as 20 blanks.
QString printable(QString text) {
    for (QChar& character : text) {
        if (character.unicode() < 0x20)
            character = QLatin1Char(' ');
    }
    return text;
}

report::Layout receiptLayout() {
    report::Layout layout;
    layout.name = QStringLiteral("Ticket");
    layout.pageWidth = 4000;
    layout.leftMargin = 150;
    layout.rightMargin = 150;
    layout.topMargin = 250;
    layout.pageHeader = heading();
    // The order is fixed by detailBand, which returns an index into this list: 0 for a quantity of
    // exactly 1, and 1 for any other, zero and negative quantities included.
    layout.details = {oneRowLine(), twoRowLine()};
    layout.totals = totals();
    return layout;
}

Proc ComprobanteVenta() {
    // Both locals stay in the coroutine's frame until the report ends. `values` comes first
    // because the definition points to it, and so it is destroyed last.
    const ReceiptValues values;
    const reports::ReportDefinition definition = receiptDefinition(values);
    co_await reports::runReport(definition);
}

} // namespace orv::pos
