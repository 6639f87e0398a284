/*
 * Builds and runs two screens: the product list, with six sort orders on six tabs, and the form
 * that adds or changes one product. Functions turn short tables into window layouts and settings,
 * which runBrowse and runForm then drive, calling back into the two hook classes for the
 * product-specific steps. Both screens work on the shared record buffers INV, LIN and PRO, so a
 * code has to be in the right buffer before a key is read. Where a selection list is to return a
 * choice, SharedRequest is set just before it is awaited; the form's lookups read SharedResponse
 * straight afterwards.
 */
#include "inventory/products/products.h"

#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "framework/requests.h"
#include "framework/standard_message.h"
#include "inventory/adjustments/adjustments.h"
#include "inventory/lines/lines.h"
#include "inventory/products/code_generation.h"
#include "inventory/suppliers/suppliers.h"
#include "tasks/task_runner.h"
#include "ui/message.h"
#include "ui/window.h"

#include <QTabBar>
#include <QTabWidget>

namespace orv::inventory {
namespace {

using browse::Action;
using browse::LocatorKind;
using data::INV;
using data::InventarRecord;
using data::LIN;
using data::PRO;
using ui::ControlKind;

// The longest locator, in characters, for the sort orders and for the text locateDescription hands
// to setLocator; keep the two on the same constant.
constexpr int LocatorWidth = 30;
// Taken from the product record itself, so it follows the field. A line code from `lineas` is cut
// to this width before it goes into a product, in primeInsert and in lineLookup.
constexpr qsizetype LineWidth = sizeof(INV.LINEA);

// ---- Inventario ----------------------------------------------------------------------------------

ui::ControlLayout tab(int number, const char* text) {
    return {.number = number,
            .kind = ControlKind::Tab,
            .text = QString::fromUtf8(text),
            .parent = inventario::Sheet};
}

// A control on the foot of a tab page, below the list.
ui::ControlLayout tabFoot(ui::ControlLayout control, int tabNumber) {
    // Coordinates now count from the page, not the window: the entry at y 152 would otherwise lie
    // inside the list, which covers 22 to 168 of the window.
    control.parent = tabNumber;
    // Replaces whatever anchors the control came with. The list is anchored on all sides and grows
    // with the window, so its foot controls have to follow the bottom edge.
    control.anchors = ui::AnchorLeft | ui::AnchorBottom;
    return control;
}

ui::ControlLayout rangeButton(int number, const char* text) {
    // The position 4, 150 is meant for a tab page, so the result has to go through tabFoot; used
    // directly it would land on the list.
    ui::ControlLayout button = browse::bottomButton(number, 4, 150, text);
    button.at.width = 84;
    return button;
}

// The list has no parent, so one list serves all six tabs. The six columns of its format string
// must stay in the order of `.columns` in makeInventario: code, description, line, stock, PVP,
// location.
ui::WindowLayout inventarioWindow() {
    using namespace inventario;
    ui::ControlLayout close = browse::bottomButton(CloseButton, 316, 196, "&Cerrar");
    close.isCancel = true;
    // The sheet comes first so that the list, which lies over its pages, is drawn above it.
    return {
        .caption = "Actualizar Datos Básicos de Inventario",
        .size = {424, 214},
        .controls = {
            {.number = Sheet, .kind = ControlKind::Sheet, .at = {4, 4, 416, 186}, .anchors = ui::AnchorAll},
            tab(DescriptionTab, "Descripción"),
            tab(CodeTab, "Código"),
            tab(LineDescriptionTab, "Línea y Descripción"),
            tab(LineCodeTab, "Línea y Código"),
            tab(SupplierTab, "Proveedor"),
            tab(LocationTab, "Ubicación"),
            {.number = List,
             .kind = ControlKind::List,
             .at = {8, 22, 408, 146},
             .status = "Browsing Records",
             .format = "52L(2)|M~CODIGO~@s12@80L(2)|M~DESCRIPCION~@s40@44L(2)|M~LINEA~@s10@"
                       "44R(2)|M~EXISTENCIA~C(0)@n-7@68D(34)|M~PVP~C(0)@n-15.2@44L(2)|M~UBICACION~@s10@",
             .anchors = ui::AnchorAll},
            tabFoot({.number = DescriptionLocator,
                     .kind = ControlKind::Entry,
                     .at = {4, 152, 164, 11},
                     .picture = "@s40",
                     .tip = "Descripción",
                     .status = "Descripción"},
                    DescriptionTab),
            tabFoot(rangeButton(SelectLineButton, "Seleccione &Línea"), LineDescriptionTab),
            tabFoot(rangeButton(SelectSupplierButton, "Seleccione &Proveedor"), SupplierTab),
            browse::bottomButton(SelectButton, 4, 196, "&Seleccionar"),
            browse::bottomButton(InsertButton, 56, 196, "&Incorporar"),
            browse::bottomButton(ChangeButton, 108, 196, "&Modificar"),
            browse::bottomButton(DeleteButton, 160, 196, "&Eliminar"),
            browse::bottomButton(LinesButton, 212, 196, "&Líneas"),
            browse::bottomButton(AdjustButton, 264, 196, "&Ajustes"),
            close,
            browse::bottomButton(HelpButton, 368, 196, "&Ayuda"),
        }};
}

// The order keeps the address of the key, not a copy, so the declaration passed must outlive it.
// The record's own key declarations do; a temporary would leave a dangling pointer.
browse::SortOrder incremental(const store::KeyDecl& key, FieldRef field) {
    return {.key = &key, .field = field, .locator = LocatorKind::Incremental, .locatorLength = LocatorWidth};
}

// The two ranged orders: the key's leading field follows another file's record, whose copy at the
// page's rebuild is the reset field of the filter.
browse::SortOrder ranged(const store::KeyDecl& key, FieldRef field, FieldRef parent, const char* resetName,
                         const char* filter) {
    // The locator seeks by description, not by the ranged field: within one line or supplier the
    // leading field is the same on every row, so typing into it could not move the list.
    browse::SortOrder order = incremental(key, &InventarRecord::DESCRIPCION);
    // The orders are built once and kept, while the chosen line or supplier changes during use.
    // The range therefore names the parent's field as its source instead of holding a code.
    order.range = browse::Range{
        .field = field, .value = browse::fieldSource(parent), .resetName = QString::fromLatin1(resetName)};
    // The filter compares both sides in upper case, so codes that differ in case alone count as
    // the same line or supplier.
    order.filter = QString::fromLatin1(filter);
    return order;
}

// For keys of two parts where the locator fills the first. The second must be blank when seeking,
// or a value left in the buffer would skip rows: seeking line "A" with code "500" still in
// INV.CODIGO would start after that line's code "10".
browse::SortOrder blanking(const store::KeyDecl& key, FieldRef field, FieldRef blanked) {
    browse::SortOrder order = incremental(key, field);
    order.blankOnLocate = {blanked};
    return order;
}

// One entry per tab, in the order of the tabs in inventarioWindow. The reset names count the same
// way from 1 (Sort3 is the line order, Sort5 the supplier order), and primeInsert tells the orders
// apart by sortOrder(), so an entry can't be moved alone.
std::vector<browse::SortOrder> productOrders() {
    return {incremental(InventarRecord::DESKEY, &InventarRecord::DESCRIPCION),
            incremental(InventarRecord::CODKEY, &InventarRecord::CODIGO),
            ranged(InventarRecord::LINKEY, &InventarRecord::LINEA, &data::LineasRecord::LINEA,
                   "BRW1::Sort3:Reset:lin:LINEA", "UPPER(inv:LINEA) = UPPER(lin:LINEA)"),
            blanking(InventarRecord::LINCODKEY, &InventarRecord::LINEA, &InventarRecord::CODIGO),
            ranged(InventarRecord::PROKEY, &InventarRecord::PROVEEDOR, &data::ProveedoRecord::CODIGO,
                   "BRW1::Sort5:Reset:pro:CODIGO", "UPPER(inv:PROVEEDOR) = UPPER(pro:CODIGO)"),
            blanking(InventarRecord::UBIDESKEY, &InventarRecord::UBICACION, &InventarRecord::DESCRIPCION)};
}

// The caption of the tab whose order is active shows in red and bold, the others as designed:
// the showing tab is the active order's.
void markActiveTab(browse::Browse& browse) {
    // Runs at every page rebuild, but the style is set just once, while the bar has none. The
    // `:selected` rule then follows the showing tab by itself. If the control is not a QTabWidget
    // the cast gives null and nothing is marked.
    auto* sheet = qobject_cast<QTabWidget*>(browse.window().control(inventario::Sheet).widget());
    if (sheet && sheet->tabBar()->styleSheet().isEmpty())
        sheet->tabBar()->setStyleSheet(
            QStringLiteral("QTabBar::tab:selected { color: rgb(255, 0, 0); font-weight: 700; }"));
}

// The answer goes back through event(): true means the press was dealt with here and the delete
// goes no further, false leaves it to the list. A stock of 3 is refused; 0 or -2 passes, and so
// does an empty list, where INV belongs to no row.
Task<bool> refuseDeleteWithStock(browse::Browse& browse) {
    if (browse.entryCount() == 0 || INV.EXISTENCIA <= 0)
        co_return false;
    const ui::MessageSpec refusal{.text = QString::fromUtf8(DeleteWithStockText)};
    co_await ui::message(refusal);
    browse.window().control(inventario::List).focus();
    co_return true;
}

// "Seleccione &Línea", "Seleccione &Proveedor": the refresh rebuilds the page when another line or
// supplier was chosen.
Task<> chooseRange(browse::Browse& browse, Proc (*selection)()) {
    // The selection runs in this task and is waited for, so the line or supplier it leaves in LIN
    // or PRO is there when the refresh compares the range. The request must be set first, as it
    // tells the called list that a record is to be chosen.
    SharedRequest = RequestSelect;
    co_await selection();
    co_await browse.refreshWindow();
}

// Unlike chooseRange, the lines list is handed to startTask and not awaited, so this list carries
// on without its result. The forced refresh must be set before refreshWindow, which would
// otherwise have no changed range to act on.
Task<> startLines(browse::Browse& browse) {
    startTask(QStringLiteral("Selectlineas"), &Selectlineas);
    browse.setForceRefresh();
    co_await browse.refreshWindow();
}

// A highlighted product another station deleted is said so (message 35, as the list's own buttons
// do); either way the page is read again.
Task<> adjust(browse::Browse& browse) {
    // The order of the tests matters: a failed read with rows in the list means the product is
    // gone, while with no rows there was nothing to read, so neither message nor refresh follows.
    if (browse.getCurrentRecord())
        co_await Ajustes();
    else if (browse.entryCount() > 0)
        co_await StandardMessage(35, QString::fromLatin1(data::inventarFile.label));
    else
        co_return;
    co_await browse.refreshPage(browse::RefreshMode::InPlace);
}

// The entry locator of the description order: the page starts at the first description not below
// the text typed.
Task<> locateDescription(browse::Browse& browse) {
    const QString typed = browse.window().control(inventario::DescriptionLocator).text();
    const QString locator = typed.left(LocatorWidth);
    // Blank text leaves the list where it is, and the focus too.
    if (locator.trimmed().isEmpty())
        co_return;
    // The locator gets at most 30 characters and its length without trailing blanks, so "ASPIRINA
    // " counts as 8. The search uses the whole text: with 35 characters typed, INV.DESCRIPCION
    // holds all 35 although the locator shows 30.
    browse.setLocator(locator, static_cast<int>(QStringView(locator).trimmed().size()));
    INV.DESCRIPCION = typed;
    co_await browse.locateByValue();
    browse.window().control(inventario::List).focus();
}

// Holds no data of its own: what the hooks need is in the browse passed to them and in the record
// buffers.
class InventarioHooks final : public browse::BrowseHooks {
public:
    Task<bool> event(browse::Browse& browse, const ui::Event& event) override {
        using namespace inventario;
        // True tells the browse that the event is finished, false that its own handling should go
        // on. Only accepted controls matter here; selections, key presses and the remaining
        // buttons pass through untouched.
        if (!event.is(ui::EventKind::Accepted))
            co_return false;
        if (event.control == DeleteButton) {
            const bool refused = co_await refuseDeleteWithStock(browse);
            co_return refused;
        }
        if (event.control == LinesButton)
            co_await startLines(browse);
        else if (event.control == AdjustButton)
            co_await adjust(browse);
        else if (event.control == SelectLineButton)
            co_await chooseRange(browse, &Selectlineas);
        else if (event.control == SelectSupplierButton)
            co_await chooseRange(browse, &Proveedores);
        else if (event.control == DescriptionLocator)
            co_await locateDescription(browse);
        else
            co_return false;
        co_return true;
    }

