/*
 * Lets the user type an invoice header into the shared buffer FAC while the list of its lines is
 * kept and totalled beside it. Accepting the number comes first: it reads the stored header or
 * clears an old one away, then brings the supplier, the list and the totals into step with it.
 * From there RecepcionHooks redraws after each change, and whenever the lines change it sums them
 * again into totals_. Processing compares those totals with the typed amount and passes header,
 * totals and receiver to postReceipt(). Since lookups read into the same buffers, typed values are
 * copied out before a read and put back after it.
 */
#include "inventory/receiving/recepcion.h"

#include "data/compras.h"
#include "data/facitems.h"
#include "data/facturas.h"
#include "data/fallasdi.h"
#include "data/inventar.h"
#include "data/lineas.h"
#include "data/proveedo.h"
#include "data/transa.h"
#include "framework/requests.h"
#include "framework/standard_message.h"
#include "inventory/receiving/invoice_lines.h"
#include "inventory/receiving/receipt_posting.h"
#include "inventory/receiving/receiving_report.h"
#include "inventory/suppliers/suppliers.h"
#include "store/store.h"
#include "ui/keys.h"
#include "ui/wait_cursor.h"
#include "ui/message.h"
#include "ui/window.h"
#include "values/daynumber.h"
#include "values/picture.h"

#include <functional>
#include <optional>

namespace orv::inventory {
namespace {

using data::FacitemsRecord;
using data::FacturasRecord;
using data::FAC;
using data::FFD;
using data::PRO;
using ui::ControlKind;
using namespace recepcionControls;

const QColor Highlighted(255, 128, 64);
constexpr int DueDays = 200; // a due date typed as a number below this counts days

// The text sits one unit below the y given, so a prompt and the entry beside it can be laid out
// with the same y, as "&Proveedor:" and its entry both are at 34.
ui::ControlLayout prompt(int number, int x, int y, const char* text) {
    return {.number = number, .kind = ControlKind::Prompt, .at = {x, y + 1, 40, 10}, .text = QString::fromUtf8(text)};
}

ui::ControlLayout entry(int number, int x, int y, int width, const char* picture) {
    return {.number = number, .kind = ControlKind::Entry, .at = {x, y, width, 11}, .picture = QString::fromLatin1(picture)};
}

// Works on its own copy, so it can wrap an entry or a button in the middle of the control list.
ui::ControlLayout highlighted(ui::ControlLayout control) {
    control.background = Highlighted;
    control.textColour = Qt::black;
    return control;
}

// Takes the look of a browse button but replaces its anchor with the top left corner.
ui::ControlLayout button(int number, int x, int y, const char* text) {
    ui::ControlLayout made = browse::bottomButton(number, x, y, text);
    made.anchors = ui::AnchorTopLeft;
    return made;
}

// The bare numbers 2, 5, 7, 9 and 11 are the prompts and fill gaps between the names of
// recepcionControls, so a new control must avoid them too. Vence has a text picture, not a date
// one, because it must also let a plain count of days through to takeDueDate().
ui::WindowLayout recepcionWindow() {
    ui::ControlLayout cancel = button(Cancelar, 304, 226, "&Cancelar");
    cancel.isCancel = true;
    return {.caption = "Incorporar Recepción por Factura de Proveedor",
            .size = {360, 246},
            .controls = {
                {.number = ActionText, .kind = ControlKind::String, .at = {8, 4, 200, 10}, .picture = "@S40"},
                prompt(2, 8, 18, "&Factura:"),
                highlighted(entry(Factura, 50, 18, 56, "@s10")),
                {.number = Nombre, .kind = ControlKind::String, .at = {160, 34, 190, 10}, .picture = "@s40"},
                prompt(5, 8, 34, "&Proveedor:"),
                entry(Proveedor, 50, 34, 56, "@s10"),
                prompt(7, 8, 50, "Fec&ha:"),
                entry(Fecha, 50, 50, 48, "@d5"),
                prompt(9, 110, 50, "&Vence:"),
                entry(Vence, 150, 50, 48, "@s10"),
                prompt(11, 210, 50, "Mon&to:"),
                highlighted(entry(Monto, 250, 50, 64, "@n-15.2")),
                {.number = Lines,
                 .kind = ControlKind::List,
                 .at = {8, 68, 344, 120},
                 .tip = "INS para Incorporar Renglón",
                 .status = "Oprima la Tecla INS para incorporar Nuevo Renglón",
                 .format = "36L(2)|_M~Código~@s12@109L(2)|_M~Descripción~@s40@23R(1)|_M~Cant.~R(2)@n5@41R(2)|_M~PVP~@n-10.2@"
                           "60R(2)|_M~Costo~@n-12.2@40R(2)|_M~Margen~@n7.1@",
                 .anchors = ui::AnchorAll},
                button(InsertLine, 8, 192, "&Incorporar"),
                button(ChangeLine, 62, 192, "&Modificar"),
                button(DeleteLine, 116, 192, "&Eliminar"),
                {.number = LineCostTotal, .kind = ControlKind::String, .at = {262, 194, 90, 10}, .picture = "@n-15.2"},
                {.number = Progress, .kind = ControlKind::ProgressBar, .at = {8, 210, 344, 10}, .hidden = true},
                highlighted(button(Procesar, 250, 226, "&Procesar")),
                cancel,
            }};
}

// What the user types on the form; the other invoice fields belong to the invoice read, or are blank.
struct TypedHeader {
    QString number, supplier;
    int date, due;
    Decimal amount;

