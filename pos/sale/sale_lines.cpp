/*
 * Edits one line of a sale and lets the user pick its product. The form and the list are described
 * by settings built once, while their hooks work directly on the shared record buffers: DVT is the
 * line being edited and INV its product. A code accepted in the form fills INV, either by a direct
 * read or through the product list, and copies the price into DVT. The quantity is then checked
 * against the stock in INV and the amounts follow from it. The discount can be entered as a
 * percentage or as an amount, and the hooks keep one in step with the other.
 */
#include "pos/sale/sale_lines.h"

#include "data/compania.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/venta.h"
#include "framework/requests.h"
#include "store/store.h"
#include "ui/message.h"
#include "ui/window.h"
#include "values/decimal.h"

namespace orv::pos {
namespace {

using data::COM;
using data::DetvenRecord;
using data::DVT;
using data::INV;
using data::InventarRecord;
using data::VTA;
using ui::ControlKind;

const QColor MainAction(255, 128, 64);
constexpr int LocatorWidth = 30;

// ---- the line's amounts ---------------------------------------------------------------------------

Decimal hundred() {
    return Decimal(100);
}

// `amount` × `percentage` ÷ 100, truncated toward zero to a whole amount.
Decimal wholePart(const Decimal& amount, const Decimal& percentage) {
    // Works on the integer units to avoid rounding. For 12.50 at 10 percent the product is 125.00,
    // or 12500 units at 2 places; the scale becomes 100 × 100 = 10000, and the integer division
    // gives 1.
    const Decimal product = amount * percentage;
    std::int64_t scale = 100;
    for (int place = 0; place < product.places(); ++place)
        scale *= 10;
    return Decimal(product.units() / scale);
}

// Uses the subtotal stored in DVT, so after a change of quantity or price computeSubtotal has to
// run first for the net to follow it.
void computeNet() {
    DVT.NETO = DVT.TOTITM.value() - DVT.DESCUENTO.value();
}

void computeSubtotal() {
    DVT.TOTITM = Decimal(DVT.CANTIDAD) * DVT.PVP.value();
}

// A discount amount already entered wins over the percentage; otherwise the percentage gives a
// whole discount and is replaced by the effective one. A zero subtotal keeps the percentage.
Decimal applyPercentage(const Decimal& percentage) {
    Decimal shown = percentage;
    const Decimal subtotal = DVT.TOTITM.value();
    // The test for a zero subtotal also protects the division below. A discount already present
    // skips the whole block, and the percentage is returned as it came.
    if (DVT.DESCUENTO.value() == Decimal() && subtotal != Decimal()) {
        DVT.DESCUENTO = wholePart(subtotal, percentage);
        computeNet();
        // Truncating the discount changes the real percentage. With a subtotal of 45.00 and 15
        // percent, 6.75 becomes 6 and the net 39.00; 39 × 100 ÷ 45 is 86.66666667, so 13.33 is
        // shown. Dividing to 8 places first keeps the final rounding to 2 accurate.
        shown = (hundred() - (DVT.NETO.value() * hundred()).divided(subtotal, 8)).rounded(2);
    }
    // Needed for the case where the block above was skipped: the net must still match the discount
    // in the buffer.
    computeNet();
    return shown;
}

// The amount typed is turned into a percentage and back into a whole amount, unless a percentage
// was entered or there is no amount.
Decimal applyAmount(const Decimal& percentage) {
    Decimal shown = percentage;
    const Decimal subtotal = DVT.TOTITM.value();
    // A percentage other than zero means the discount was already worked out from it, so the
    // amount is left alone. This keeps a second visit to the discount field from truncating it
    // again.
    if (percentage == Decimal() && DVT.DESCUENTO.value() != Decimal() && subtotal != Decimal()) {
        // A discount of 7.50 on 50.00 gives 15.00 percent, and 15 percent of 50.00 is cut from
        // 7.50 to 7. The percentage returned stays at 15.00, that of the amount as typed.
        shown = (DVT.DESCUENTO.value() * hundred()).divided(subtotal, 2);
        DVT.DESCUENTO = wholePart(subtotal, shown);
    }
    computeNet();
    return shown;
}

// ---- SeleccionaInvVta -------------------------------------------------------------------------------

ui::WindowLayout seleccionaInvVtaWindow() {
    using namespace seleccionainvvta;
    ui::ControlLayout select = browse::bottomButton(SelectButton, 196, 170, "&Seleccionar");
    select.isDefault = true;
    ui::ControlLayout close = browse::bottomButton(CloseButton, 250, 170, "&Cerrar");
    close.isCancel = true;
    ui::ControlLayout hidden = browse::bottomButton(DeleteButton, 142, 170, "&Delete");
    hidden.hidden = true;
    return {.caption = "Búsqueda Alfabética de Productos",
            .size = {304, 190},
            .controls = {
                {.number = Codigo, .kind = ControlKind::Entry, .at = {4, 4, 64, 11}, .picture = "s12"},
                {.number = List,
                 .kind = ControlKind::List,
                 .at = {4, 18, 296, 146},
                 .status = "Browsing Records",
                 .format = "119L(2)|M~Descripción~@s40@28R(2)|M~Exist.~C(0)@n-5@60R(2)|M~PVP~C(0)@n-12.2@",
                 .anchors = ui::AnchorAll},
                hidden,
                select,
                close,
            }};
}

class SeleccionaInvVtaHooks final : public browse::BrowseHooks {
public:
    // Steps in only when the select button is accepted, the list has entries and the stock is
    // exactly 0. The check for entries comes before the look at INV, which stands for a listed
    // product only when there is one. After the message the focus goes back to the list so that
    // another product can be chosen.
    Task<bool> event(browse::Browse& list, const ui::Event& event) override {
        if (!event.is(ui::EventKind::Accepted, seleccionainvvta::SelectButton) || list.entryCount() == 0 ||
            INV.EXISTENCIA != 0)
            co_return false;
        const ui::MessageSpec refusal{.text = QString::fromUtf8(NoStockText), .icon = ui::MessageIcon::None};
        co_await ui::message(refusal);
        list.window().control(seleccionainvvta::List).focus();
        co_return true;
    }

