/*
 * Edits one line of a purchase invoice and lets the user pick its product from a list when the
 * typed code is not found. The form works on the shared line buffer FFD; its hooks run as controls
 * are accepted, copy the product out of INV and keep cost, margin and price in step. The list is
 * asked for through SharedRequest and answers through SharedResponse, leaving the chosen product
 * in INV. The invoice and its supplier are taken from FAC and PRO, so the caller must have filled
 * both before the form is run.
 */
#include "inventory/receiving/invoice_lines.h"

#include "framework/calculator/calculator.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "framework/requests.h"
#include "inventory/products/products.h"
#include "inventory/receiving/price_rules.h"
#include "store/store.h"
#include "ui/keys.h"
#include "ui/wait_cursor.h"
#include "ui/window.h"

namespace orv::inventory {
namespace {

using data::FacitemsRecord;
using data::FFD;
using data::INV;
using ui::ControlKind;

const QColor Highlighted(255, 128, 64);
// Taken from the field itself, so the cut made in copyProduct follows the field if its size
// changes.
constexpr qsizetype SupplierNameWidth = sizeof(FFD.PRONOMBRE);

// ---- actrengfac ----------------------------------------------------------------------------------

ui::ControlLayout prompt(int number, int y, const char* text) {
    return {.number = number, .kind = ControlKind::Prompt, .at = {8, y + 1, 58, 10}, .text = QString::fromUtf8(text)};
}

ui::ControlLayout entry(int number, int y, int width, const char* picture) {
    return {.number = number,
            .kind = ControlKind::Entry,
            .at = {68, y, width, 11},
            .picture = QString::fromLatin1(picture)};
}

// Takes the control by value and returns the changed copy, so these helpers can be wrapped around
// one another inside the layout.
ui::ControlLayout highlighted(ui::ControlLayout control) {
    control.background = Highlighted;
    control.textColour = Qt::black;
    return control;
}

// For values the program fills in and the user does not type: the description and the final price.
ui::ControlLayout shownOnly(ui::ControlLayout control) {
    control.readOnly = true;
    control.skip = true;
    return control;
}

// Disabled, because the status is not the user's to choose. showDerived selects the option from
// the line's tax rate.
ui::ControlLayout option(int number, int y, const char* text) {
    return {.number = number,
            .kind = ControlKind::Option,
            .at = {6, y, 60, 10},
            .text = QString::fromUtf8(text),
            .parent = actrengfacControls::StatusFiscal,
            .disabled = true};
}

ui::ControlLayout button(int number, int x, const char* text) {
    ui::ControlLayout made = browse::bottomButton(number, x, 128, text);
    made.anchors = ui::AnchorTopLeft;
    return made;
}

ui::WindowLayout actrengfacWindow() {
    using namespace actrengfacControls;
    ui::ControlLayout ok = highlighted(button(OkButton, 60, "&OK"));
    ok.isDefault = true;
    ui::ControlLayout cancel = button(CancelButton, 114, "&Cancelar");
    cancel.isCancel = true;
    // Wider than the other buttons for its icon and longer text; from 178 it ends at 238, inside
    // the window's 246.
    ui::ControlLayout calculator = button(CalculatorButton, 178, "Ca&lculadora");
    calculator.at.width = 60;
    calculator.icon = QStringLiteral("Calc.ico");
    return {.caption = "Actualizar Renglón Factura de Compra",
            .size = {246, 148},
            .resizable = false,
            .controls = {
                prompt(2, 20, "&Producto"),
                entry(Producto, 20, 56, "@s12"),
                shownOnly(entry(Descripcion, 34, 164, "@s40")),
                prompt(6, 50, "Ca&ntidad:"),
                highlighted(entry(Cantidad, 50, 28, "@n5")),
                {.number = StatusFiscal,
                 .kind = ControlKind::OptionGroup,
                 .at = {150, 46, 82, 34},
                 .text = "&Status Fiscal",
                 .skip = true},
                option(Exento, 10, "Exento"),
                option(Gravado, 21, "Gravado"),
                prompt(11, 66, "Costo &Total:"),
                entry(TotalCost, 66, 56, "@n-12.2"),
                prompt(13, 80, "&Margen:"),
                highlighted(entry(Margen, 80, 48, "@n-10.2")),
                prompt(15, 94, "P&VP:"),
                entry(Pvp, 94, 48, "@n-10.2"),
                prompt(17, 108, "Pvp &Definitivo:"),
                shownOnly(entry(FinalPrice, 108, 56, "@n-12.2")),
                ok,
                cancel,
                {.number = ActionText, .kind = ControlKind::String, .at = {8, 4, 200, 10}, .picture = "@s40"},
                calculator,
            }};
}

void focusOn(form::RecordForm& form, int control) {
    form.window().control(control).focus();
}

// The fiscal status and the final price follow the line's tax rate and price; neither is stored.
void showDerived(form::RecordForm& form) {
    using namespace actrengfacControls;
    // The choices count from 1 in the order the options are laid out: a zero rate selects Exento,
    // any other rate Gravado.
    form.window().control(StatusFiscal).setChoice(FFD.IGV.value().isZero() ? 1 : 2);
    // Neither control is among the form's bound fields, so redisplaying the form does not refresh
    // them. Code that changes the price or the tax rate has to call this as well.
    form.window().control(FinalPrice).setDecimal(finalPrice(FFD.PVP.value(), FFD.IGV.value()));
}

// The selection list and the product form it may open read other suppliers into the `proveedo`
// buffer, which holds the supplier the receiving form shows.
Task<bool> chooseProduct() {
    // A full copy, held by the coroutine while the list is open and put back whether or not a
    // product was chosen.
    const data::ProveedoRecord shownSupplier = data::PRO;
    // What the user typed as a code is passed on as a description, the field the list is ordered
    // by.
    INV.DESCRIPCION = FFD.CODIGO.text();
    // Set directly before the call, since the request is a shared variable that other procedures
    // set too. The response is likewise read as soon as the list has returned.
    SharedRequest = RequestSelect;
    co_await SeleccInvFac();
    data::PRO = shownSupplier;
    co_return SharedResponse == ResponseCompleted;
}

// A margin already on the line is kept; otherwise the product line's, when the line exists.
void takeLineMargin() {
    data::LIN.LINEA = INV.LINEA.text();
    // The product line is read even when the margin is kept, so LIN is filled in either case. A
    // line with margin 30 keeps it when the product line says 25; a line with margin 0 takes the
    // 25.
    if (store::get(data::LineasRecord::LINKEY) == store::ErrorCode::None && FFD.MARGEN.value().isZero())
        FFD.MARGEN = data::LIN.MARGEN.value();
}

void copyProduct() {
    FFD.CODIGO = INV.CODIGO.text();
    FFD.DESCRIPCION = INV.DESCRIPCION.text();
    FFD.IGV = INV.IGV.value();
    // The supplier is the invoice's, not the one recorded with the product. Its name comes from
    // PRO, which is why chooseProduct has to restore that buffer.
    FFD.PROVEEDOR = data::FAC.PROVEEDOR.text();
    FFD.PRONOMBRE = data::PRO.NOMBRE.text().left(SupplierNameWidth);
    takeLineMargin();
}

// Leaves INV on the product whether the code was found or picked from the list, so one copy step
// serves both. If the list is left without a choice, the line keeps what it had and the focus goes
// back to the code.
Task<bool> lookUpProduct(form::RecordForm& form) {
    INV.CODIGO = FFD.CODIGO.text();
    if (store::get(data::InventarRecord::CODKEY) != store::ErrorCode::None) {
        const bool chosen = co_await chooseProduct();
        if (!chosen) {
            focusOn(form, actrengfacControls::Producto);
            co_return false;
        }
    }
    copyProduct();
    co_return true;
}

// False when the margin gives no price (100 or more).
bool applyPriceRule() {
    const std::optional<PriceAndMargin> priced = priceFromMargin(FFD.CTO.value(), FFD.MARGEN.value());
    if (!priced)
        return false;
    FFD.PVP = priced->price;
    FFD.MARGEN = priced->margin;
    return true;
}

void totalCostAccepted() {
    // When no unit cost can be worked out, the line keeps the one it has.
    if (const std::optional<Decimal> cost = unitCost(FFD.TOTCTO.value(), FFD.CANTIDAD))
        FFD.CTO = *cost;
    // Only an empty price is filled in; one already on the line is kept. If the margin gives no
    // price, the price stays at zero and the total cost is still accepted.
    if (FFD.PVP.value().isZero())
        applyPriceRule();
}

// False for a margin no price gives beside a total cost.
bool marginAccepted() {
    // Without a total cost there is nothing to price, so the margin passes unchecked and the rule
    // is not run. priceAccepted uses it later to find the cost.
    return FFD.TOTCTO.value().isZero() || applyPriceRule();
}

// Without a total cost, the cost follows from the price and the margin; the margin then follows
// from the cost and the price.
void priceAccepted() {
    if (FFD.TOTCTO.value().isZero()) {
        // The order matters: the total comes from the price and the margin, the unit cost from
        // that total, and the margin below from the unit cost. The margin stored at the end may
        // therefore differ from the typed one through rounding.
        FFD.TOTCTO = totalCostFromPrice(FFD.PVP.value(), FFD.MARGEN.value(), FFD.CANTIDAD);
        if (const std::optional<Decimal> cost = unitCost(FFD.TOTCTO.value(), FFD.CANTIDAD))
            FFD.CTO = *cost;
    }
    if (const std::optional<Decimal> margin = marginFromPrice(FFD.CTO.value(), FFD.PVP.value()))
        FFD.MARGEN = *margin;
}

// The calculator starts from the price and gives the price back however it is closed; the margin
// follows when the price is next accepted.
Task<> calculatePrice(form::RecordForm& form) {
    const double result = co_await Calculator(QStringLiteral("Calculadora"), FFD.PVP.toDouble());
    // The calculator works in floating point, so its result is brought back to two decimals before
    // it is stored.
    FFD.PVP = Decimal::fromDouble(result, 2);
    form.display();
    showDerived(form);
    focusOn(form, actrengfacControls::Pvp);
}

// Holds no state of its own. The hooks work on the shared buffers, so only one line can be edited
// at a time.
class ActrengfacHooks final : public form::FormHooks {
public:
    // Ties the line to the invoice held in FAC; its lines are later read back by this number.
    Task<bool> prime(form::RecordForm&) override {
        FFD.NUMERO = data::FAC.NUMERO.text();
        FFD.FECHA = data::FAC.FECHA;
        co_return true;
    }