    // To be taken before a store::get on facturas, which puts the invoice it finds over what was
    // typed.
    static TypedHeader fromBuffer() {
        return {FAC.NUMERO.text(), FAC.PROVEEDOR.text(), FAC.FECHA, FAC.VENCE, FAC.MONTO.value()};
    }
    // Clearing comes first, so that fields the user does not type, such as PROCESADA, cannot stay
    // behind from an invoice read earlier.
    void toClearedBuffer() const {
        store::clear(data::facturasFile);
        FAC.NUMERO = number;
        FAC.PROVEEDOR = supplier;
        FAC.FECHA = date;
        FAC.VENCE = due;
        FAC.MONTO = amount;
    }
};

// The header of the run's last posting, taken just before its write: what Ctrl+' recalls on the
// header's entries (the form engine's own ditto buffer is never filled, the form never confirms).
QByteArray& headerDitto() {
    // Starts as a blank record, so a recall before the first posting of the run gives blank
    // fields.
    static QByteArray confirmed = form::blankRecord(data::facturasFile);
    return confirmed;
}

// Gives the record field behind a header entry, and nothing for other controls, on which a recall
// then does nothing. Vence is listed here although the form's own field list leaves it out.
std::optional<FieldRef> headerField(int control) {
    switch (control) {
    case Factura:
        return FieldRef(&FacturasRecord::NUMERO);
    case Proveedor:
        return FieldRef(&FacturasRecord::PROVEEDOR);
    case Fecha:
        return FieldRef(&FacturasRecord::FECHA);
    case Vence:
        return FieldRef(&FacturasRecord::VENCE);
    case Monto:
        return FieldRef(&FacturasRecord::MONTO);
    default:
        return std::nullopt;
    }
}

void focusOn(form::RecordForm& form, int control) {
    form.window().control(control).focus();
}

Task<> showMessage(const char* text, ui::MessageIcon icon, const QString& caption = {}) {
    const ui::MessageSpec spec{.caption = caption, .text = QString::fromUtf8(text), .icon = icon};
    co_await ui::message(spec);
}

// On an unknown code the buffer is cleared, so that show() and process() cannot pick up the name
// of the supplier read before.
bool readSupplier() {
    PRO.CODIGO = FAC.PROVEEDOR.text();
    if (store::get(data::ProveedoRecord::CODKEY) == store::ErrorCode::None)
        return true;
    store::clear(data::proveedoFile);
    return false;
}

// The due date typed as a date, or as days after the invoice date (a number below 200). A text
// that reads as a date is a date even when its day is below 200 ("15/04/26").
void takeDueDate(form::RecordForm& form) {
    const QString typed = form.window().control(Vence).text().trimmed();
    if (const std::optional<int> date = Picture::parse(u"d5").parseDate(typed)) {
        FAC.VENCE = *date;
        return;
    }
    // Only the leading digits count, so words typed after the number do no harm. With an invoice
    // date of 82000, a text starting with 30 gives 82030. Without a leading digit, or with 200,
    // FAC.VENCE stays as it was and the caller's show() puts it back in the entry.
    qsizetype digits = 0;
    while (digits < typed.size() && typed.at(digits).isDigit())
        ++digits;
    const int days = typed.left(digits).toInt();
    if (digits > 0 && days < DueDays)
        FAC.VENCE = FAC.FECHA + days;
}

class RecepcionHooks final : public form::FormHooks {
public:
    // Both dates start as today. The recall key of Vence is set by hand here, as that entry is not
    // among the form's fields.
    void opened(form::RecordForm& form) override {
        FAC.FECHA = today();
        FAC.VENCE = today();
        form.window().control(Vence).alertKey(ui::CtrlQuoteKey);
        show(form);
    }

