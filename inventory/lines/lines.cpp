/*
 * Describes two windows as data, a browse over the product lines and the form that edits one of
 * them, and hands each description to the shared browse or form runner inside a coroutine. The
 * browse names the form's coroutine as its update procedure, which ties the two together. Both
 * work on the same `lineas` file and its record buffer, so a line passes between them there and
 * not as an argument. Controls are tied to fields, buttons and captions by number alone, so the
 * layouts, the settings and the header's constants have to change together.
 */
#include "inventory/lines/lines.h"

#include "data/lineas.h"

namespace orv::inventory {
namespace {

using browse::Action;
using browse::LocatorKind;
using ui::ControlKind;

// ---- Selectlineas --------------------------------------------------------------------------------

ui::WindowLayout selectlineasWindow() {
    using namespace selectlineas;
    // Built ahead of the table because it needs the cancel flag on top of what bottomButton
    // returns. The buttons of a group stand 54 units apart: 4, 58, 112 and 166, then 228 and 282.
    ui::ControlLayout close = browse::bottomButton(CloseButton, 228, 170, "&Cerrar");
    close.isCancel = true;
    // The sheet comes first so that the list, which lies over its page, is drawn above it.
    return {
        .caption = "Seleccionar o Actualizar Líneas del Inventario",
        .size = {336, 190},
        .controls = {
            {.number = Sheet, .kind = ControlKind::Sheet, .at = {4, 4, 328, 160}, .anchors = ui::AnchorAll},
            {.number = Tab, .kind = ControlKind::Tab, .text = "Línea", .parent = Sheet},
            {.number = List,
             .kind = ControlKind::List,
             .at = {8, 22, 320, 138},
             .status = "Browsing Records",
             .format = "51L(2)|_M~Línea~@s10@90L(2)|_M~Descripción~@s30@36R(2)|_M~Margen~C(0)@n7.2@"
                       "36R(2)|_M~Impuesto~C(0)@n7.2@41R(2)|_M~Descuento~C(0)@n7.2@"
                       "44R(2)|_M~Max Descto~C(0)@n6.2@",
             .anchors = ui::AnchorAll},
            browse::bottomButton(SelectButton, 4, 170, "&Seleccionar"),
            browse::bottomButton(InsertButton, 58, 170, "&Incorporar"),
            browse::bottomButton(ChangeButton, 112, 170, "&Modificar"),
            browse::bottomButton(DeleteButton, 166, 170, "&Eliminar"),
            close,
            browse::bottomButton(HelpButton, 282, 170, "&Ayuda"),
        }};
}

browse::BrowseProcedure makeSelectlineas() {
    using namespace selectlineas;
    // The columns pair by position with the six column groups of the list's format string: IGV
    // falls under "Impuesto", MAXDESCTO under "Max Descto". Reordering one without the other puts
    // values under the wrong heading. The single order, on LINKEY, keeps the rows sorted by code.
    return {.procedure = "Selectlineas",
            .window = selectlineasWindow(),
            .files = {&data::lineasFile},
            .browse = {.number = 1,
                       .list = List,
                       .file = &data::lineasFile,
                       .orders = {{.key = &data::LineasRecord::LINKEY,
                                   .field = &data::LineasRecord::LINEA,
                                   .locator = LocatorKind::Step}},
                       .sheet = Sheet,
                       .columns = {&data::LineasRecord::LINEA, &data::LineasRecord::DESCRIPCION,
                                   &data::LineasRecord::MARGEN, &data::LineasRecord::IGV,
                                   &data::LineasRecord::DESCUENTO, &data::LineasRecord::MAXDESCTO},
                       .buttons = {.select = SelectButton,
                                   .insert = InsertButton,
                                   .change = ChangeButton,
                                   .remove = DeleteButton,
                                   .close = CloseButton,
                                   .help = HelpButton},
                       .update = &ActLineas,
                       .popup = {{"&Incorporar", Action::Insert},
                                 {"&Modificar", Action::Change},
                                 {"&Eliminar", Action::Delete},
                                 {"-"},
                                 {"&Seleccionar", Action::Select}}}};
}

// ---- ActLineas -----------------------------------------------------------------------------------

// A labelled entry on row `y`; the hint is the entry's tool tip and its status-bar text.
std::vector<ui::ControlLayout> labelledEntry(int entryNumber, int y, const char* label, const char* picture,
                                             int width, const char* hint) {
    // The prompt takes the number just below its entry's, so entry numbers must leave a gap: Linea
    // is 2 and its prompt 1, Igv is 12 and its prompt 11. For y = 8 the label sits at 9, and its
    // 60 units from x = 8 end at 68, just short of the entry at 70. Labels and hints contain
    // accented letters and are read as UTF-8; the pictures are plain ASCII.
    return {{.number = entryNumber - 1,
             .kind = ControlKind::Prompt,
             .at = {8, y + 1, 60, 10},
             .text = QString::fromUtf8(label)},
            {.number = entryNumber,
             .kind = ControlKind::Entry,
             .at = {70, y, width, 11},
             .picture = QString::fromLatin1(picture),
             .tip = QString::fromUtf8(hint),
             .status = QString::fromUtf8(hint)}};
}

ui::WindowLayout actlineasWindow() {
    using namespace actlineas;
    // Both buttons are prepared here but appended last, since their numbers, 14 and 15, follow
    // those of the entries and the request text.
    ui::ControlLayout ok = browse::bottomButton(OkButton, 44, 112, "&OK");
    ok.background = QColor(255, 128, 64);
    ok.textColour = Qt::black;
    ok.isDefault = true;
    ok.anchors = ui::AnchorTopLeft;
    ui::ControlLayout cancel = browse::bottomButton(CancelButton, 104, 112, "&Cancelar");
    cancel.isCancel = true;
    cancel.anchors = ui::AnchorTopLeft;
    ui::WindowLayout layout{
        .caption = "Actualizar Línea del Inventario", .size = {200, 132}, .resizable = false};
    // On screen "&IVA" stands between "&Margen" and "&Descuento Fijo"; the tab order is the
    // control numbers'.
    const std::vector<std::vector<ui::ControlLayout>> rows{
        labelledEntry(Linea, 8, "&Línea", "@s20", 80, "Introduzca o Modifique la Línea"),
        labelledEntry(Descripcion, 22, " &Descripción", "@s30", 120,
                      "Introduzca o Modifique la Descripción de la Línea"),
        labelledEntry(Margen, 36, "&Margen", "@n-10.2", 44,
                      "Introduzca o Modifique el Márgen de Utilidad por Defecto de la Línea"),
        labelledEntry(Descuento, 64, "&Descuento Fijo", "@n-10.2", 44,
                      "Si la Línea tiene un Descuento Fijo, introduzca el Porcentaje de Descuento"),
        labelledEntry(MaxDescto, 78, "Max Descto:", "@n6.2", 30,
                      "Introduzca el Máximo Descuento que se puede otorgar en esta Línea"),
        labelledEntry(Igv, 50, "&IVA", "@n-7.2", 34,
                      "Si la Línea es Gravada, introduzca el Porcentaje de Impuesto"),
    };
    // Flattening the pairs in table order yields the numbers 1 to 12 in rising sequence. Igv comes
    // last with 11 and 12, although its row at y = 50 lies above Descuento's at 64.
    for (const std::vector<ui::ControlLayout>& row : rows)
        layout.controls.insert(layout.controls.end(), row.begin(), row.end());
    // Left without text here: it is the form's captionControl, so the insert or change caption
    // appears in it while the window keeps its own caption.
    layout.controls.push_back({.number = RequestText, .kind = ControlKind::String, .at = {8, 96, 184, 10}});
    layout.controls.push_back(ok);
    layout.controls.push_back(cancel);
    return layout;
}

form::FormSettings makeActLineas() {
    using namespace actlineas;
    // Each field entry links a control number to the buffer field it edits, in the same sequence
    // as the rows of the layout. A repeated code is reported against uniqueKey.
    return {.procedure = "ActLineas",
            .window = actlineasWindow(),
            .files = {&data::lineasFile},
            .file = &data::lineasFile,
            .insertCaption = "Incorporar Línea",
            .changeCaption = "Modificar Línea",
            .captionControl = RequestText,
            .fields = {{Linea, &data::LineasRecord::LINEA},
                       {Descripcion, &data::LineasRecord::DESCRIPCION},
                       {Margen, &data::LineasRecord::MARGEN},
                       {Descuento, &data::LineasRecord::DESCUENTO},
                       {MaxDescto, &data::LineasRecord::MAXDESCTO},
                       {Igv, &data::LineasRecord::IGV}},
            .firstButton = OkButton,
            .okButton = OkButton,
            .cancelButton = CancelButton,
            .uniqueKey = &data::LineasRecord::LINKEY,
            .confirmDelete = false};
}

} // namespace

const browse::BrowseProcedure& selectlineasProcedure() {
    // Initialised once, on the first call. The reference stays valid until the program ends, so
    // the coroutine can hold it across its co_await.
    static const browse::BrowseProcedure procedure = makeSelectlineas();
    return procedure;
}

const form::FormSettings& actlineasForm() {
    static const form::FormSettings settings = makeActLineas();
    return settings;
}

Proc Selectlineas() {
    co_await browse::runBrowse(selectlineasProcedure());
}

// The caller fills the `lineas` buffer and sets SharedRequest before awaiting this, and finds the
// outcome in SharedResponse afterwards.
Proc ActLineas() {
    co_await form::runForm(actlineasForm());
}

} // namespace orv::inventory