    // Shows the text typed in the line form. DVT.CODIGO still holds it here, because lookUpProduct
    // replaces it only after a product has been chosen.
    Task<> pageRebuilt(browse::Browse& list) override {
        list.window().control(seleccionainvvta::Codigo).setText(DVT.CODIGO.text());
        co_return;
    }
};

browse::BrowseProcedure makeSeleccionaInvVta() {
    using namespace seleccionainvvta;
    return {.procedure = "SeleccionaInvVta",
            .window = seleccionaInvVtaWindow(),
            .files = {&data::detvenFile, &data::inventarFile},
            .browse = {.number = 1,
                       .list = List,
                       .file = &data::inventarFile,
                       .orders = {{.key = &InventarRecord::DESKEY,
                                   .field = &InventarRecord::DESCRIPCION,
                                   .locator = browse::LocatorKind::Incremental,
                                   .locatorLength = LocatorWidth}},
                       .columns = {&InventarRecord::DESCRIPCION, &InventarRecord::EXISTENCIA,
                                   &InventarRecord::PVP},
                       .buttons = {.select = SelectButton, .close = CloseButton},
                       .listFormats = settings::ListLayoutKeys::List,
                       .hooks = browse::makeHooks<SeleccionaInvVtaHooks>()}};
}

// ---- RenglonesVta -------------------------------------------------------------------------------------

ui::ControlLayout prompt(int number, int x, int y, const char* text) {
    // The prompts take the numbers that the constants in `renglonesvta` leave free (1, 4, 6, 8, 11
    // and 13). A new control must not reuse one of them. The text sits one unit lower than the
    // entry beside it.
    return {.number = number, .kind = ControlKind::Prompt, .at = {x, y + 1, 40, 10}, .text = QString::fromUtf8(text)};
}

// A read-only entry is also marked to be skipped, since it only displays what the hooks compute or
// copy.
ui::ControlLayout entry(int number, int x, int y, int width, const char* picture, bool readOnly = false) {
    return {.number = number,
            .kind = ControlKind::Entry,
            .at = {x, y, width, 11},
            .picture = QString::fromLatin1(picture),
            .readOnly = readOnly,
            .skip = readOnly};
}

ui::WindowLayout renglonesVtaWindow() {
    using namespace renglonesvta;
    ui::ControlLayout ok = browse::bottomButton(OkButton, 132, 92, "&OK");
    ok.background = MainAction;
    ok.textColour = Qt::black;
    ui::ControlLayout cancel = browse::bottomButton(CancelButton, 186, 92, "&Cancelar");
    cancel.isCancel = true;
    return {.caption = "Actualizar Renglón de la Venta",
            .size = {240, 124},
            .resizable = false,
            .controls = {
                prompt(1, 4, 4, "Código:"),
                entry(Codigo, 48, 4, 60, "s13"),
                entry(Descripcion, 48, 18, 188, "s40", true),
                prompt(4, 4, 32, "Cantidad:"),
                entry(Cantidad, 48, 32, 30, "n-5"),
                prompt(6, 120, 32, "PVP:"),
                entry(Pvp, 164, 32, 60, "n-12.2", true),
                prompt(8, 120, 46, "SubTotal:"),
                entry(Totitm, 164, 46, 60, "n-12.2", true),
                entry(Percentage, 48, 46, 36, "n7.2"),
                prompt(11, 4, 60, "Descuento:"),
                entry(Descuento, 48, 60, 50, "n-10.2"),
                prompt(13, 120, 60, "Neto:"),
                entry(Neto, 164, 60, 60, "n-12.2", true),
                {.number = PercentSign, .kind = ControlKind::String, .at = {86, 47, 12, 10}, .text = "% "},
                ok,
                cancel,
                {.number = ActionText, .kind = ControlKind::String, .at = {4, 112, 160, 10}, .picture = "s40"},
            }};
}

// The product with the code of the line, found or chosen, prices the line; the typed text opens
// the product list at the first description not below it.
Task<bool> lookUpProduct(form::RecordForm& form) {
    // A blank code is accepted without a lookup, and DVT and INV stay as they are.
    if (DVT.CODIGO.isBlank())
        co_return true;
    store::clear(data::inventarFile);
    INV.CODIGO = DVT.CODIGO.text();
    if (store::get(InventarRecord::CODKEY) != store::ErrorCode::None) {
        // The text was no product's code, so it is tried as the start of a description. The buffer
        // is cleared again to leave nothing of the failed read beside the description from which
        // the list opens.
        store::clear(data::inventarFile);
        INV.DESCRIPCION = DVT.CODIGO.text();
        // Request and response travel through shared variables: the request is set just before the
        // call and the response read just after it, before anything else can change either.
        SharedRequest = RequestSelect;
        co_await SeleccionaInvVta();
        if (SharedResponse != ResponseCompleted) {
            form.window().control(renglonesvta::Codigo).focus();
            co_return false;
        }
    }
    // The code is copied back as well, because the typed text may have been part of a description.
    // INV keeps the product afterwards, and checkQuantity relies on that.
    DVT.CODIGO = INV.CODIGO.text();
    DVT.DESCRIPCION = INV.DESCRIPCION.text();
    DVT.PVP = INV.PVP.value();
    DVT.IGV = INV.IGV.value();
    form.display();
    co_return true;
}

// Refused above the stock on file of the product in the buffer.
Task<bool> checkQuantity(form::RecordForm& form) {
    // INV must hold the line's product, put there by lookUpProduct or, for a change, by opened().
    // With 5 in stock a quantity of 5 passes and 6 is refused. A refusal returns before the
    // amounts are recomputed.
    if (DVT.CANTIDAD > INV.EXISTENCIA) {
        const ui::MessageSpec refusal{.text = QString::fromUtf8(NotEnoughStockText),
                                      .icon = ui::MessageIcon::None};
        co_await ui::message(refusal);
        form.window().control(renglonesvta::Cantidad).focus();
        co_return false;
    }
    computeSubtotal();
    computeNet();
    form.display();
    co_return true;
}

// The amounts as confirming and cancelling leave them: the net from the amounts shown, then the
// subtotal from quantity and price.
void settleAmounts() {
    computeNet();
    computeSubtotal();
}

class RenglonesVtaHooks final : public form::FormHooks {
public:
    // Ties a new line to the open sale: both numbers come from VTA.OPERACION, the number by which
    // the receipt and the posting later find the line. The date is taken from the company record,
    // not from the sale.
    Task<bool> prime(form::RecordForm&) override {
        DVT.OPERACION = VTA.OPERACION;
        DVT.CONSECUTIVO = VTA.OPERACION;
        DVT.FECHA = COM.FECHA;
        DVT.VENDEDOR = 1;
        co_return true;
    }