    // Only the number can be refused. It needs no show() here, because numberAccepted() redraws
    // through total() or by itself.
    Task<bool> validate(form::RecordForm& form, int control) override {
        if (control == Factura) {
            const bool valid = co_await numberAccepted(form);
            co_return valid;
        }
        if (control == Proveedor)
            co_await lookUpSupplier(form);
        show(form);
        co_return true;
    }

    Task<bool> event(form::RecordForm& form, const ui::Event& event) override {
        // Runs before the other cases because every change of focus has to be recorded, also one
        // that a later case handles.
        if (event.is(ui::EventKind::Selected))
            leftNumber(form, event.control);
        if (event.is(ui::EventKind::AlertKey) && event.key == ui::CtrlQuoteKey) {
            recallDitto(form, event.control);
            co_return true;
        }
        // The supplier is read again on entering its field, so the name shown belongs to the code
        // now in FAC.
        if (event.is(ui::EventKind::Selected, Proveedor)) {
            readSupplier();
            show(form);
        } else if (event.is(ui::EventKind::Accepted, Vence)) {
            takeDueDate(form);
            show(form);
            co_return true;
        } else if (event.is(ui::EventKind::Accepted, Procesar)) {
            co_await process(form);
            co_return true;
        }
        co_return false;
    }

    // The lines are saved outside this form's record, so after a change the totals are summed
    // again from the stored lines, not adjusted.
    Task<> childChanged(form::RecordForm& form) override {
        co_await total(form);
    }

private:
    // The field recalled is taken as if typed, so that its own step runs (the supplier's name
    // follows the recalled code, a recalled number gets the number's checks).
    void recallDitto(form::RecordForm& form, int control) const {
        const std::optional<FieldRef> field = headerField(control);
        if (!field)
            return;
        // The ditto is a whole facturas record as raw bytes; the bound field copies just its own
        // part of it into FAC.
        form::BoundField(data::facturasFile, {control, *field}).copyFrom(headerDitto().constData());
        // Shown before accept(), so that the entry holds the recalled value when it is taken. For
        // Vence that is a date text, which takeDueDate() reads back as a date.
        show(form);
        form.window().control(control).accept();
    }

    // form.display() covers the bound fields. The supplier's name, the due date and the cost total
    // are not among them and are set one by one.
    void show(form::RecordForm& form) const {
        form.display();
        form.window().control(Nombre).setText(PRO.NOMBRE.text());
        form.window().control(Vence).setText(Picture::parse(u"d5").formatDate(FAC.VENCE));
        form.window().control(LineCostTotal).setDecimal(totals_.lineCost);
    }

    // Sums into a local and assigns it once the pass over the lines is over, so totals_ keeps the
    // former complete result while the pass is suspended. An invoice without lines gives zero
    // totals.
    Task<> total(form::RecordForm& form) {
        ReceiptTotals sums;
        const std::function<void()> add = [&sums] {
            sums.lineCost += FFD.TOTCTO.value();
            sums.exempt += FFD.EXENTO.value();
            sums.taxed += FFD.GRAVADO.value();
            sums.taxable += FFD.IMPONIBLE.value();
            sums.tax += FFD.IMPUESTO.value();
            ++sums.lines;
        };
        co_await form.child()->forEachRecord(add);
        totals_ = sums;
        show(form);
    }

    // A blank number is refused however the entry is left, typed in or not.
    bool refuseBlankNumber(form::RecordForm& form) {
        if (!FAC.NUMERO.isBlank())
            return false;
        ui::beep();
        focusOn(form, Factura);
        return true;
    }

    // Catches the user leaving an empty number without typing, by comparing the control now
    // selected with the one selected before.
    void leftNumber(form::RecordForm& form, int selected) {
        const bool left = lastSelected_ == Factura && selected != Factura;
        lastSelected_ = selected;
        // The entry's text is tested as well as the buffer: a number typed but not yet accepted is
        // still blank in FAC and must not be refused here. After a refusal the focus goes back to
        // the number, so lastSelected_ does too, and the next attempt to leave is caught again.
        if (left && form.window().control(Factura).text().trimmed().isEmpty() && refuseBlankNumber(form))
            lastSelected_ = Factura;
    }