    // Gives a new product the line or supplier whose products are showing, so that it falls within
    // the range on screen. The value survives an automatic code, since generateCode puts the rest
    // of the buffer back. Other orders have no range and prime nothing.
    void primeInsert(browse::Browse& browse) override {
        if (browse.sortOrder() == inventario::ByLineDescription)
            INV.LINEA = LIN.LINEA.text().left(LineWidth);
        else if (browse.sortOrder() == inventario::BySupplier)
            INV.PROVEEDOR = PRO.CODIGO.text();
    }

    Task<> pageRebuilt(browse::Browse& browse) override {
        markActiveTab(browse);
        co_return;
    }
};

// `lineas` and `proveedo` are opened along with `inventar` because the two ranged orders take
// their values from LIN and PRO. PROVEEDOR is no column, yet the supplier order ranges on it, so
// it is listed as carried. A new column needs its place in both `.columns` and the list's format
// string.
browse::BrowseProcedure makeInventario() {
    using namespace inventario;
    return {
        .procedure = "Inventario",
        .window = inventarioWindow(),
        .files = {&data::inventarFile, &data::lineasFile, &data::proveedoFile},
        .browse = {.number = 1,
                   .list = List,
                   .file = &data::inventarFile,
                   .orders = productOrders(),
                   .sheet = Sheet,
                   .columns = {&InventarRecord::CODIGO, &InventarRecord::DESCRIPCION, &InventarRecord::LINEA,
                               &InventarRecord::EXISTENCIA, &InventarRecord::PVP, &InventarRecord::UBICACION},
                   .carried = {&InventarRecord::PROVEEDOR},
                   .buttons = {.select = SelectButton,
                               .insert = InsertButton,
                               .change = ChangeButton,
                               .remove = DeleteButton,
                               .close = CloseButton,
                               .help = HelpButton},
                   .update = &Updateinventar,
                   .popup = {{"&Incorporar", Action::Insert},
                             {"&Modificar", Action::Change},
                             {"&Eliminar", Action::Delete},
                             {"-"},
                             {"&Seleccionar", Action::Select}},
                   .listFormats = settings::ListLayoutKeys::Browse,
                   .hooks = browse::makeHooks<InventarioHooks>()}};
}

// ---- Updateinventar ------------------------------------------------------------------------------

struct Row {
    // One line of the form. The strings are kept as bare pointers, so they must be literals or
    // live as long as the row. `hint` serves as both tip and status text, and `readOnly` also
    // takes the entry out of the tabbing order.
    int entry;
    const char* label;
    const char* picture;
    int width;
    const char* hint = "";
    bool readOnly = false;
};

// A prompt and its entry in a group whose left edge is `x`; the prompt is the entry's number - 1.
std::vector<ui::ControlLayout> labelled(const Row& row, int x, int y, int labelWidth) {
    // Each labelled entry uses two control numbers, so the one before it must be free. For
    // "Código" at x 10, y 12 with a label width of 44, the prompt goes to 10, 13 (one unit lower,
    // to line up with the text) and the entry to 10 + 44 + 2 = 56, 12.
    return {{.number = row.entry - 1,
             .kind = ControlKind::Prompt,
             .at = {x, y + 1, labelWidth, 10},
             .text = QString::fromUtf8(row.label),
             .parent = updateinventar::GeneralTab},
            {.number = row.entry,
             .kind = ControlKind::Entry,
             .at = {x + labelWidth + 2, y, row.width, 11},
             .picture = QString::fromLatin1(row.picture),
             .tip = QString::fromUtf8(row.hint),
             .status = QString::fromUtf8(row.hint),
             .parent = updateinventar::GeneralTab,
             .readOnly = row.readOnly,
             .skip = row.readOnly}};
}

// Appends to the controls already there, so the calls in updateinventarWindow fix their order. `y`
// is a local copy: the next block of rows has to be given its own start.
void addRows(ui::WindowLayout& layout, const std::vector<Row>& rows, int x, int y, int labelWidth,
             int step = 13) {
    for (const Row& row : rows) {
        const std::vector<ui::ControlLayout> pair = labelled(row, x, y, labelWidth);
        layout.controls.insert(layout.controls.end(), pair.begin(), pair.end());
        y += step;
    }
}

// Draws just the frame. The controls inside have the tab page as their parent, not the group, so
// moving a group means moving its rows as well.
ui::ControlLayout group(int number, const char* title, ui::DialogRect at) {
    return {.number = number,
            .kind = ControlKind::OptionGroup,
            .at = at,
            .text = QString::fromUtf8(title),
            .parent = updateinventar::GeneralTab,
            .skip = true};
}

ui::ControlLayout checkBox(int number, int x, int y, const char* text, const char* hint) {
    return {.number = number,
            .kind = ControlKind::CheckBox,
            .at = {x, y, 90, 10},
            .text = QString::fromUtf8(text),
            .tip = QString::fromUtf8(hint),
            .status = QString::fromUtf8(hint),
            .parent = updateinventar::GeneralTab};
}

// Controls are appended parent first: the sheet, the general page with its frames, then the rows,
// and the extended page before its text box. OK and Cancel are prepared at the top but added near
// the end, after the fields.
ui::WindowLayout updateinventarWindow() {
    using namespace updateinventar;
    ui::ControlLayout ok = browse::bottomButton(OkButton, 168, 232, "OK");
    ok.isDefault = true;
    ui::ControlLayout cancel = browse::bottomButton(CancelButton, 220, 232, "Cancel");
    cancel.isCancel = true;
    ui::WindowLayout layout{
        .caption = "Actualizar Registro de Inventario", .size = {328, 250}, .resizable = false};
    layout.controls = {
        {.number = Sheet, .kind = ControlKind::Sheet, .at = {4, 4, 320, 224}},
        {.number = GeneralTab, .kind = ControlKind::Tab, .text = "General", .parent = Sheet},
        group(EditableGroup, "Datos Modificables", {4, 2, 200, 78}),
        group(DefaultsGroup, "Valores Predeterminados", {208, 2, 104, 78}),
        group(GeneralGroup, "Generales", {4, 82, 200, 120}),
        group(InformationGroup, "Información del Producto", {208, 82, 104, 120}),
    };
    // Five rows from y 12 in steps of 13 start at 12, 25, 38, 51 and 64; the last ends at 75,
    // inside the frame that ends at 80. A sixth would start at 77 and run over it.
    addRows(layout,
            {{Codigo, "Código", "@s12", 56},
             {Descripcion, "Descripción", "@s40", 140},
             {Linea, "Línea", "@s10", 48},
             {Ubicacion, " Ubicación", "@s10", 48},
             {Optimo, "Optimo", "@n-7", 32, "Stock Optimo"}},
            10, 12, 44);
    // The check box's second hint is its status-bar text.
    ui::ControlLayout permitePvp =
        checkBox(PermitePvp, 214, 12, "Permite PVP", "Permite Modificar el PVP al Momento de la Venta");
    permitePvp.status = QString::fromUtf8("Cambiar PVP al Momento de Vender");
    layout.controls.push_back(permitePvp);
    layout.controls.push_back(
        checkBox(Troquelado, 214, 25, "Troquelado", "Viene PVP Impreso del Fabricante"));
    // Continues the column of check boxes above, which stand at 12 and 25: the next step of 13 is
    // 38.
    addRows(layout,
            {{ListaPrecio, "Lista Precios", "@s1", 12, "Si o No"},
             {Vencimiento, "Vencimiento", "@s1", 12, "Si o No"},
             {Etiquetas, "Etiquetas", "@s1", 12, "Si o No"}},
            214, 38, 50);
    addRows(layout,
            {{Pvpig1, "Precio Normal:", "@n-13.2", 60, "", true},
             {Proveedor, "Proveedor", "@s10", 48, "Código Proveedor"}},
            10, 92, 54);
    // Has no prompt, so it is placed by hand where a third row would go: x is 10 + 54 + 2 = 66 and
    // y is 92 + 2 × 13 = 118, under the supplier's code.
    layout.controls.push_back({.number = Nombre,
                               .kind = ControlKind::Entry,
                               .at = {66, 118, 134, 11},
                               .picture = "@s40",
                               .parent = GeneralTab,
                               .readOnly = true,
                               .skip = true});
    addRows(layout,
            {{Descuento, "Descuento", "@n-7.2", 36},
             {Margen2, "Descto Maximo:", "@n-7.2", 36},
             {Comision, "Comisión Vta", "@n-7.2", 36},
             {Igv, "Imp.Gen.Vta", "@n-7.2", 36}},
            10, 132, 54);
    // Eight rows that can't be typed into. The last starts at 92 + 7 × 13 = 183 and ends at 194,
    // within the frame's end at 202.
    addRows(layout,
            {{Existencia, "Existencia", "@n-7", 30, "", true},
             {Pvp, "PVP", "@n-15.2", 52, "", true},
             {Bspvp, "Bs. al PVP", "@n-15.2", 52, "", true},
             {Cto, "Costo Unit.", "@n-15.2", 52, "", true},
             {Bscto, "Bs. al Costo", "@n-15.2", 52, "", true},
             {Ctoant, "Costo Ant.", "@n-15.2", 52, "", true},
             {Ultcompra, "Ult.Compra", "@d5", 36, "", true},
             {Ultventa, "Ult. Venta", "@d5", 36, "", true}},
            212, 92, 42, 13);
    layout.controls.push_back(
        {.number = ExtendedTab, .kind = ControlKind::Tab, .text = "Descripción Extendida", .parent = Sheet});
    layout.controls.push_back(
        {.number = Descext, .kind = ControlKind::TextBox, .at = {4, 4, 308, 196}, .parent = ExtendedTab});
    layout.controls.push_back(ok);
    layout.controls.push_back(cancel);
    layout.controls.push_back(browse::bottomButton(HelpButton, 272, 232, "Help"));
    return layout;
}

void focusField(form::RecordForm& form, int control) {
    form.window().control(control).focus();
}

// A lookup of the product form: the code typed must be a record of another file; when it is not,
// that file's selection list offers one, and the chosen code must then be found as it fits the
// product's field (message 11 otherwise).
struct Lookup {
    int control;
    Proc (*selection)();
    const char* fieldName; // message 11's names
    const char* fileName;
    void (*copyToParent)(); // the product's code into the other file's buffer
    // Has to follow copyToParent: the read goes by the code in the other file's buffer, and an
    // older code there would answer for another record.
    bool (*found)();        // reads the other file by it
    void (*copyChosen)();   // the chosen record's code into the product
};

// Any error counts as not found, not just a missing record, so a failed read also leads to the
// selection list. On success LIN holds the line's record.
bool lineFound() {
    return store::get(data::LineasRecord::LINKEY) == store::ErrorCode::None;
}

bool supplierFound() {
    return store::get(data::ProveedoRecord::CODKEY) == store::ErrorCode::None;
}

// The lambdas capture nothing, as the buffers are global, and so convert to the plain function
// pointers of Lookup. The chosen line is cut to the product's width, which is why lookUp has to
// check it a second time.
const Lookup lineLookup{updateinventar::Linea,
                        &Selectlineas,
                        "Linea",
                        "lineas",
                        [] { LIN.LINEA = INV.LINEA.text(); },
                        &lineFound,
                        [] { INV.LINEA = LIN.LINEA.text().left(LineWidth); }};

// Offers Selectproveedo, whereas the supplier button of the product list opens Proveedores.
const Lookup supplierLookup{updateinventar::Proveedor,
                            &Selectproveedo,
                            "Código Proveedor",
                            "proveedo",
                            [] { PRO.CODIGO = INV.PROVEEDOR.text(); },
                            &supplierFound,
                            [] { INV.PROVEEDOR = PRO.CODIGO.text(); }};

// True accepts the entry; false refuses it, with the focus put back on it. A blank code gets no
// exemption and is looked up like any other.
Task<bool> lookUp(form::RecordForm& form, const Lookup& lookup) {
    lookup.copyToParent();
    if (lookup.found())
        co_return true;
    SharedRequest = RequestSelect;
    co_await lookup.selection();
    // Read directly after the selection, before another procedure can overwrite the shared
    // response. Without a completed choice the typed code stays in the product and the entry is
    // refused.
    if (SharedResponse != ResponseCompleted) {
        focusField(form, lookup.control);
        co_return false;
    }
    // The chosen code is shown before it is checked, so that the user sees the one message 11 is
    // about. It is copied back to the parent's buffer because copyChosen may have shortened it:
    // the search must be for the code as the product holds it.
    lookup.copyChosen();
    form.display();
    lookup.copyToParent();
    if (lookup.found())
        co_return true;
    co_await StandardMessage(11, QString::fromUtf8(lookup.fieldName), QString::fromLatin1(lookup.fileName));
    focusField(form, lookup.control);
    co_return false;
}

class UpdateinventarHooks final : public form::FormHooks {
public:
    // Only a change gets the product's name in the caption; an insert has no description yet and
    // keeps the caption from the settings. Trimming removes the padding of the fixed-width field.
    void opened(form::RecordForm& form) override {
        if (form.request() == RequestChange)
            form.window().setCaption(
                QStringLiteral("Modificar Datos de Producto  (%1)").arg(INV.DESCRIPCION.text().trimmed()));
    }

