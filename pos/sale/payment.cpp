/*
 * Asks for the amount handed over and works out the change against the sale's net. The shared
 * payment values carry the data: events copy entries into them, computeChange derives the change
 * and show writes them back to the window. OK is refused while the change is negative, and the
 * outcome is left in SharedRequest for the caller to read.
 */
#include "pos/sale/payment.h"

#include "data/venta.h"
#include "framework/procedure.h"
#include "framework/requests.h"
#include "ui/wait_cursor.h"
#include "ui/window.h"

#include <QLineEdit>

namespace orv::pos {

PaymentValues payment;

namespace {

using namespace formadepago;
using ui::ControlKind;

ui::ControlLayout amountPrompt(int number, int y, const char* text) {
    return {.number = number, .kind = ControlKind::Prompt, .at = {6, y + 1, 40, 10}, .text = QString::fromLatin1(text)};
}

ui::ControlLayout amountEntry(int number, int y) {
    return {.number = number, .kind = ControlKind::Entry, .at = {50, y, 70, 11}, .picture = "n-15.2"};
}

ui::WindowLayout formaDePagoWindow() {
    ui::ControlLayout neto = amountEntry(Neto, 6);
    neto.readOnly = true;
    neto.skip = true;
    ui::ControlLayout entrega = amountEntry(Entrega, 20);
    entrega.helpId = "Pago";
    entrega.status = "Introduzca Monto Recibido por la Venta";
    entrega.tip = "Introduzca Monto Entregado por el Cliente";
    ui::ControlLayout ok{.number = OkButton, .kind = ControlKind::Button, .at = {14, 52, 50, 14}, .text = "&OK"};
    ok.isDefault = true;
    ui::ControlLayout cancel{
        .number = CancelButton, .kind = ControlKind::Button, .at = {70, 52, 50, 14}, .text = "&Cancelar"};
    cancel.isCancel = true;
    return {.caption = "Forma de Pago",
            .size = {128, 72},
            .dialog = true,
            .controls = {amountPrompt(1, 6, "Neto:"), neto, amountPrompt(3, 20, "Entrega:"), entrega,
                         amountPrompt(5, 34, "Vuelto:"), amountEntry(Vuelto, 34), ok, cancel}};
}

void show(ui::Window& window) {
    window.control(Neto).setDecimal(payment.neto);
    window.control(Entrega).setDecimal(payment.entrega);
    // The texts are written before the modified flag is set, since QLineEdit drops that flag when
    // its text is set from code.
    window.control(Vuelto).setDecimal(payment.vuelto);
    // Leaving Entrega always recomputes the change, typed into or not.
    if (auto* edit = qobject_cast<QLineEdit*>(window.control(Entrega).widget()))
        edit->setModified(true);
}

// Net 15.00 and 20.00 handed over give 5.00; with 10.00 the result is -5.00, kept negative because
// refuseShortPayment tests the sign.
void computeChange() {
    payment.vuelto = (payment.entrega - payment.neto).rounded(2);
}

// A negative change is refused: a beep, and the amount handed over is to be typed again.
bool refuseShortPayment(ui::Window& window) {
    // Exact payment leaves zero change and passes.
    if (payment.vuelto >= Decimal())
        return false;
    ui::beep();
    window.control(Entrega).focus();
    return true;
}

} // namespace

Proc FormaDePago() {
    Procedure procedure(QStringLiteral("FormaDePago"), formaDePagoWindow());
    co_await procedure.enter();
    ui::Window& window = procedure.window();
    window.setFormKeys(OkButton);
    // VTA.NETO must be up to date before the call, as it is taken over once, here. The amount
    // handed over starts at zero, so a net above zero starts with a negative change.
    payment = {.neto = data::VTA.NETO.value().rounded(2), .entrega = Decimal::fromUnits(0, 2)};
    computeChange();
    show(window);
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        // The one way out of the loop: OK and Cancel set the outcome and call close(), and the
        // CloseDown that follows must not overwrite an acceptance.
        if (event.is(ui::EventKind::CloseDown)) {
            // The window closed by its frame is a cancelled payment, never an accepted one.
            if (SharedRequest != PaymentAccepted)
                SharedRequest = PaymentCancelled;
            co_return;
        }
        if (event.is(ui::EventKind::Accepted, Entrega)) {
            payment.entrega = window.control(Entrega).decimal().rounded(2);
            computeChange();
            show(window);
            // The result is not needed here, as the loop waits for the next event either way.
            refuseShortPayment(window);
        } else if (event.is(ui::EventKind::Accepted, Vuelto)) {
            payment.vuelto = window.control(Vuelto).decimal().rounded(2);
        } else if (event.is(ui::EventKind::Accepted, OkButton)) {
            // Checked again, because OK can be chosen before an amount has been entered.
            if (refuseShortPayment(window))
                continue;
            SharedRequest = PaymentAccepted;
            procedure.close();
        } else if (event.is(ui::EventKind::Accepted, CancelButton)) {
            SharedRequest = PaymentCancelled;
            procedure.close();
        }
    }
}

} // namespace orv::pos