    Task<bool> numberAccepted(form::RecordForm& form) {
        if (refuseBlankNumber(form))
            co_return false;
        // Kept because the read below replaces the header when it finds the number.
        const TypedHeader typed = TypedHeader::fromBuffer();
        const store::ErrorCode found = store::get(FacturasRecord::NUMKEY);
        if (found == store::ErrorCode::None && FAC.PROCESADA.text() == QLatin1String("S")) {
            co_await showMessage(processedInvoiceText, ui::MessageIcon::None);
            // Only the number is dropped; supplier, dates and amount stay as typed, so the user
            // can go on with another number.
            TypedHeader blanked = typed;
            blanked.number.clear();
            blanked.toClearedBuffer();
            show(form);
            focusOn(form, Factura);
            co_return false;
        }
        // A number not on file that differs from the last one taken starts a new header from the
        // typed fields alone. If it is the same number, ignoring case ("f-100" after "F-100"),
        // only the number is written back and the rest of the buffer stays.
        if (found != store::ErrorCode::None && typed.number.compare(shownNumber_, Qt::CaseInsensitive) != 0)
            typed.toClearedBuffer();
        else if (found != store::ErrorCode::None)
            FAC.NUMERO = typed.number;
        // The order matters: FAC now holds the final header, from which the supplier is read and
        // the list takes its range. The list is refreshed before total() walks its records, and
        // total() ends by redrawing.
        shownNumber_ = typed.number;
        readSupplier();
        co_await form.child()->refreshWindow();
        co_await total(form);
        co_return true;
    }

    Task<> lookUpSupplier(form::RecordForm& form) {
        if (readSupplier())
            co_return;
        // The supplier form reachable from the list reads the supplier's invoices through this
        // task's `facturas` buffer: the header as typed is given back.
        const FacturasRecord typed = FAC;
        SharedRequest = RequestSelect;
        co_await Proveedores();
        // Restored before the chosen code is taken, otherwise the old supplier would overwrite the
        // choice.
        FAC = typed;
        if (SharedResponse == ResponseCompleted)
            FAC.PROVEEDOR = PRO.CODIGO.text();
        // Reads the supplier for the code that FAC ends up with. If the list was left without a
        // choice, the unknown code stays and its name is shown blank.
        readSupplier();
        show(form);
    }

    // Accepts a difference of up to 3 in either direction, limits included: lines of 1000.00 agree
    // with an amount of 1003.00 but not with 1003.01. Line costs are compared, without the
    // separately summed tax.
    bool amountAgrees() const {
        const Decimal difference = totals_.lineCost - FAC.MONTO.value();
        const Decimal tolerance = Decimal::fromUnits(3, 0);
        return difference <= tolerance && -difference <= tolerance;
    }

    // Everything that can be refused on the form is checked before the receiver is asked. When a
    // check or the posting fails, the form stays open with what was typed.
    Task<> process(form::RecordForm& form) {
        if (refuseBlankNumber(form)) // pressed before any number was typed
            co_return;
        if (!amountAgrees()) {
            co_await showMessage(amountMismatchText, ui::MessageIcon::Information, QStringLiteral("Error...."));
            focusOn(form, Lines);
            co_return;
        }
        co_await recibido();
        ui::Control& progress = form.window().control(Progress);
        // One step per line counted by total(); lineDone moves the bar on by one.
        progress.setRange(0, totals_.lines);
        progress.setValue(0);
        progress.setHidden(false);
        // Set before the two uses below, so that the ditto and the receipt both carry the
        // supplier's name.
        FAC.NOMBRE = PRO.NOMBRE.text();
        // Copied before the posting, so a posting that is then refused leaves its header here for
        // recall as well.
        headerDitto() = QByteArray(reinterpret_cast<const char*>(&FAC), sizeof FAC);
        const Receipt receipt{.header = FAC,
                              .totals = totals_,
                              .receiver = receiverName(),
                              .date = today(),
                              .time = clockNow(),
                              .lineDone = [&progress] { progress.setValue(progress.value() + 1); }};
        const ReceiptOutcome outcome = postReceipt(receipt);
        if (outcome.result != ReceiptResult::Posted) {
            progress.setHidden(true);
            co_await reportFailure(outcome);
            show(form);
            co_return;
        }
        // Comes before close() and while FAC still holds the posted invoice, whose number the
        // report needs.
        co_await offerReport();
        form.close();
    }