    Task<bool> validate(form::RecordForm& form, int control) override {
        using namespace updateinventar;
        // The code is made at the description, not at the code entry, because the search starts
        // from the description. If the next product by description has code 120 and 130 is taken,
        // the new one gets 140. A typed code is left alone; if none was found the code stays blank
        // and the next pass through this entry tries again.
        if (control == Descripcion && INV.CODIGO.isBlank()) {
            generateCode();
            // generateCode changes the record buffer alone; the entry shows the new code after
            // this.
            form.display();
        } else if (control == Linea) {
            const bool valid = co_await lookUp(form, lineLookup);
            co_return valid;
        } else if (control == Proveedor) {
            const bool valid = co_await lookUp(form, supplierLookup);
            co_return valid;
        }
        co_return true;
    }
};

// Ties each entry to its record field. The `true` flags stand on the same ten fields that the
// layout makes read-only, so change both together. Troquelado names its two stored values, "Si"
// and blank. The unique key is the code, which matters for generated codes too: another station
// may have taken the number in the meantime.
form::FormSettings makeUpdateinventar() {
    using namespace updateinventar;
    return {.procedure = "Updateinventar",
            .window = updateinventarWindow(),
            .files = {&data::inventarFile, &data::lineasFile, &data::proveedoFile},
            .file = &data::inventarFile,
            .insertCaption = "Incorporar Producto  (New)",
            .fields = {{Codigo, &InventarRecord::CODIGO},
                       {Descripcion, &InventarRecord::DESCRIPCION},
                       {Linea, &InventarRecord::LINEA},
                       {Ubicacion, &InventarRecord::UBICACION},
                       {Optimo, &InventarRecord::OPTIMO},
                       {PermitePvp, &InventarRecord::PERMITEPVP},
                       {Troquelado, &InventarRecord::TROQUELADO, false, "Si", ""},
                       {ListaPrecio, &InventarRecord::LISTAPRECIO},
                       {Vencimiento, &InventarRecord::VENCIMIENTO},
                       {Etiquetas, &InventarRecord::ETIQUETAS},
                       {Pvpig1, &InventarRecord::PVPIG1, true},
                       {Proveedor, &InventarRecord::PROVEEDOR},
                       {Nombre, &InventarRecord::NOMBRE, true},
                       {Descuento, &InventarRecord::DESCUENTO},
                       {Margen2, &InventarRecord::MARGEN2},
                       {Comision, &InventarRecord::COMISION},
                       {Igv, &InventarRecord::IGV},
                       {Existencia, &InventarRecord::EXISTENCIA, true},
                       {Pvp, &InventarRecord::PVP, true},
                       {Bspvp, &InventarRecord::BSPVP, true},
                       {Cto, &InventarRecord::CTO, true},
                       {Bscto, &InventarRecord::BSCTO, true},
                       {Ctoant, &InventarRecord::CTOANT, true},
                       {Ultcompra, &InventarRecord::ULTCOMPRA, true},
                       {Ultventa, &InventarRecord::ULTVENTA, true},
                       {Descext, &InventarRecord::DESCEXT}},
            .firstButton = OkButton,
            .okButton = OkButton,
            .cancelButton = CancelButton,
            .helpButton = HelpButton,
            .uniqueKey = &data::InventarRecord::CODKEY,
            .hooks = form::makeFormHooks<UpdateinventarHooks>()};
}

} // namespace

// Built at the first call and kept until the program ends, so the reference stays valid across
// every suspension of the list that runs on it.
const browse::BrowseProcedure& inventarioProcedure() {
    static const browse::BrowseProcedure procedure = makeInventario();
    return procedure;
}

// Likewise built once and shared by each run of the form; data of a single product belongs in the
// buffers, not here.
const form::FormSettings& updateinventarForm() {
    static const form::FormSettings settings = makeUpdateinventar();
    return settings;
}

Proc Inventario() {
    co_await browse::runBrowse(inventarioProcedure());
}

// Named as `.update` in makeInventario, so the list reaches the form through this procedure; the
// form's request tells an insert from a change.
Proc Updateinventar() {
    co_await form::runForm(updateinventarForm());
}

} // namespace orv::inventory
