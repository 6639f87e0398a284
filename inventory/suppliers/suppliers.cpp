/*
 * Describes three supplier windows as data and hands them to the shared browse and form runners.
 * Each make function joins a window layout to its file, keys, fields and button numbers; the
 * control numbers from the header tie the halves together, so a control and its binding must use
 * the same constant. An accessor builds each description on first use and keeps it, and the
 * coroutine of the same name passes it to its runner. The supplier browse names the form's
 * coroutine as its update procedure, and the form carries a list of invoices limited by the
 * supplier's code.
 */
#include "inventory/suppliers/suppliers.h"

#include "data/facturas.h"
#include "data/proveedo.h"

namespace orv::inventory {
namespace {

using browse::Action;
using browse::LocatorKind;
using ui::ControlKind;

// Shared by the sheet and the list lying over it in both browses, so that the two stretch by the
// same rule. The form is not resizable and sets no anchors.
constexpr unsigned AnchorStretch = ui::AnchorAll;

// The captions repeat those of the buttons in proveedoresWindow. The "-" item carries no action
// and only divides maintenance from selection.
const std::vector<browse::PopupItem> maintenancePopup{
    {"&Incorporar", Action::Insert},  {"&Modificar", Action::Change}, {"&Eliminar", Action::Delete}, {"-"},
    {"&Seleccionar", Action::Select},
};

// ---- Proveedores ---------------------------------------------------------------------------------

ui::WindowLayout proveedoresWindow() {
    using namespace proveedores;
    // Built apart from the control list because the cancel flag is set on the layout that
    // bottomButton returns, before it is placed between the other buttons.
    ui::ControlLayout close = browse::bottomButton(CloseButton, 232, 170, "&Cerrar");
    close.isCancel = true;
    // The sheet comes first so that the list, which lies over its page, is drawn above it.
    return {
        .caption = "Actualizar Proveedores",
        .size = {340, 190},
        .controls = {
            {.number = Sheet, .kind = ControlKind::Sheet, .at = {4, 4, 332, 160}, .anchors = AnchorStretch},
            {.number = Tab, .kind = ControlKind::Tab, .text = "Proveedores por Nombre", .parent = Sheet},
            {.number = List,
             .kind = ControlKind::List,
             .at = {8, 22, 324, 138},
             .status = "Browsing Records",
             .format = "44L(2)|M~CODIGO~@s10@137L(2)|M~NOMBRE~@s40@80L(2)|M~CIUDAD~@s20@52L(2)|M~TLF~@s12@",
             .anchors = AnchorStretch},
            browse::bottomButton(SelectButton, 4, 170, "&Seleccionar"),
            browse::bottomButton(InsertButton, 62, 170, "&Incorporar"),
            browse::bottomButton(ChangeButton, 116, 170, "&Modificar"),
            browse::bottomButton(DeleteButton, 170, 170, "&Eliminar"),
            close,
            browse::bottomButton(HelpButton, 286, 170, "&Ayuda"),
        }};
}

// The fields in columns follow the order of the list format in proveedoresWindow: CODIGO goes with
// @s10, NOMBRE with @s40, CIUDAD with @s20, TLF with @s12. A column added or moved in one place
// has to be added or moved in the other.
browse::BrowseProcedure makeProveedores() {
    using namespace proveedores;
    // With a single order, by name, there is nothing for tabs to switch, so no sheet is named here
    // as it is in makeSelectproveedo.
    return {.procedure = "Proveedores",
            .window = proveedoresWindow(),
            .files = {&data::proveedoFile},
            .browse = {.number = 1,
                       .list = List,
                       .file = &data::proveedoFile,
                       .orders = {{.key = &data::ProveedoRecord::NOMKEY,
                                   .field = &data::ProveedoRecord::NOMBRE,
                                   .locator = LocatorKind::Incremental,
                                   .locatorLength = 30}},
                       .columns = {&data::ProveedoRecord::CODIGO, &data::ProveedoRecord::NOMBRE,
                                   &data::ProveedoRecord::CIUDAD, &data::ProveedoRecord::TLF},
                       .buttons = {.select = SelectButton,
                                   .insert = InsertButton,
                                   .change = ChangeButton,
                                   .remove = DeleteButton,
                                   .close = CloseButton,
                                   .help = HelpButton},
                       .update = &Updateproveedo,
                       .popup = maintenancePopup,
                       .listFormats = settings::ListLayoutKeys::Browse}};
}

// ---- Updateproveedo ------------------------------------------------------------------------------

ui::ControlLayout prompt(int number, int y, const char* text) {
    // The prompt starts one unit lower and is one unit shorter than its entry, so both end on the
    // same line: for y = 23 the prompt covers 24 to 34 and the entry 23 to 34. The text is decoded
    // as UTF-8 because of accented captions such as "Código".
    return {.number = number,
            .kind = ControlKind::Prompt,
            .at = {8, y + 1, 40, 10},
            .text = QString::fromUtf8(text),
            .parent = updateproveedo::GeneralTab};
}

// Entries start at x = 50, two units after the prompts end (8 + 40 = 48), so a wider prompt would
// run into them.
ui::ControlLayout entry(int number, int y, int width, const char* picture) {
    return {.number = number,
            .kind = ControlKind::Entry,
            .at = {50, y, width, 11},
            .picture = QString::fromLatin1(picture),
            .parent = updateproveedo::GeneralTab};
}

// The rows are 15 units apart, from 8 to 83. The prompts take the literal numbers 3, 5, 7, 10 and
// 12, which the constants in updateproveedo leave free; a new constant must not reuse one. Dir2
// has no prompt because it continues the address of the row above.
ui::WindowLayout updateproveedoWindow() {
    using namespace updateproveedo;
    ui::ControlLayout ok = browse::bottomButton(OkButton, 66, 134, "&OK");
    // Being the default button does not make Enter confirm from an entry: the tests expect Enter
    // in Tlf only to move the focus here.
    ok.isDefault = true;
    ui::ControlLayout cancel = browse::bottomButton(CancelButton, 120, 134, "&Cancelar");
    // In the same way, the tests expect Escape in an entry to go back one control and leave the
    // form open.
    cancel.isCancel = true;
    // The tests see this caption replaced by insertCaption or changeCaption of makeUpdateproveedo,
    // depending on the request.
    return {.caption = "Actualizar Proveedores",
            .size = {236, 152},
            .resizable = false,
            .controls = {
                {.number = Sheet, .kind = ControlKind::Sheet, .at = {4, 4, 228, 124}},
                {.number = GeneralTab,
                 .kind = ControlKind::Tab,
                 .text = "Información del Proveedor",
                 .parent = Sheet},
                prompt(3, 8, "Código"),
                entry(Codigo, 8, 44, "@s10"),
                prompt(5, 23, "Nombre"),
                entry(Nombre, 23, 164, "@s40"),
                prompt(7, 38, "Dirección"),
                entry(Dir1, 38, 144, "@s35"),
                entry(Dir2, 53, 144, "@s35"),
                prompt(10, 68, "Ciudad"),
                entry(Ciudad, 68, 84, "@s20"),
                prompt(12, 83, "Tlf:"),
                entry(Tlf, 83, 52, "@s12"),
                {.number = InvoicesTab, .kind = ControlKind::Tab, .text = "Facturas", .parent = Sheet},
                {.number = Invoices,
                 .kind = ControlKind::List,
                 .at = {6, 6, 212, 94},
                 .status = "Browsing Records",
                 .format = "44L(2)|_M~Número~@s10@64R(2)|_M~Fecha~C(0)@d5@68R(2)|_M~Monto~C@n-15.2@",
                 .parent = InvoicesTab},
                ok,
                cancel,
                browse::bottomButton(HelpButton, 174, 134, "&Ayuda"),
            }};
}

// The range value is a source bound to the supplier's CODIGO, not a fixed code, so the list
// follows the record in the form. With P1 the tests see F1 and F3; after the code is edited to P2
// and the tab changed, F2.
browse::BrowseSettings invoicesList() {
    // The name in resetName occurs word for word in the filter text, so the two must be renamed
    // together. UPPER on both sides makes the comparison ignore case. PROVEEDOR is needed by the
    // filter but is not a column, and is therefore listed under carried.
    return {.number = 6,
            .list = updateproveedo::Invoices,
            .file = &data::facturasFile,
            .orders = {{.key = &data::FacturasRecord::PROKEY,
                        .field = &data::FacturasRecord::NUMERO,
                        .locator = LocatorKind::Step,
                        .range = browse::Range{.field = &data::FacturasRecord::PROVEEDOR,
                                               .value = browse::fieldSource(&data::ProveedoRecord::CODIGO),
                                               .resetName = "BRW6::Sort1:Reset:pro:CODIGO"},
                        .filter = "UPPER(fac:PROVEEDOR) = UPPER(BRW6::Sort1:Reset:pro:CODIGO)"}},
            .sheet = updateproveedo::Sheet,
            .columns = {&data::FacturasRecord::NUMERO, &data::FacturasRecord::FECHA,
                        &data::FacturasRecord::MONTO},
            .carried = {&data::FacturasRecord::PROVEEDOR}};
}

// Both files are listed because the invoice list reads facturas while the form edits proveedo.
// Each entry number is paired with the field it edits; SALDO, RIF and NIT have no entry here. The
// tests expect an insert that repeats a code under uniqueKey to be refused with the form left
// open.
form::FormSettings makeUpdateproveedo() {
    using namespace updateproveedo;
    return {.procedure = "Updateproveedo",
            .window = updateproveedoWindow(),
            .files = {&data::facturasFile, &data::proveedoFile},
            .file = &data::proveedoFile,
            .insertCaption = "Adicionar Proveedor",
            .changeCaption = "Modificar Proveedor",
            .fields = {{Codigo, &data::ProveedoRecord::CODIGO},
                       {Nombre, &data::ProveedoRecord::NOMBRE},
                       {Dir1, &data::ProveedoRecord::DIR1},
                       {Dir2, &data::ProveedoRecord::DIR2},
                       {Ciudad, &data::ProveedoRecord::CIUDAD},
                       {Tlf, &data::ProveedoRecord::TLF}},
            .firstButton = OkButton,
            .okButton = OkButton,
            .cancelButton = CancelButton,
            .helpButton = HelpButton,
            .uniqueKey = &data::ProveedoRecord::CODKEY,
            .child = invoicesList()};
}

// ---- Selectproveedo ------------------------------------------------------------------------------

ui::WindowLayout selectproveedoWindow() {
    using namespace selectproveedo;
    ui::ControlLayout select = browse::bottomButton(SelectButton, 4, 170, "&Select");
    ui::ControlLayout close = browse::bottomButton(CloseButton, 302, 170, "Close");
    close.isCancel = true;
    // The format is one string split over three literals, and its nine columns must keep the order
    // of the nine fields in makeSelectproveedo.
    return {
        .caption = "Select a proveedo Record",
        .size = {410, 190},
        .controls = {
            {.number = Sheet, .kind = ControlKind::Sheet, .at = {4, 4, 402, 160}, .anchors = AnchorStretch},
            {.number = CodeTab, .kind = ControlKind::Tab, .text = "pro:CODKEY", .parent = Sheet},
            {.number = NameTab, .kind = ControlKind::Tab, .text = "pro:NOMKEY", .parent = Sheet},
            {.number = List,
             .kind = ControlKind::List,
             .at = {8, 22, 394, 138},
             .status = "Browsing Records",
             .format = "44L(2)|M~CODIGO~L(2)@s10@80L(2)|M~NOMBRE~L(2)@s40@80L(2)|M~DIR1~L(2)@s35@"
                       "80L(2)|M~DIR2~L(2)@s35@80L(2)|M~CIUDAD~L(2)@s20@52L(2)|M~TLF~L(2)@s12@"
                       "68D(30)|M~SALDO~C(0)@n-15.2@52L(2)|M~RIF~L(2)@s12@52L(2)|M~NIT~L(2)@s12@",
             .anchors = AnchorStretch},
            select,
            close,
            browse::bottomButton(HelpButton, 356, 170, "Help"),
        }};
}

// The orders stand in the order of the tabs: CODKEY for CodeTab, NOMKEY for NameTab. Swapping one
// pair without the other would show names sorted under the code tab. No update procedure or
// maintenance buttons are given, so the window only selects.
browse::BrowseProcedure makeSelectproveedo() {
    using namespace selectproveedo;
    return {.procedure = "Selectproveedo",
            .window = selectproveedoWindow(),
            .files = {&data::proveedoFile},
            .browse = {.number = 1,
                       .list = List,
                       .file = &data::proveedoFile,
                       .orders = {{.key = &data::ProveedoRecord::CODKEY,
                                   .field = &data::ProveedoRecord::CODIGO,
                                   .locator = LocatorKind::Step},
                                  {.key = &data::ProveedoRecord::NOMKEY,
                                   .field = &data::ProveedoRecord::NOMBRE,
                                   .locator = LocatorKind::Step}},
                       .sheet = Sheet,
                       .columns = {&data::ProveedoRecord::CODIGO, &data::ProveedoRecord::NOMBRE,
                                   &data::ProveedoRecord::DIR1, &data::ProveedoRecord::DIR2,
                                   &data::ProveedoRecord::CIUDAD, &data::ProveedoRecord::TLF,
                                   &data::ProveedoRecord::SALDO, &data::ProveedoRecord::RIF,
                                   &data::ProveedoRecord::NIT},
                       .buttons = {.select = SelectButton, .close = CloseButton, .help = HelpButton},
                       .popup = {{"&Select", Action::Select}}}};
}

} // namespace

// The local static is built once, on the first call, and the reference stays valid until the
// program ends. The first call must come after static initialization, since makeProveedores reads
// maintenancePopup, a vector filled at that stage.
const browse::BrowseProcedure& proveedoresProcedure() {
    static const browse::BrowseProcedure procedure = makeProveedores();
    return procedure;
}

// Building the browse does not build these settings, because it holds only the address of
// Updateproveedo; they are made when the form is first called.
const form::FormSettings& updateproveedoForm() {
    static const form::FormSettings settings = makeUpdateproveedo();
    return settings;
}

const browse::BrowseProcedure& selectproveedoProcedure() {
    static const browse::BrowseProcedure procedure = makeSelectproveedo();
    return procedure;
}

// The runner is handed a reference that it may use across suspensions, which the static behind the
// accessor makes possible; a description local to a caller could be gone by then. What to do
// arrives in SharedRequest, not as an argument.
Proc Proveedores() {
    co_await browse::runBrowse(proveedoresProcedure());
}

Proc Updateproveedo() {
    co_await form::runForm(updateproveedoForm());
}

Proc Selectproveedo() {
    co_await browse::runBrowse(selectproveedoProcedure());
}

} // namespace orv::inventory