    // AlreadyProcessed can occur although numberAccepted() checks the same thing, since the
    // invoice may be processed between typing its number and posting it. Results without a text of
    // their own get standard message 34.
    static Task<> reportFailure(const ReceiptOutcome& outcome) {
        switch (outcome.result) {
        case ReceiptResult::AlreadyProcessed:
            co_await showMessage(processedInvoiceText, ui::MessageIcon::None);
            break;
        case ReceiptResult::ProductGone:
        case ReceiptResult::StockTooLarge: {
            const QString text = outcome.result == ReceiptResult::ProductGone
                                     ? QStringLiteral("El Producto %1 ya no Existe|La Factura no fue Procesada")
                                     : QStringLiteral("La Existencia de %1 pasaría de 32767|La Factura no fue Procesada");
            const ui::MessageSpec spec{.caption = QStringLiteral("Error...."), .text = text.arg(outcome.product),
                                       .icon = ui::MessageIcon::Exclamation};
            co_await ui::message(spec);
            break;
        }
        default:
            co_await StandardMessage(34, QStringLiteral("Procesar"), QString::fromLatin1(data::facturasFile.label));
        }
    }

    static Task<> offerReport() {
        const ui::MessageSpec question{.caption = QStringLiteral("Seleccione..."),
                                       .text = QStringLiteral("Imprimir Recepción"),
                                       .icon = ui::MessageIcon::Exclamation,
                                       .buttons = ui::ButtonYes | ui::ButtonNo,
                                       .defaultButton = ui::ButtonYes};
        const std::int32_t answer = co_await ui::message(question);
        if (answer != ui::ButtonYes)
            co_return;
        reportInvoiceNumber() = FAC.NUMERO.text();
        co_await imprirecep();
    }

    // Result of the last total(): shown on the form, compared with the amount and handed to the
    // posting.
    ReceiptTotals totals_;
    QString shownNumber_; // the number the list and the header were last set for
    int lastSelected_ = Factura; // where the focus was last given; the form opens on the number
};

// Vence is missing from the fields because its text may be a count of days, so the hooks read and
// show it. The list's range takes its value from FAC.NUMERO, which is why the list has to be
// refreshed after the number changes.
form::FormSettings makeRecepcion() {
    return {.procedure = "Recepcion",
            .window = recepcionWindow(),
            .files = {&data::facturasFile, &data::facitemsFile, &data::inventarFile, &data::lineasFile,
                      &data::proveedoFile, &data::comprasFile, &data::transaFile, &data::fallasdiFile},
            .file = &data::facturasFile,
            .insertCaption = "Incorporar Factura de Proveedor",
            .changeCaption = "Modificar Factura de Proveedor",
            .captionControl = ActionText,
            .fields = {{Factura, &FacturasRecord::NUMERO},
                       {Proveedor, &FacturasRecord::PROVEEDOR},
                       {Fecha, &FacturasRecord::FECHA},
                       {Monto, &FacturasRecord::MONTO}},
            .firstButton = InsertLine,
            .cancelButton = Cancelar,
            .child =
                browse::BrowseSettings{
                    .number = 5,
                    .list = Lines,
                    .file = &data::facitemsFile,
                    .orders = {{.key = &FacitemsRecord::NUMKEY,
                                .field = &FacitemsRecord::NUMERO,
                                .locator = browse::LocatorKind::Step,
                                .range = browse::Range{.field = &FacitemsRecord::NUMERO,
                                                       .value = browse::fieldSource(&FacturasRecord::NUMERO),
                                                       .resetName = "BRW5::Sort1:Reset:fac:NUMERO"},
                                .filter = "UPPER(ffd:NUMERO) = UPPER(BRW5::Sort1:Reset:fac:NUMERO)"}},
                    .columns = {&FacitemsRecord::CODIGO, &FacitemsRecord::DESCRIPCION, &FacitemsRecord::CANTIDAD,
                                &FacitemsRecord::PVP, &FacitemsRecord::TOTCTO, &FacitemsRecord::MARGEN},
                    .buttons = {.insert = InsertLine, .change = ChangeLine, .remove = DeleteLine},
                    .update = &actrengfac},
            .hooks = form::makeFormHooks<RecepcionHooks>()};
}

} // namespace

// Built on the first call and kept, so later callers get a reference to the same settings.
const form::FormSettings& recepcionForm() {
    static const form::FormSettings settings = makeRecepcion();
    return settings;
}

Proc Recepcion() {
    co_await form::runForm(recepcionForm());
}

} // namespace orv::inventory