    // Every request starts at quantity 1 without discount. A change reads the line's product, so
    // the stock check compares with it before its code is accepted again.
    void opened(form::RecordForm& form) override {
        DVT.CANTIDAD = 1;
        DVT.DESCUENTO = Decimal();
        if (form.request() == RequestChange) {
            store::clear(data::inventarFile);
            INV.CODIGO = DVT.CODIGO.text();
            store::get(InventarRecord::CODKEY);
        }
        showPercentage(form, Decimal());
        form.display();
    }

    // Only the code and the quantity can be refused. Leaving the discount just brings the net up
    // to date; turning an amount into a percentage is left to event().
    Task<bool> validate(form::RecordForm& form, int control) override {
        if (control == renglonesvta::Codigo) {
            const bool found = co_await lookUpProduct(form);
            co_return found;
        }
        if (control == renglonesvta::Cantidad) {
            const bool enough = co_await checkQuantity(form);
            co_return enough;
        }
        if (control == renglonesvta::Descuento) {
            computeNet();
            form.display();
        }
        co_return true;
    }

    Task<bool> event(form::RecordForm& form, const ui::Event& event) override {
        using namespace renglonesvta;
        // The percentage is no field of the line record, so it is read from its control here
        // instead of passing through the form's field list.
        if (event.is(ui::EventKind::Accepted, Percentage)) {
            showPercentage(form, applyPercentage(form.window().control(Percentage).decimal()));
            form.display();
            co_return true;
        }
        if (event.is(ui::EventKind::Selected, Descuento)) {
            // Runs when the discount field is selected, with the percentage last shown. If that
            // came from applyPercentage it is not zero and the amount stays; if it is zero, an
            // amount already in the buffer is converted.
            showPercentage(form, applyAmount(percentage_));
            form.display();
        } else if (event.is(ui::EventKind::Accepted, OkButton)) {
            settleAmounts();
            // Puts the percentage back to zero, so none is carried over from the line just
            // confirmed.
            showPercentage(form, Decimal());
        } else if (event.is(ui::EventKind::Accepted, CancelButton)) {
            settleAmounts();
        }
        co_return false;
    }

private:
    // Sets the member and the control together. The discount field's event reads the member, so
    // writing to the control alone would leave it working with an old percentage.
    void showPercentage(form::RecordForm& form, const Decimal& percentage) {
        percentage_ = percentage;
        form.window().control(renglonesvta::Percentage).setDecimal(percentage);
    }

