/*
 * Builds two windows over one layout of header, line list and totals: one sells a cash sale, the
 * other shows a sale already in the buffer. runForm drives both and calls back into the hooks,
 * which fill the header, rebuild the totals when lines change and, on Process, run payment,
 * receipt and posting in turn. Data travels through the shared record buffers VTA, DVT, COM and
 * DEF rather than through arguments. The operation number must therefore be in VTA before the
 * lines are listed or summed, since both select them by it.
 */
#include "pos/sale/caja.h"

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/default.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "framework/form/record_form.h"
#include "framework/requests.h"
#include "framework/standard_message.h"
#include "pos/sale/payment.h"
#include "pos/sale/receipt.h"
#include "pos/sale/sale_lines.h"
#include "pos/sale/sale_number.h"
#include "pos/sale/sale_posting.h"
#include "store/store.h"
#include "ui/message.h"
#include "ui/single_instance.h"
#include "ui/window.h"
#include "values/daynumber.h"

#include <cstring>

namespace orv::pos {
namespace {

using data::COM;
using data::DEF;
using data::DetvenRecord;
using data::DVT;
using data::VentaRecord;
using data::VTA;
using store::ErrorCode;
using namespace caja;

const ui::FontSpec verdana{.family = QStringLiteral("Verdana"), .pointSize = 8};
const ui::FontSpec times{.family = QStringLiteral("Times New Roman"), .pointSize = 10};

ui::ControlLayout prompt(int number, int x, int y, const char* text, const ui::FontSpec& font) {
    return {.number = number, .kind = ui::ControlKind::Prompt, .at = {x, y, 50, 10}, .text = text, .font = font};
}

// Shown only: never reached with Tab, so the window opens on its line list.
ui::ControlLayout entry(int number, int x, int y, int width, const char* picture) {
    return {.number = number, .kind = ui::ControlKind::Entry, .at = {x, y, width, 12}, .picture = picture,
            .readOnly = true, .skip = true};
}

ui::ControlLayout button(int number, int x, const char* text) {
    return {.number = number, .kind = ui::ControlKind::Button, .at = {x, 196, 50, 15}, .text = text};
}

// The header, the line list and the totals, as the sale window and the sale's view show them.
std::vector<ui::ControlLayout> saleControls() {
    using ui::ControlKind;
    // The numbers tie controls to the constants in caja.h; prompts and panels use the numbers
    // those constants leave free, so a new control needs an unused one. The list's format names
    // its columns in the order of the columns in lineList(): change both together, or values
    // appear under the wrong heading.
    return {
        {.number = 1, .kind = ControlKind::Panel, .at = {2, 2, 306, 44}},
        prompt(2, 6, 8, "Vendedor:", verdana),
        entry(VendeNum, 56, 6, 20, "n3"),
        entry(VendeNom, 80, 6, 80, "@s20"),
        prompt(5, 166, 8, "FECHA:", verdana),
        entry(Fecha, 216, 6, 50, "d5"),
        prompt(7, 6, 26, "CLIENTE:", verdana),
        entry(Cliente, 56, 24, 104, "s25"),
        prompt(9, 166, 26, "OPERACION:", verdana),
        entry(Operacion, 216, 24, 50, "n-9"),
        {.number = 11, .kind = ControlKind::Panel, .at = {2, 48, 306, 110}},
        {.number = Lines,
         .kind = ControlKind::List,
         .at = {6, 52, 298, 102},
         .format = "115L(2)|M~Descripción~@s40@23R(2)|M~Cant~@n-5@45R(2)|M~PVP~@n-12.2@"
                   "39R(2)|M~Descto.~@n-10.2@60R(2)|M~Neto~@n-12.2@"},
        prompt(13, 6, 164, "SubTotal:", times),
        entry(SubTotal, 56, 162, 60, "n-12.2"),
        prompt(18, 6, 180, "Descuento:", times),
        entry(Descuento, 56, 178, 60, "n-12.2"),
        prompt(16, 166, 164, "Total Neto", times),
        entry(Neto, 216, 162, 70, "n-13.2"),
    };
}

ui::ControlLayout processButton() {
    ui::ControlLayout process = button(Process, 196, "&Procesar");
    process.background = QColor(255, 128, 64);
    process.textColour = QColor(0, 0, 0);
    return process;
}

ui::WindowLayout cajaWindow() {
    ui::WindowLayout layout{.caption = QStringLiteral("Venta en Caja Registradora"),
                            .icon = QStringLiteral("Printer4.ico"),
                            .size = {310, 218},
                            .controls = saleControls()};
    layout.controls.insert(layout.controls.end(),
                           {button(InsertLine, 4, "&Incorporar"), button(ChangeLine, 58, "&Modificar"),
                            button(DeleteLine, 112, "&Eliminar"), processButton(),
                            button(CancelButton, 252, "&Cancelar"),
                            {.number = ActionText,
                             .kind = ui::ControlKind::String,
                             .at = {166, 180, 140, 10},
                             .text = QStringLiteral("Efectuar Venta de Contado"),
                             .picture = QStringLiteral("s39")}});
    return layout;
}

ui::WindowLayout visualizaVentaWindow() {
    ui::WindowLayout layout{.caption = QStringLiteral("Visualizar Venta en Caja Registradora"),
                            .icon = QStringLiteral("Printer4.ico"),
                            .size = {310, 218},
                            .controls = saleControls()};
    layout.controls.insert(layout.controls.end(), {processButton(), button(CancelButton, 252, "&Cerrar")});
    return layout;
}

// The header of a new sale: the working date and an operation number of its own, held while the
// sale is open.
ErrorCode primeHeader(store::NumberHold& number) {
    // COM must be read before its date is copied below. DEF is read here for later:
    // showReceiptAsDefaultsSay takes IMPRITICKET from that buffer after the payment.
    readFirst(data::companiaFile);
    readFirst(data::defaultFile);
    // Clearing comes before the assignments, so nothing of the sale last held in VTA passes into
    // the new one.
    store::clear(data::ventaFile);
    VTA.FECHA = COM.FECHA;
    VTA.VENDENUM = 1;
    VTA.CLIENTE = QStringLiteral("Contado");
    return takeSaleNumber(number);
}

// The totals of the lines shown; a read error ends the window (cancelled).
Task<> showTotals(form::RecordForm& form) {
    if (computeTotals() != ErrorCode::None) {
        co_await StandardMessage(35, QString::fromLatin1(data::detvenFile.label));
        form.setResponse(ResponseCancelled);
        form.close();
        co_return;
    }
    form.display();
}

// Decides by the trimmed text of IMPRITICKET: "Opcional" asks first, "Siempre" goes straight on,
// and other text, blank included, means no receipt. The comparison is case-sensitive, so "siempre"
// shows none.
Task<> showReceiptAsDefaultsSay() {
    const QString when = DEF.IMPRITICKET.text().trimmed();
    if (when == QStringLiteral("Opcional")) {
        const ui::MessageSpec question{.caption = QStringLiteral("Pregunta:"),
                                       .text = QString::fromUtf8(ReceiptQuestion),
                                       .icon = ui::MessageIcon::Exclamation,
                                       .buttons = ui::ButtonYes + ui::ButtonNo,
                                       .defaultButton = ui::ButtonYes};
        const int answer = co_await ui::message(question);
        if (answer != ui::ButtonYes)
            co_return;
    } else if (when != QStringLiteral("Siempre")) {
        co_return;
    }
    co_await ComprobanteVenta();
}

// Tells the user why postSale did not post. The detail names the product in the first two outcomes
// and goes along with the standard message for a duplicate key; an outcome without a case of its
// own gets message 14 and no detail.
Task<> reportRefusal(const SalePostingResult& result) {
    switch (result.outcome) {
    case SalePosting::ProductMissing: {
        const ui::MessageSpec gone{.text = QStringLiteral("El Producto %1 ya no Existe|La Venta no fue Procesada")
                                               .arg(result.detail)};
        co_await ui::message(gone);
        break;
    }
    case SalePosting::StockOverflow: {
        const ui::MessageSpec overflow{
            .text = QStringLiteral("La Existencia del Producto %1 Saldría de su Rango|La Venta no fue Procesada")
                        .arg(result.detail)};
        co_await ui::message(overflow);
        break;
    }
    case SalePosting::DuplicateKey:
        co_await StandardMessage(24, result.detail);
        break;
    default:
        co_await StandardMessage(14);
        break;
    }
}

// The hooks of the selling form. The number hold is a member, not a local of prime, so that it
// outlasts prime and is still there during payment and posting.
class CajaHooks final : public form::FormHooks {
public:
    // Lines are stored under the header's operation number, so the header has to be primed before
    // lines are added. False means that no number was obtained; the user has been told by then.
    Task<bool> prime(form::RecordForm&) override {
        if (primeHeader(number_) == ErrorCode::None)
            co_return true;
        co_await StandardMessage(35, QString::fromLatin1(data::ventaFile.label));
        co_return false;
    }

