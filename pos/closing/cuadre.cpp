/*
 * Runs the dialog in which the cashier picks a day, enters the cash counted and some notes, and
 * accepts the count. Cuadre opens the window and hands each event to a coroutine or function
 * working on one Closing, whose `shown` member is the state that display copies to the controls.
 * Accepting goes through accept, which compares the shown figures with the files, asks for
 * confirmation and then calls acceptCount, where the same conditions are tested again inside the
 * transaction.
 */
#include "pos/closing/cuadre.h"

#include "data/cierres.h"
#include "data/compania.h"
#include "data/cuadreve.h"
#include "framework/procedure.h"
#include "pos/closing/cash_count.h"
#include "pos/sales_report/daily_sales_report.h"
#include "store/store.h"
#include "ui/keys.h"
#include "ui/message.h"
#include "values/daynumber.h"

#include <QLineEdit>

namespace orv::pos {
namespace {

using namespace cuadre;
using store::ErrorCode;
using ui::ControlKind;

// Holds accented letters, so it is converted with fromUtf8 where the layout uses it.
constexpr const char* noticeText = "La Versión Avanzada ofrece además un control de caja completo:\n\n"
                                   "- Arqueo por billetes y monedas.\n"
                                   "- Fondo de caja al abrir el día.\n"
                                   "- Totales por forma de pago: efectivo, tarjeta, cheque y crédito.\n"
                                   "- Cheques y vouchers contados.\n"
                                   "- Varios cuadres por día y por cajero.\n"
                                   "- Hora de cierre y última operación del día.\n\n"
                                   "Consulte a su distribuidor.";

// The text sits one unit below the given row to line up with the entry beside it: row 28 puts the
// label at 29 and its entry at 28.
ui::ControlLayout label(int number, ControlKind kind, int y, const char* text) {
    return {.number = number, .kind = kind, .at = {8, y + 1, 72, 10}, .text = QString::fromUtf8(text)};
}

// A display-only amount is both read-only and skipped; the cash entry is the one amount the
// cashier types.
ui::ControlLayout amountEntry(int number, int y, bool displayOnly) {
    return {.number = number,
            .kind = ControlKind::Entry,
            .at = {84, y, 78, 12},
            .picture = QStringLiteral("n-15.2"),
            .readOnly = displayOnly,
            .skip = displayOnly};
}

ui::ControlLayout button(int number, int x, const char* text) {
    return {.number = number,
            .kind = ControlKind::Button,
            .at = {x, 134, 52, 15},
            .text = QString::fromUtf8(text)};
}

// The two buttons are built ahead of the return because their default and cancel flags are set on
// top of what button() fills in. The left column ends at 162 (84 + 78 for amounts, 8 + 154 for the
// notes), which leaves 8 units before the notice at 170.
ui::WindowLayout cuadreLayout() {
    ui::ControlLayout ok = button(OkButton, 24, "&Ok");
    ok.isDefault = true;
    ui::ControlLayout cancel = button(CancelButton, 90, "&Cancelar");
    cancel.isCancel = true;
    return {.caption = QStringLiteral("Cuadre de Caja"),
            .size = {262, 156},
            .font = {.family = QStringLiteral("Times New Roman"), .pointSize = 10},
            .dialog = true,
            .controls = {
                {.number = DateEntry,
                 .kind = ControlKind::Entry,
                 .at = {106, 7, 56, 12},
                 .picture = QStringLiteral("d5")},
                {.number = DateString,
                 .kind = ControlKind::String,
                 .at = {8, 8, 96, 10},
                 .text = QStringLiteral("Cuadre de Caja de Fecha: "),
                 .font = {.bold = true}},
                label(SalesPrompt, ControlKind::Prompt, 28, "Venta del Día:"),
                amountEntry(SalesEntry, 28, true),
                label(CashPrompt, ControlKind::Prompt, 44, "Dinero en Caja:"),
                amountEntry(CashEntry, 44, false),
                label(DifferencePrompt, ControlKind::Prompt, 60, "Diferencia:"),
                amountEntry(DifferenceEntry, 60, true),
                label(NotesString, ControlKind::String, 76, "Observaciones:"),
                {.number = NotesText, .kind = ControlKind::TextBox, .at = {8, 88, 154, 40}},
                ok,
                cancel,
                {.number = Notice,
                 .kind = ControlKind::TextBox,
                 .at = {170, 7, 86, 142},
                 .text = QString::fromUtf8(noticeText),
                 .readOnly = true,
                 .skip = true},
            }};
}

// The window and the day it shows.
struct Closing {
    ui::Window& window;
    // Starts with date 0, which accept refuses. After a refused date it still holds the previous
    // day, so it can differ from the date entry.
    DayCount shown;
};

// The working date as the first company record holds it; 0 when there is none.
int workingDate() {
    // Going to the start makes the next read return the first record, wherever the file was
    // positioned before.
    store::setToStart(data::companiaFile);
    return store::next(data::companiaFile) == ErrorCode::None ? data::COM.FECHA : 0;
}

// Leaving the date entry looks the day up even when its text was not edited.
void markDateChanged(ui::Window& window) {
    // The cast yields null for a widget that is not a line edit, and then nothing is marked.
    if (auto* edit = qobject_cast<QLineEdit*>(window.control(DateEntry).widget()))
        edit->setModified(true);
}

void display(Closing& closing) {
    ui::Window& window = closing.window;
    window.control(SalesEntry).setDecimal(closing.shown.venta);
    window.control(CashEntry).setDecimal(closing.shown.cierre);
    window.control(DifferenceEntry).setDecimal(closing.shown.diferencia);
    window.control(NotesText).setText(closing.shown.observaciones);
    // Sets the state both ways: an accepted day locks these controls, and showing an open day
    // afterwards unlocks them.
    for (const int control : {CashEntry, DifferenceEntry, NotesText})
        window.control(control).setEnabled(!closing.shown.accepted);
}

// Replaces the whole day, so a count typed but not accepted is dropped.
void show(Closing& closing, const DayCount& day) {
    closing.shown = day;
    display(closing);
}

constexpr const char* readFailure = "No fue posible leer el Día.";

ui::MessageSpec notice(const char* caption, const QString& text) {
    return {.caption = QString::fromUtf8(caption),
            .text = text,
            .icon = ui::MessageIcon::Information,
            .buttons = ui::ButtonOk};
}

Task<> tell(const char* caption, const char* text) {
    const ui::MessageSpec box = notice(caption, QString::fromUtf8(text));
    co_await ui::message(box);
}

// `what` failed: said with the task's current error.
Task<> reportFailure(const char* what) {
    // The error text is copied into the box before the wait, so later file work cannot change what
    // is reported.
    const ui::MessageSpec box =
        notice(cuadreErrorCaption,
               QString::fromUtf8(what) + QStringLiteral("|Error: ") + store::errorDescription() + u'.');
    co_await ui::message(box);
}

// The day entered: its figures, or the refusal of a day never opened with the figures left as
// they were.
Task<> lookUpDay(Closing& closing) {
    ui::Control& date = closing.window.control(DateEntry);
    DayCount day;
    // Set before the read, so the shared report date follows the date entered even when the day is
    // refused.
    reportDate() = date.day();
    // Reads into a local day, which keeps the shown figures intact if the read fails.
    const ErrorCode read = readDay(date.day(), day);
    if (read == ErrorCode::None) {
        show(closing, day);
        co_return;
    }
    if (read == ErrorCode::RecordNotFound)
        co_await tell(cuadreErrorCaption, noOpeningText);
    else
        co_await reportFailure(readFailure);
    date.focus();
}

// Takes the typed cash into `shown` and derives the difference from it. The redisplay also
// rewrites the notes control from `shown`, so typed notes must have been stored there first.
void count(Closing& closing) {
    closing.shown.cierre = closing.window.control(CashEntry).decimal().rounded(2);
    closing.shown.diferencia = differenceOf(closing.shown.cierre, closing.shown.venta);
    display(closing);
}

// The sales figure on file moved on (a sale posted meanwhile): shown, with the difference
// computed from it, before any acceptance.
Task<> showNewSales(Closing& closing, const Decimal& sales) {
    // The typed cash is kept and only the sales figure is replaced. With 520.00 counted, sales
    // going from 500.00 to 530.00 turn a difference of 20.00 into -10.00, and the next Ok compares
    // against 530.00.
    closing.shown.venta = sales;
    count(closing);
    co_await tell(cuadreWarningCaption, salesChangedText);
    closing.window.control(CashEntry).focus();
}

// The day was accepted elsewhere meanwhile: its stored count, read-only.
Task<> showAcceptedElsewhere(Closing& closing) {
    DayCount day;
    // If this read fails the old figures stay on screen, and the message is still given.
    if (readDay(closing.shown.date, day) == ErrorCode::None)
        show(closing, day);
    co_await tell(cuadreErrorCaption, acceptedElsewhereText);
}

Task<bool> confirmed() {
    const ui::MessageSpec question{.caption = QString::fromUtf8(cuadreWarningCaption),
                                   .text = QString::fromUtf8(confirmCountText),
                                   .icon = ui::MessageIcon::Exclamation,
                                   .buttons = ui::ButtonOk | ui::ButtonNo};
    const int answer = co_await ui::message(question);
    // Any answer other than Ok counts as a no.
    co_return answer == ui::ButtonOk;
}

// The day as it stands on file now, checked before the cashier is asked: false when the count
// cannot be accepted as shown (the day was accepted meanwhile, its sales moved on, a read failed).
Task<bool> stillAsShown(Closing& closing) {
    // Runs outside any transaction, so the message boxes awaited below hold no frame open while
    // the cashier reads them.
    DayCount onFile;
    if (readDay(closing.shown.date, onFile) != ErrorCode::None) {
        co_await reportFailure(readFailure);
        co_return false;
    }
    if (onFile.accepted) {
        co_await showAcceptedElsewhere(closing);
        co_return false;
    }
    if (onFile.venta != closing.shown.venta) {
        co_await showNewSales(closing, onFile.venta);
        co_return false;
    }
    co_return true;
}

// "&Ok": true when the count was stored and the window is to close.
Task<bool> accept(Closing& closing) {
    // An accepted day is left as it is, and the window stays open.
    if (closing.shown.accepted)
        co_return false;
    if (closing.window.control(DateEntry).day() != closing.shown.date || closing.shown.date == 0) {
        // The date entered is not the day shown (it was refused): nothing to accept.
        closing.window.control(DateEntry).focus();
        co_return false;
    }
    const bool current = co_await stillAsShown(closing);
    if (!current)
        co_return false;
    // Other stations can write while this question is open, which is why acceptCount repeats the
    // checks of stillAsShown.
    const bool yes = co_await confirmed();
    if (!yes) {
        closing.window.control(CashEntry).focus();
        co_return false;
    }
    Decimal salesOnFile;
    // Passes the figures in `shown`, not the control contents; salesOnFile is filled only for
    // SalesChanged.
    switch (acceptCount(closing.shown, &salesOnFile)) {
    case CountResult::Accepted:
        co_return true;
    case CountResult::AlreadyAccepted:
        co_await showAcceptedElsewhere(closing);
        break;
    case CountResult::SalesChanged:
        co_await showNewSales(closing, salesOnFile);
        break;
    case CountResult::NoOpening:
    case CountResult::Failed:
        co_await reportFailure("No fue posible guardar el Cuadre; el Día sigue sin Cuadrar.");
        break;
    }
    // Every outcome except Accepted ends here, so the window stays open for another try.
    co_return false;
}

// The figures of the working date, at once.
void showWorkingDate(Closing& closing) {
    DayCount day;
    // A failed read is silent: `shown` keeps date 0, and Ok then just returns the focus to the
    // date entry.
    if (readDay(workingDate(), day) == ErrorCode::None)
        show(closing, day);
}

} // namespace

Proc Cuadre() {
    Procedure procedure(QStringLiteral("Cuadre"), cuadreLayout(),
                        {&data::companiaFile, &data::cuadreveFile, &data::cierresFile});
    procedure.setConfirmButton(OkButton);
    co_await procedure.enter();
    ui::Window& window = procedure.window();
    window.setFormKeys(OkButton);
    // Escape is alerted on the date entry, where the loop treats it like the cancel button.
    window.control(DateEntry).alertKey(ui::EscapeKey);
    reportDate() = today();
    window.control(DateEntry).setDay(reportDate());
    // Lives in this coroutine's frame, and each handler is awaited before the next event, so the
    // references they hold stay valid.
    Closing closing{.window = window};
    showWorkingDate(closing);
    window.control(DateEntry).focus();
    for (;;) {
        // Repeated on each pass because putting new text into a Qt line edit clears its modified
        // flag.
        markDateChanged(window);
        const ui::Event event = co_await procedure.nextEvent();
        // The one way out of the loop; close() in the branches below does not leave it, and the
        // loop goes on until this event arrives.
        if (event.is(ui::EventKind::CloseDown))
            break;
        if (event.is(ui::EventKind::AlertKey, DateEntry) || event.is(ui::EventKind::Accepted, CancelButton)) {
            procedure.close();
        } else if (event.is(ui::EventKind::Accepted, DateEntry)) {
            co_await lookUpDay(closing);
        } else if (event.is(ui::EventKind::Accepted, CashEntry)) {
            count(closing);
        } else if (event.is(ui::EventKind::Accepted, NotesText)) {
            // Copies the notes into `shown`, from which both display and acceptCount take them.
            closing.shown.observaciones = window.control(NotesText).text();
        } else if (event.is(ui::EventKind::Accepted, OkButton)) {
            const bool stored = co_await accept(closing);
            if (stored)
                procedure.close();
        }
    }
}

} // namespace orv::pos
