/*
 * Prints a received invoice with its lines and totals, and asks who received the goods. recibido
 * keeps the typed name in receiverName(), while imprirecep prints the invoice whose number stands
 * in reportInvoiceNumber(), which must be set before it starts. It reads the invoice and its
 * supplier once into FAC and PRO, then runs through the line file over that number's key range.
 * ReceivingValues answers the heading, invoice and supplier fields by name from those buffers; the
 * totals come from the layout's accumulators.
 */
#include "inventory/receiving/receiving_report.h"

#include "data/facitems.h"
#include "data/facturas.h"
#include "data/proveedo.h"
#include "framework/reports/company_heading.h"
#include "framework/procedure.h"
#include "framework/reports/report_run.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/window.h"

namespace orv::inventory {
namespace {

using report::Align;
using report::Band;
using report::Field;
using report::Font;
using report::Mils;
using report::Text;
using report::rightAligned;

// These names link the parts: a band's field finds its figure only if an accumulator or a branch
// in ReceivingValues uses the same name.
const QString companyValue = QStringLiteral("EMPRESA");
const QString quantityTotal = QStringLiteral("TOTALCANTIDAD");
const QString costTotal = QStringLiteral("TOTALCOSTO");

const Font body{.points = 9};
const Font bold{.points = 9, .bold = true};
const Font detailFont{.points = 7};

Text text(Mils x, Mils y, const char* content, const Font& font = bold) {
    return Text{.x = x, .y = y, .text = QString::fromUtf8(content), .font = font};
}

Field field(Mils x, Mils y, const char* name, const char* picture, const Font& font = body) {
    return Field{.x = x, .y = y, .name = QString::fromLatin1(name), .picture = QString::fromLatin1(picture), .font = font};
}

// A figure whose picture starts at `x`, `characters` wide: it ends where its picture ends.
Field figure(Mils x, int characters, Mils y, const QString& name, const char* picture, const Font& font) {
    // Seven characters from 3302 end at 3302 + 7 * 62 = 3736. The width is the same for whatever
    // font is passed, so columns in different fonts still share a right edge.
    constexpr Mils characterWidth = 62;
    return rightAligned(x + characters * characterWidth, y, name, QString::fromLatin1(picture), font);
}

// The rule at 1200 with thickness 8 still lies inside the height of 1250; anything placed lower
// needs a taller band.
Band pageHeader() {
    return Band{.height = 1250,
                .items = {Field{.x = 198,
                                .y = 0,
                                .name = companyValue,
                                .picture = "@s40",
                                .font = {.face = QStringLiteral("Verdana"), .points = 11, .bold = true}},
                          Text{.x = 0,
                               .y = 250,
                               .width = 7500,
                               .text = QStringLiteral("Recepción de Mercancía por Factura"),
                               .font = {.points = 14, .bold = true},
                               .align = Align::Center},
                          text(198, 560, "Factura:"),
                          field(900, 560, "FAC:NUMERO", "@s10"),
                          text(3396, 560, "Fecha:"),
                          field(3950, 560, "FAC:FECHA", "@d5"),
                          text(198, 760, "Proveedor:"),
                          field(900, 760, "PRO:NOMBRE", "@s40"),
                          text(198, 1020, "Código"),
                          text(1083, 1020, "Descripción"),
                          text(3396, 1020, "Cant."),
                          text(4302, 1020, "P.V.P."),
                          text(4760, 1020, "Costo Unit."),
                          text(5802, 1020, "Costo Total"),
                          text(6615, 1020, "Margen"),
                          report::Rule{.x = 0, .y = 1200, .thickness = 8}}};
}

// Column positions are not shared with the other bands: moving a column here also means moving its
// caption in pageHeader and, for quantity and total cost, its sum in invoiceFooter.
Band detail() {
    return Band{.height = 165,
                .items = {field(198, 0, "FFD:CODIGO", "@s12", detailFont),
                          field(1083, 0, "FFD:DESCRIPCION", "@s40", detailFont),
                          figure(3302, 7, 0, QStringLiteral("FFD:CANTIDAD"), "@n7", detailFont),
                          figure(3927, 10, 0, QStringLiteral("FFD:PVP"), "@n10.2", detailFont),
                          figure(4698, 10, 0, QStringLiteral("FFD:CTO"), "@n10.2", detailFont),
                          figure(5469, 15, 0, QStringLiteral("FFD:TOTCTO"), "@n-15.2", detailFont),
                          figure(6531, 7, 0, QStringLiteral("FFD:MARGEN"), "@n7.2", detailFont)}};
}

// Both totals repeat the start and width of their detail columns, 3302 with 7 and 5469 with 15, so
// they end at the same edges, 3736 and 6399, although they are bold.
Band invoiceFooter() {
    return Band{.height = 1100,
                .items = {report::Rule{.x = 0, .y = 30, .thickness = 8},
                          text(198, 90, "Totales:"),
                          figure(3302, 7, 90, quantityTotal, "@n-7", bold),
                          figure(5469, 15, 90, costTotal, "@n-15.2", bold),
                          text(198, 500, "Recibido por:"),
                          field(1300, 500, "FAC:RECIBIDA", "@s30"),
                          text(198, 850, "Chequeado por:"),
                          Text{.x = 1300, .y = 850, .text = QStringLiteral("____________________________"), .font = body}}};
}

// The company heading and the posted invoice's header and supplier, as read before the run.
class ReceivingValues : public report::ValueProvider {
public:
    // Names are matched exactly and an unknown one gives an empty value, not an error, so a new
    // invoice or supplier field in a band needs a branch here too. FECHA goes out as a plain
    // number because the field's @d5 picture formats it.
    report::Value value(const QString& name) const override {
        if (name == companyValue)
            return reports::companyHeading();
        if (name == u"FAC:NUMERO")
            return data::FAC.NUMERO.text();
        if (name == u"FAC:FECHA")
            return std::int64_t(data::FAC.FECHA);
        if (name == u"FAC:RECIBIDA")
            return data::FAC.RECIBIDA.text();
        if (name == u"PRO:NOMBRE")
            return data::PRO.NOMBRE.text();
        return {};
    }
};

// Every line of the range carries the invoice's number, so the invoice and its supplier are read
// once; either missing leaves its buffer blank and the header prints blank.
void readHeader(const QString& number) {
    // The supplier's code is taken from FAC, so the invoice has to be read first. The clear after
    // a failed read removes the number set for the lookup, which would otherwise print as if the
    // invoice had been found.
    store::clear(data::facturasFile);
    data::FAC.NUMERO = number;
    if (store::get(data::FacturasRecord::NUMKEY) != store::ErrorCode::None)
        store::clear(data::facturasFile);
    store::clear(data::proveedoFile);
    data::PRO.CODIGO = data::FAC.PROVEEDOR.text();
    if (store::get(data::ProveedoRecord::CODKEY) != store::ErrorCode::None)
        store::clear(data::proveedoFile);
}

// Decides where the range ends: the first line with another number is past the invoice. Padding
// and case are ignored, so "a12 " and "A12" are the same invoice.
bool sameInvoice() {
    return data::FFD.NUMERO.text().trimmed().toUpper() == reportInvoiceNumber().trimmed().toUpper();
}

// The definition keeps only the address of `values`, so that object has to outlive the run.
reports::ReportDefinition receivingDefinition(const ReceivingValues& values) {
    return reports::ReportDefinition{
        .procedure = imprirecepName,
        .file = &data::facitemsFile,
        .key = &data::FacitemsRecord::NUMKEY,
        .range = reports::KeyRange{.start = [] { data::FFD.NUMERO = reportInvoiceNumber(); }, .contains = &sameInvoice},
        .layout = receivingReportLayout(),
        .preview = reports::PreviewPath::Marking,
        .showNoRecords = true,
        .reportValues = &values};
}

} // namespace

// One string for the whole program, returned by reference so that callers set and read it in
// place. It starts empty and keeps its last value between reports.
QString& reportInvoiceNumber() {
    static QString number;
    return number;
}

QString& receiverName() {
    static QString name;
    return name;
}

Proc recibido() {
    using namespace recibidoControls;
    ui::ControlLayout ok = {.number = OkButton, .kind = ui::ControlKind::Button, .at = {58, 26, 40, 14}, .text = " OK"};
    ok.isDefault = true;
    const ui::WindowLayout layout{
        .caption = "Recepción de Factura",
        .size = {156, 46},
        .resizable = false,
        .controls = {{.number = Prompt, .kind = ui::ControlKind::Prompt, .at = {6, 9, 50, 10}, .text = "Recibido por:"},
                     {.number = Name, .kind = ui::ControlKind::Entry, .at = {58, 8, 90, 11}, .picture = "@s20"},
                     ok}};
    Procedure procedure(recibidoName, layout);
    procedure.window().control(Name).setText(receiverName());
    co_await procedure.enter();
    // OK only asks the window to close; the loop ends at CloseDown alone. The name is stored after
    // the loop, so it is kept whichever way the window was closed.
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        if (event.is(ui::EventKind::Accepted, OkButton))
            procedure.close();
    }
    // Cut to the 20 characters of the entry's picture, so the stored name keeps that limit
    // whatever the control returns.
    receiverName() = procedure.window().control(Name).text().left(20);
}

