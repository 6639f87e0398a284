/*
 * Edits the company's details and the ticket setting in one window with two tabs, and stores them
 * when the user finishes. The values live in the global record buffers COM and DEF: records are
 * read into them, copied to the controls, copied back on finishing and written to their files. A
 * table ties each company entry to its field, so loading and saving go through the same list. The
 * first record of each file must be the one read last when saving, because the write goes to the
 * current record.
 */
#include "app/configure.h"

#include "app/frame.h"
#include "data/compania.h"
#include "data/default.h"
#include "framework/procedure.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "ui/message.h"

namespace orv {
namespace app {
namespace {

using data::COM;
using data::DEF;
using store::ErrorCode;

const QString headingStatus =
    QStringLiteral("Esta Información aparecerá como Encabezado en los Informes y Comprobantes");

// An entry of the company tab and the `compania` field it edits.
struct CompanyField {
    // Plain function pointers, so the whole table can be a compile-time constant.
    int entry;
    QString (*read)();
    void (*write)(const QString& text);
};

// The field is a template argument, so the lambdas capture nothing and can convert to function
// pointers. For example, companyField with RIF reads COM.RIF as text for ConfigureRifEntry and
// assigns the typed text back to it.
template <auto Field> constexpr CompanyField companyField(int entry) {
    return {entry, [] { return (COM.*Field).text(); }, [](const QString& text) { COM.*Field = text; }};
}

// A new company field needs a row here as well as its control in buildLayout. Without the row,
// showRecords would not fill the entry and takeValues would not store it.
constexpr CompanyField companyFields[] = {
    companyField<&data::CompaniaRecord::RAZON>(ConfigureNameEntry),
    companyField<&data::CompaniaRecord::NOMBRE>(ConfigureOwnerEntry),
    companyField<&data::CompaniaRecord::DIRECCION>(ConfigureAddressEntry),
    companyField<&data::CompaniaRecord::DIR2>(ConfigureAddress2Entry),
    companyField<&data::CompaniaRecord::CIUDAD>(ConfigureCityEntry),
    companyField<&data::CompaniaRecord::TLF>(ConfigurePhoneEntry),
    companyField<&data::CompaniaRecord::RIF>(ConfigureRifEntry),
    companyField<&data::CompaniaRecord::NIT>(ConfigureNitEntry),
};

constexpr const char* advertLines[] = {
    "En la Versión Avanzada:",
    "Controlar Gavetas Electrónicas",
    "Controlar Múltiples Impresoras",
    "Actualíce Pronto!",
    "Funcionamiento Multiusuario Simultáneo",
    "Créditos, Descuentos especiales",
    "Generador de Reportes para el Usuario.",
    "Manejo Completo del aspecto Fiscal.",
};

ui::ControlLayout prompt(int number, ui::DialogRect at, const char* text) {
    return {.number = number,
            .kind = ui::ControlKind::Prompt,
            .at = at,
            .text = QString::fromUtf8(text),
            .parent = ConfigureCompanyTab};
}

// `helpId`: the topic of the program's help that F1 on the entry shows ("" for none).
ui::ControlLayout entry(int number, ui::DialogRect at, const char* picture, const char* helpId,
                        const char* tip, const QString& status) {
    return {.number = number,
            .kind = ui::ControlKind::Entry,
            .at = at,
            .picture = QString::fromUtf8(picture),
            .tip = QString::fromUtf8(tip),
            .status = status,
            .helpId = QString::fromUtf8(helpId),
            .parent = ConfigureCompanyTab};
}

ui::ControlLayout advertLine(int index) {
    const bool heading = index == 0;
    return {.number = ConfigureFirstAdvertLine + index,
            .kind = ui::ControlKind::String,
            .at = {heading ? 12 : 22, 34 + 10 * index + (heading ? 0 : 3), 220, 10},
            .text = QString::fromUtf8(advertLines[index]),
            .textColour = heading ? QColor(128, 0, 0) : QColor(0, 64, 128),
            .font = {.family = QStringLiteral("Verdana"), .bold = heading, .italic = !heading},
            .parent = ConfigureParametersTab};
}

// Each control names its parent: the tabs belong to the sheet, and the prompts and entries to a
// tab. The finish button has no parent and sits below the sheet, which ends at y 150, so it can be
// reached from both tabs.
ui::WindowLayout buildLayout() {
    using ui::ControlKind;
    constexpr int promptX = 8;
    constexpr int entryX = 70;
    ui::WindowLayout layout{
        .caption = QStringLiteral("Configuración Sistema"),
        .icon = QStringLiteral("Set.ico"),
        .size = {272, 176},
        .resizable = false,
        .controls = {
            {.number = ConfigureSheet,
             .kind = ControlKind::Sheet,
             .at = {4, 4, 264, 146},
             .noHighlight = true},
            {.number = ConfigureCompanyTab,
             .kind = ControlKind::Tab,
             .text = QStringLiteral("Información Empresa"),
             .parent = ConfigureSheet},
            prompt(ConfigureNamePrompt, {promptX, 10, 60, 10}, "&Razón Social:"),
            entry(ConfigureNameEntry, {entryX, 8, 176, 12}, "s40", "Razon",
                  "Introduzca Nombre o Razón Social de la Empresa", headingStatus),
            prompt(ConfigureOwnerPrompt, {promptX, 26, 60, 10}, "&Propietario:"),
            entry(ConfigureOwnerEntry, {entryX, 24, 176, 12}, "s40", "Propietario",
                  "Introduzca el Nombre del Propietario de la Empresa",
                  QStringLiteral("Introduzca el Nombre del Propietario de la Empresa")),
            prompt(ConfigureAddressPrompt, {promptX, 42, 60, 10}, "&Dirección"),
            entry(ConfigureAddressEntry, {entryX, 40, 176, 12}, "s40", "Direccion",
                  "Introduzca la Dirección Fiscal de la Empresa", headingStatus),
            entry(ConfigureAddress2Entry, {entryX, 54, 176, 12}, "s40", "",
                  "Introduzca la Segunda Línea de la Dirección Fiscal", headingStatus),
            prompt(ConfigureCityPrompt, {promptX, 72, 60, 10}, "&Ciudad:"),
            entry(ConfigureCityEntry, {entryX, 70, 112, 12}, "s25", "Ciudad",
                  "Introduzca la Ciudad donde reside la Empresa", headingStatus),
            prompt(ConfigurePhonePrompt, {promptX, 88, 60, 10}, "&Tlf:"),
            entry(ConfigurePhoneEntry, {entryX, 86, 176, 12}, "s40", "", "Introduzca el Tlf. de la Empresa",
                  QStringLiteral("Esta Información aparecerá en los reportes y Comprobantes.")),
            prompt(ConfigureRifPrompt, {promptX, 104, 60, 10}, "&RIF"),
            entry(ConfigureRifEntry, {entryX, 102, 62, 12}, "s12", "RIF",
                  "Introduzca el RIF o Registro Fiscal de la Empresa", headingStatus),
            prompt(ConfigureNitPrompt, {146, 104, 24, 10}, "&NIT:"),
            entry(ConfigureNitEntry, {172, 102, 62, 12}, "s12", "", "", QString()),
            {.number = ConfigureParametersTab,
             .kind = ControlKind::Tab,
             .text = QStringLiteral("Parámetros Generales"),
             .parent = ConfigureSheet},
            {.number = ConfigureTicketPrompt,
             .kind = ControlKind::Prompt,
             .at = {promptX, 12, 60, 10},
             .text = QStringLiteral("Imprimir Ticket:"),
             .parent = ConfigureParametersTab},
            {.number = ConfigureTicketList,
             .kind = ControlKind::DropDown,
             .at = {entryX, 10, 72, 13},
             .text = QStringLiteral("Siempre|Nunca|Opcional"),
             .tip = QStringLiteral("Imprimir Ticket S/N"),
             .status = QStringLiteral("Imprimir Ticket S/N"),
             .parent = ConfigureParametersTab},
            {.number = ConfigureFinishButton,
             .kind = ControlKind::Button,
             .at = {196, 156, 72, 16},
             .text = QStringLiteral("&Finalizar")},
        }};
    // These lines take consecutive numbers from ConfigureFirstAdvertLine on. With eight texts,
    // that number and the seven after it must stay free of other controls.
    for (int index = 0; index < static_cast<int>(std::size(advertLines)); ++index)
        layout.controls.push_back(advertLine(index));
    return layout;
}

const ui::WindowLayout& configureLayout() {
    // Built on the first call and kept for the rest of the run, so later windows share the same
    // layout.
    static const ui::WindowLayout layout = buildLayout();
    return layout;
}

// Reads the first record in file order into the record buffer.
ErrorCode readFirst(const store::FileDecl& file) {
    // Reading goes on from the current position, so without the reset this would return whichever
    // record came next. An empty file answers RecordNotAvailable, which the callers use to detect
    // a first run.
    store::setToStart(file);
    return store::next(file);
}

// The first company record, or a record buffer holding only the model company's name.
Task<> readCompanyForEditing() {
    const bool counted = co_await storage::useFile(data::companiaFile);
    if (readFirst(data::companiaFile) == ErrorCode::RecordNotAvailable) {
        // Clears the buffer first so that values left from an earlier read do not appear as the
        // new company's. Nothing is added to the file here; that waits until the user finishes.
        store::clear(data::companiaFile);
        COM.RAZON = QString::fromUtf8(modelCompanyName);
    }
    // Gives the file back only if useFile counted this use, so that each release matches a use.
    if (counted)
        storage::releaseFile(data::companiaFile);
}

// Unlike the company record, a missing defaults record is added to the file at once, as a cleared
// one. DEF.IMPRITICKET is therefore blank until a choice is saved.
Task<> ensureDefaultsForEditing() {
    const bool counted = co_await storage::useFile(data::defaultFile);
    if (readFirst(data::defaultFile) == ErrorCode::RecordNotAvailable) {
        store::clear(data::defaultFile);
        store::add(data::defaultFile);
    }
    if (counted)
        storage::releaseFile(data::defaultFile);
}

// Copies from the record buffers, so both first records must have been read before this runs.
void showRecords(ui::Window& window) {
    for (const CompanyField& field : companyFields)
        window.control(field.entry).setTextValue(field.read());
    window.control(ConfigureTicketList).setText(DEF.IMPRITICKET.text());
}

void takeValues(const ui::Window& window) {
    for (const CompanyField& field : companyFields)
        field.write(window.control(field.entry).textValue());
    const ui::Control& ticket = window.control(ConfigureTicketList);
    // Without a choice in the list the stored setting is kept. Otherwise the chosen text itself is
    // stored, such as "Siempre", and showRecords later puts that same text back into the control.
    if (ticket.choice() > 0)
        DEF.IMPRITICKET = ticket.text();
}

// Rewrites the record read last; a file that had no record gets it added (the typed data is kept).
ErrorCode writeBack(const store::FileDecl& file) {
    // No other record of the file may be read between readFirst and this call, or that one would
    // be overwritten. Errors other than RecordNotAvailable go back to the caller without trying to
    // add.
    const ErrorCode rewritten = store::put(file);
    return rewritten == ErrorCode::RecordNotAvailable ? store::add(file) : rewritten;
}

// Answers whether the window may close. The defaults are written only after the company record
// succeeded, so `written` holds the first error met.
Task<bool> finish(const ui::Window& window) {
    takeValues(window);
    ErrorCode written = writeBack(data::companiaFile);
    if (written == ErrorCode::None)
        written = writeBack(data::defaultFile);
    if (written == ErrorCode::None)
        co_return true;
    // The error text is put into the message before the wait, while it still describes the failed
    // write.
    const ui::MessageSpec failure{.caption = QStringLiteral("Configuración Sistema"),
                                  .text = QStringLiteral("No fue posible guardar la configuración.|Error: ") +
                                          store::errorDescription() + u'.',
                                  .icon = ui::MessageIcon::Information,
                                  .buttons = ui::ButtonOk};
    co_await ui::message(failure);
    co_return false;
}

} // namespace
} // namespace app

Proc Configure() {
    using namespace app;
    Procedure procedure(QStringLiteral("Configure"), configureLayout(),
                        {&data::companiaFile, &data::defaultFile});
    co_await readCompanyForEditing();
    co_await ensureDefaultsForEditing();
    co_await procedure.prepareFiles();
    // The earlier reads came before prepareFiles, and their uses may have been released since.
    // Reading again fills the buffers and makes the first records current, which writeBack depends
    // on.
    readFirst(data::companiaFile);
    readFirst(data::defaultFile);
    ui::Window& window = procedure.window();
    showRecords(window);
    window.setFormKeys(ConfigureFinishButton);
    procedure.openWindow();
    // Follows openWindow so that typing starts in the first entry of the company tab.
    window.control(ConfigureNameEntry).focus();
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        if (event.is(ui::EventKind::Accepted, ConfigureFinishButton)) {
            // A failed write leaves the window open with the typed values still in its controls,
            // so the user can press the button again. The loop itself ends at CloseDown, whether
            // or not anything was saved; closing without the button writes none of the typed
            // values.
            const bool written = co_await finish(window);
            if (written)
                procedure.close();
        }
    }
    // Undoes the call made with the finish button before the window was opened.
    window.setFormKeys(0);
}

} // namespace orv