    Decimal percentage_;
};

// The fields marked true are the ones the window shows read-only: the hooks fill them. The
// percentage is missing from the list because DetvenRecord is given no field for it here.
form::FormSettings makeRenglonesVta() {
    using namespace renglonesvta;
    return {.procedure = "RenglonesVta",
            .window = renglonesVtaWindow(),
            .files = {&data::detvenFile, &data::inventarFile},
            .file = &data::detvenFile,
            .insertCaption = "Incorporar Renglón",
            .changeCaption = "Modificar Renglón",
            .captionControl = ActionText,
            .fields = {{Codigo, &DetvenRecord::CODIGO},
                       {Descripcion, &DetvenRecord::DESCRIPCION, true},
                       {Cantidad, &DetvenRecord::CANTIDAD},
                       {Pvp, &DetvenRecord::PVP, true},
                       {Totitm, &DetvenRecord::TOTITM, true},
                       {Descuento, &DetvenRecord::DESCUENTO},
                       {Neto, &DetvenRecord::NETO, true}},
            .firstButton = OkButton,
            .okButton = OkButton,
            .cancelButton = CancelButton,
            .confirmDelete = false,
            .hooks = form::makeFormHooks<RenglonesVtaHooks>()};
}

} // namespace

const form::FormSettings& renglonesVtaForm() {
    // Built on the first call and kept until the program ends, so the reference stays valid while
    // a form that uses it is suspended.
    static const form::FormSettings settings = makeRenglonesVta();
    return settings;
}

const browse::BrowseProcedure& seleccionaInvVtaProcedure() {
    static const browse::BrowseProcedure procedure = makeSeleccionaInvVta();
    return procedure;
}

Proc RenglonesVta() {
    co_await form::runForm(renglonesVtaForm());
}

Proc SeleccionaInvVta() {
    co_await browse::runBrowse(seleccionaInvVtaProcedure());
}

} // namespace orv::pos