report::Layout receivingReportLayout() {
    report::Layout layout;
    layout.name = QStringLiteral("Recepcion");
    layout.pageHeader = pageHeader();
    layout.groups = {report::Group{.breakField = QStringLiteral("FFD:NUMERO"), .footer = invoiceFooter()}};
    layout.details = {detail()};
    // restartGroup 0 points at the FFD:NUMERO group, the only one in the list above, whose footer
    // prints both sums. A group added in front of it would shift that index.
    layout.accumulators = {
        {.name = quantityTotal, .field = QStringLiteral("FFD:CANTIDAD"), .restartGroup = 0},
        {.name = costTotal, .field = QStringLiteral("FFD:TOTCTO"), .restartGroup = 0}};
    return layout;
}

Proc imprirecep() {
    const std::vector<const store::FileDecl*> header{&data::facturasFile, &data::proveedoFile};
    // Both files must be in use before readHeader and stay so until the run ends, because
    // ReceivingValues reads their buffers while the bands print. `values` and `definition` are
    // locals of this coroutine, so they survive the wait for runReport.
    co_await storage::useFiles(header);
    readHeader(reportInvoiceNumber());
    const ReceivingValues values;
    const reports::ReportDefinition definition = receivingDefinition(values);
    co_await reports::runReport(definition);
    storage::releaseFiles(header);
}

} // namespace orv::inventory