    // A double click on the price reaches the event hook only because it is registered here. The
    // derived controls are filled now, so a line opened for change shows them before anything is
    // accepted.
    void opened(form::RecordForm& form) override {
        form.window().control(actrengfacControls::Pvp).alertKey(ui::MouseLeftDouble);
        showDerived(form);
    }

    // Returning false refuses the control. Each path that does so has already moved the focus back
    // to it, and the redisplay at the end is reached only by accepted values.
    Task<bool> validate(form::RecordForm& form, int control) override {
        using namespace actrengfacControls;
        if (control == Producto) {
            const bool found = co_await lookUpProduct(form);
            if (!found)
                co_return false;
        } else if ((control == Cantidad && FFD.CANTIDAD == 0) || (control == Margen && !marginAccepted())) {
            // A margin that passes has already set the price and the margin while the condition
            // was tested, so it needs no branch of its own further down.
            ui::beep();
            focusOn(form, control);
            co_return false;
        } else if (control == TotalCost) {
            totalCostAccepted();
        } else if (control == Pvp) {
            priceAccepted();
        }
        // The accepted value may have changed other fields of the line, so all of them are shown
        // again, then the derived controls from the new values.
        form.display();
        showDerived(form);
        co_return true;
    }

    Task<bool> event(form::RecordForm& form, const ui::Event& event) override {
        using namespace actrengfacControls;
        // The button and a double click on the price both open the calculator. Other events are
        // answered with false, as not handled here.
        const bool calculate = event.is(ui::EventKind::Accepted, CalculatorButton) ||
                               (event.is(ui::EventKind::AlertKey, Pvp) && event.key == ui::MouseLeftDouble);
        if (!calculate)
            co_return false;
        co_await calculatePrice(form);
        co_return true;
    }
};

// Names the files this form itself reads or writes: the invoice lines, the products and the
// product lines. The invoice and the supplier are used only from their buffers, so their files are
// not listed.
form::FormSettings makeActrengfac() {
    using namespace actrengfacControls;
    return {.procedure = "actrengfac",
            .window = actrengfacWindow(),
            .files = {&data::facitemsFile, &data::inventarFile, &data::lineasFile},
            .file = &data::facitemsFile,
            .insertCaption = "Incorporar Renglón",
            .changeCaption = "Modificar Renglón",
            .captionControl = ActionText,
            .fields = {{Producto, &FacitemsRecord::CODIGO},
                       {Descripcion, &FacitemsRecord::DESCRIPCION, true},
                       {Cantidad, &FacitemsRecord::CANTIDAD},
                       {TotalCost, &FacitemsRecord::TOTCTO},
                       {Margen, &FacitemsRecord::MARGEN},
                       {Pvp, &FacitemsRecord::PVP}},
            .firstButton = OkButton,
            .okButton = OkButton,
            .cancelButton = CancelButton,
            .confirmDelete = false,
            .hooks = form::makeFormHooks<ActrengfacHooks>()};
}

// ---- SeleccInvFac --------------------------------------------------------------------------------

ui::ControlLayout hinted(ui::ControlLayout button, const char* tip, const char* status) {
    button.tip = QString::fromUtf8(tip);
    button.status = QString::fromUtf8(status);
    return button;
}

ui::WindowLayout seleccInvFacWindow() {
    using namespace seleccInvFac;
    ui::ControlLayout close = browse::bottomButton(CloseButton, 208, 170, "&Cerrar");
    close.isCancel = true;
    // For these two buttons one text serves as both tip and status line, while the select button
    // has a different text for each.
    const char* insertHint = "Oprima para Incorporar un Nevo Producto al Inventario";
    const char* changeHint = "Oprima para Modificar los Datos Básicos del Producto";
    // The list's format describes three columns, the description, the stock and the price. They
    // must stay in the same order as the columns named in makeSeleccInvFac.
    return {.caption = "Seleccionar Producto",
            .size = {262, 190},
            .controls = {
                {.number = List,
                 .kind = ControlKind::List,
                 .at = {4, 4, 254, 160},
                 .status = "Browsing Records",
                 .format = "139L|_M~Descripción~@s40@39R(1)|_M~Existencia~R(2)@n-7@60R(2)|_M~PVP~@n-15.2@",
                 .anchors = ui::AnchorAll},
                hinted(browse::bottomButton(SelectButton, 4, 170, "&Seleccionar"),
                       "Selecciona el Producto de la Lista", "Oprima para Retornar con el Producto Seleccionado"),
                hinted(browse::bottomButton(InsertButton, 56, 170, "&Incorporar"), insertHint, insertHint),
                hinted(browse::bottomButton(ChangeButton, 108, 170, "&Modificar"), changeHint, changeHint),
                close,
            }};
}

browse::BrowseProcedure makeSeleccInvFac() {
    using namespace seleccInvFac;
    using data::InventarRecord;
    // There is a single order, by description, and typing moves through it incrementally. Insert
    // and change go through Updateinventar, and no delete button is given, so products are not
    // deleted from this list.
    return {.procedure = "SeleccInvFac",
            .window = seleccInvFacWindow(),
            .files = {&data::inventarFile},
            .browse = {.number = 1,
                       .list = List,
                       .file = &data::inventarFile,
                       .orders = {{.key = &InventarRecord::DESKEY,
                                   .field = &InventarRecord::DESCRIPCION,
                                   .locator = browse::LocatorKind::Incremental,
                                   .locatorLength = 30}},
                       .columns = {&InventarRecord::DESCRIPCION, &InventarRecord::EXISTENCIA, &InventarRecord::PVP},
                       .buttons = {.select = SelectButton,
                                   .insert = InsertButton,
                                   .change = ChangeButton,
                                   .close = CloseButton},
                       .update = &Updateinventar,
                       .popup = {{"&Seleccionar", browse::Action::Select}}}};
}

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid while a
// form is suspended waiting for the user.
const form::FormSettings& actrengfacForm() {
    static const form::FormSettings settings = makeActrengfac();
    return settings;
}

// Kept in the same way, with the update procedure it names reached only when the user inserts or
// changes a product.
const browse::BrowseProcedure& seleccInvFacProcedure() {
    static const browse::BrowseProcedure procedure = makeSeleccInvFac();
    return procedure;
}

// Ends when the form is closed. The caller sets the request and the buffers beforehand and finds
// the edited line in FFD.
Proc actrengfac() {
    co_await form::runForm(actrengfacForm());
}

// chooseProduct awaits this and reads the shared response afterwards, so nothing should be added
// after the browse that changes that response.
Proc SeleccInvFac() {
    co_await browse::runBrowse(seleccInvFacProcedure());
}

} // namespace orv::inventory