    Task<> childChanged(form::RecordForm& form) override {
        co_await showTotals(form);
    }

    // Process is also the form's okButton. True is returned even when the payment was cancelled or
    // the posting refused, because the event has been dealt with here; other events are left to
    // the form.
    Task<bool> event(form::RecordForm& form, const ui::Event& event) override {
        if (!event.is(ui::EventKind::Accepted, Process))
            co_return false;
        co_await process(form);
        co_return true;
    }

private:
    store::NumberHold number_;

    // Payment, receipt, then the posting; a refused posting leaves everything as it was and the
    // window open, so the sale can be processed again.
    Task<> process(form::RecordForm& form) {
        co_await FormaDePago();
        // FormaDePago leaves its outcome in SharedRequest, so it is tested at once, before the
        // receipt or another procedure can reuse that variable. After a cancelled payment nothing
        // has been posted and the focus goes back to the lines.
        if (SharedRequest == PaymentCancelled) {
            form.window().control(Lines).focus();
            co_return;
        }
        co_await showReceiptAsDefaultsSay();
        // The clock is read after payment and receipt, so the time passed on is that of the
        // posting, not of the opening of the window.
        const SalePostingResult result = postSale(clockNow());
        if (result.outcome == SalePosting::Posted) {
            form.setResponse(ResponseCompleted);
            form.close();
            co_return;
        }
        co_await reportRefusal(result);
        form.display();
        form.window().control(Lines).focus();
    }
};

std::vector<form::FormField> headerFields() {
    using data::VentaRecord;
    return {{VendeNum, &VentaRecord::VENDENUM, true},  {VendeNom, &VentaRecord::VENDENOM, true},
            {Fecha, &VentaRecord::FECHA, true},        {Cliente, &VentaRecord::CLIENTE, true},
            {Operacion, &VentaRecord::OPERACION, true}, {SubTotal, &VentaRecord::SUBTOTAL, true},
            {Descuento, &VentaRecord::DESCUENTO, true}, {Neto, &VentaRecord::NETO, true}};
}

// The sale's lines, in the order they were added.
browse::BrowseSettings lineList() {
    // The range shows the lines whose OPERACION equals that in VTA: with 120 there, lines of 119
    // and 121 stay out. computeTotals selects by the same key and value, so list and sums cover
    // the same lines. No buttons, popup or update procedure are set here; makeCaja adds them to
    // its own copy, and the view goes without.
    return {.number = 6,
            .list = Lines,
            .file = &data::detvenFile,
            .orders = {{.key = &DetvenRecord::OPERKEY,
                        .field = &DetvenRecord::OPERACION,
                        .range = browse::Range{.field = &DetvenRecord::OPERACION,
                                               .value = browse::fieldSource(&VentaRecord::OPERACION)}}},
            .columns = {&DetvenRecord::DESCRIPCION, &DetvenRecord::CANTIDAD, &DetvenRecord::PVP,
                        &DetvenRecord::DESCUENTO, &DetvenRecord::NETO},
            .carried = {&DetvenRecord::OPERACION}};
}

form::FormSettings makeCaja() {
    browse::BrowseSettings lines = lineList();
    lines.buttons = {.insert = InsertLine, .change = ChangeLine, .remove = DeleteLine};
    lines.update = &RenglonesVta;
    lines.popup = {{"&Incorporar", browse::Action::Insert},
                   {"&Modificar", browse::Action::Change},
                   {"&Eliminar", browse::Action::Delete}};
    return {.procedure = QStringLiteral("Caja"),
            .window = cajaWindow(),
            .files = {&data::companiaFile, &data::cuadreveFile, &data::defaultFile, &data::detvenFile,
                      &data::inventarFile, &data::transaFile, &data::ventaFile},
            .file = &data::ventaFile,
            .fields = headerFields(),
            .firstButton = InsertLine,
            .okButton = Process,
            .cancelButton = CancelButton,
            .servesChange = false,
            .servesDelete = false,
            .child = lines,
            .hooks = form::makeFormHooks<CajaHooks>()};
}

// The totals recomputed from the lines are only shown.
class VisualizaVentaHooks final : public form::FormHooks {
public:
    Task<> childChanged(form::RecordForm& form) override {
        co_await showTotals(form);
    }
};

// Has no prime hook and serves no insert, change or delete: the caller must have loaded the sale
// into VTA.
form::FormSettings makeVisualizaVenta() {
    return {.procedure = QStringLiteral("VisualizaVenta"),
            .window = visualizaVentaWindow(),
            .files = {&data::companiaFile, &data::detvenFile, &data::ventaFile},
            .file = &data::ventaFile,
            .fields = headerFields(),
            .firstButton = Process,
            .cancelButton = CancelButton,
            .servesInsert = false,
            .servesChange = false,
            .servesDelete = false,
            .child = lineList(),
            .hooks = form::makeFormHooks<VisualizaVentaHooks>()};
}

const form::FormSettings& cajaForm() {
    static const form::FormSettings settings = makeCaja();
    return settings;
}

const form::FormSettings& visualizaVentaForm() {
    static const form::FormSettings settings = makeVisualizaVenta();
    return settings;
}

} // namespace

Proc Caja() {
    // The guard lives in the coroutine's frame until runForm has finished, so a second call made
    // meanwhile returns at once.
    ui::SingleInstance instance(QStringLiteral("Caja"));
    if (!instance)
        co_return;
    co_await form::runForm(cajaForm());
}

// Walks OPERKEY from the sale's first line until the operation changes or the file ends. Two lines
// with NETO 9.50 and 5.50 give VTA.NETO 15.00; a sale without lines gives three zeros.
ErrorCode computeTotals() {
    // The loop reads through DVT, which may hold a line the caller is still using, so the copy is
    // put back below, after a read error too.
    const DetvenRecord shown = DVT;
    double subtotal = 0, discount = 0, net = 0;
    // Cleared so that the start position depends on OPERACION and not on remains of the line held
    // before.
    store::clear(data::detvenFile);
    DVT.OPERACION = VTA.OPERACION;
    ErrorCode read = store::setToValue(DetvenRecord::OPERKEY);
    while (read == ErrorCode::None) {
        read = store::next(data::detvenFile);
        if (read != ErrorCode::None || DVT.OPERACION != VTA.OPERACION)
            break;
        subtotal += DVT.TOTITM.toDouble();
        discount += DVT.DESCUENTO.toDouble();
        net += DVT.NETO.toDouble();
    }
    DVT = shown;
    VTA.SUBTOTAL = subtotal;
    VTA.DESCUENTO = discount;
    VTA.NETO = net;
    // Running out of records is the normal end when no later operation follows in the key, so it
    // counts as success. Other errors are returned, with the sums so far already in VTA.
    return read == ErrorCode::RecordNotAvailable || read == ErrorCode::None ? ErrorCode::None : read;
}

void readFirst(const store::FileDecl& file) {
    store::setToStart(file);
    // Clears after a failed read of whatever kind, so the caller does not go on with values left
    // from an earlier record.
    if (store::next(file) != ErrorCode::None)
        store::clear(file);
}

// The sale in the `venta` buffer, shown. The company record is read for the working date.
Proc VisualizaVenta() {
    co_await form::runForm(visualizaVentaForm());
}

} // namespace orv::pos
