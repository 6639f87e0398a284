/*
 * Runs the form that sets a product's stock and price and records the change. The product arrives
 * in the INV buffer, and the hooks keep its id and a byte copy of it before the user types into
 * AJU. OK, or Yes when asked on Cancel, leads to the Completed event, which hands the typed values
 * and the copy to postAdjustment. Its result decides whether the form closes or stays open for
 * another try. INV and AJU are shared buffers, so the order in which they are cleared, filled and
 * copied matters.
 */
#include "inventory/adjustments/adjustments.h"

#include "data/ajustes.h"
#include "data/inventar.h"
#include "framework/requests.h"
#include "framework/standard_message.h"
#include "inventory/adjustments/posting.h"
#include "ui/keys.h"
#include "ui/window.h"
#include "values/daynumber.h"

namespace orv::inventory {
namespace {

using data::AJU;
using data::INV;
using ui::ControlKind;

// A deep copy of the raw record, so it stays as it was when INV is read again. The posting
// compares it byte for byte.
QByteArray productBytes() {
    return {reinterpret_cast<const char*>(&INV), sizeof INV};
}

// The last adjustment confirmed in the run, for Ctrl+'; blank until then.
QByteArray& ditto() {
    static QByteArray confirmed = form::blankRecord(data::ajustesFile);
    return confirmed;
}

// Builds a prompt and its entry as a pair. The prompt takes the number just below the entry, so
// that number must be free: Cantidad is 9 and its prompt 8. A read-only entry is also skipped by
// the focus.
std::vector<ui::ControlLayout> labelled(int entry, int x, int y, const char* label, const char* picture,
                                        int width, bool readOnly) {
    return {{.number = entry - 1,
             .kind = ControlKind::Prompt,
             .at = {x, y + 1, 50, 10},
             .text = QString::fromUtf8(label)},
            {.number = entry,
             .kind = ControlKind::Entry,
             .at = {x + 52, y, width, 11},
             .picture = QString::fromLatin1(picture),
             .readOnly = readOnly,
             .skip = readOnly}};
}

ui::WindowLayout ajustesWindow() {
    using namespace ajustes;
    ui::ControlLayout ok = browse::bottomButton(OkButton, 60, 92, "OK");
    ok.background = QColor(255, 128, 64);
    ok.textColour = Qt::black;
    ok.isDefault = true;
    ok.anchors = ui::AnchorTopLeft;
    ui::ControlLayout cancel = browse::bottomButton(CancelButton, 114, 92, "Cancel");
    cancel.isCancel = true;
    cancel.anchors = ui::AnchorTopLeft;
    ui::WindowLayout layout{.caption = "Ajuste al Inventario", .size = {230, 124}, .resizable = false};
    for (const std::vector<ui::ControlLayout>& row :
         {labelled(Codigo, 8, 8, "Código", "@s12", 56, true),
          labelled(Descripcion, 8, 22, "DESCRIPCION:", "@s40", 160, true),
          labelled(Existencia, 8, 36, "EXISTENCIA:", "@n-7", 32, true),
          labelled(Cantidad, 8, 58, "Cantidad", "@n-7", 32, false),
          labelled(Pvp, 8, 72, "PVP:", "@n-15.2", 60, false)})
        layout.controls.insert(layout.controls.end(), row.begin(), row.end());
    // Cantidad - 2 is 7, the one number left between Existencia (6) and the prompt of Cantidad
    // (8).
    layout.controls.push_back(
        {.number = Cantidad - 2, .kind = ControlKind::Prompt, .at = {8, 49, 50, 9}, .text = "Ajuste:"});
    layout.controls.push_back(ok);
    layout.controls.push_back(cancel);
    layout.controls.push_back({.number = FootText,
                               .kind = ControlKind::String,
                               .at = {8, 110, 214, 10},
                               .text = "Actualizar Ajuste"});
    return layout;
}

// These three controls belong to the product file and not to the form's own, so they are bound
// here and painted from INV. Call it again whenever INV is reread.
void showProduct(form::RecordForm& form) {
    using data::InventarRecord;
    for (const form::FormField& field :
         {form::FormField{ajustes::Codigo, &InventarRecord::CODIGO, true},
          form::FormField{ajustes::Descripcion, &InventarRecord::DESCRIPCION, true},
          form::FormField{ajustes::Existencia, &InventarRecord::EXISTENCIA, true}})
        form::BoundField(data::inventarFile, field).show(form.window());
}

// Copies only the field under the cursor from the last confirmed record into AJU and repaints it.
// On other controls the key does nothing.
void recallDitto(form::RecordForm& form, int control) {
    if (control != ajustes::Cantidad && control != ajustes::Pvp)
        return;
    const form::BoundField recalled(
        data::ajustesFile, {control, control == ajustes::Cantidad ? FieldRef(&data::AjustesRecord::CANTIDAD)
                                                                  : FieldRef(&data::AjustesRecord::PVP)});
    recalled.copyFrom(ditto().constData());
    recalled.show(form.window());
}

// Cancel after a change asks whether to save: Yes confirms, No leaves, Cancel goes back.
Task<> cancelPressed(form::RecordForm& form) {
    const std::int32_t answer = co_await StandardMessage(33);
    if (answer == ButtonYes) {
        // Completed comes back to AjustesHooks::event and runs post, so Yes saves with the same
        // checks as OK. Cancel matches neither branch and leaves the form open.
        form.window().post(ui::EventKind::Completed);
    } else if (answer == ButtonNo) {
        form.setResponse(ResponseCancelled);
        form.close();
    }
}

// Holds what one run of the form must remember between events: which product it is and how it
// looked when last shown.
class AjustesHooks final : public form::FormHooks {
public:
    // The entries start with the product's stock and price, so that an OK pressed at once changes
    // nothing but records the count.
    Task<bool> prime(form::RecordForm&) override {
        product_ = store::recordId(data::inventarFile);
        shown_ = productBytes();
        // Must come before the two assignments, which it would wipe. CANTIDAD is the new stock and
        // not a difference: with 10 in stock, typing 8 leaves 8.
        store::clear(data::ajustesFile);
        AJU.CANTIDAD = INV.EXISTENCIA;
        AJU.PVP = INV.PVP.value();
        co_return true;
    }

    void opened(form::RecordForm& form) override { showProduct(form); }

    Task<bool> event(form::RecordForm& form, const ui::Event& event) override {
        if (event.is(ui::EventKind::Completed)) {
            co_await post(form);
            co_return true;
        }
        // Without a change, Cancel falls through to false and is left to the form's own handling.
        if (event.is(ui::EventKind::Accepted, ajustes::CancelButton) && form.changed()) {
            co_await cancelPressed(form);
            co_return true;
        }
        if (event.is(ui::EventKind::AlertKey) && event.key == ui::CtrlQuoteKey) {
            recallDitto(form, event.control);
            co_return true;
        }
        co_return false;
    }

private:
    // A product changed elsewhere meanwhile is shown as it is now, the typed values kept, to be
    // confirmed again; one deleted meanwhile ends the form without writing.
    Task<> post(form::RecordForm& form) {
        const Adjustment adjustment{.product = product_,
                                    .shown = shown_,
                                    .stock = AJU.CANTIDAD,
                                    .price = AJU.PVP,
                                    .date = today(),
                                    .time = clockNow()};
        // Date and time are taken anew at each attempt, so a second OK carries the moment of that
        // confirmation.
        const PostingResult result = postAdjustment(adjustment);
        if (result == PostingResult::Posted) {
            // AJU is now the complete record as posted; Ctrl+' takes its values from this copy.
            ditto() = QByteArray(reinterpret_cast<const char*>(&AJU), sizeof AJU);
            form.setResponse(ResponseCompleted);
            form.close();
            co_return;
        }
        if (result == PostingResult::Gone) {
            co_await StandardMessage(35, QString::fromLatin1(data::inventarFile.label));
            form.setResponse(ResponseCancelled);
            form.close();
            co_return;
        }
        if (result == PostingResult::Changed) {
            co_await StandardMessage(38);
            // On Changed, the posting leaves the stored product in INV. Taking it as the new
            // reference lets the next OK pass the comparison; with the old copy each retry would
            // end here again.
            shown_ = productBytes();
            showProduct(form);
        } else if (result == PostingResult::FrameFailed) {
            co_await StandardMessage(34, QStringLiteral("Insert"),
                                     QString::fromLatin1(data::ajustesFile.label));
        } else {
            co_await StandardMessage(14);
        }
        // Reached only when the form stays open: product changed, frame refused or write failed.
        form.focusFirstField();
    }

    store::RecordId product_ = 0;
    QByteArray shown_; // the product as the form shows it: what the posting checks the stored one against
};

form::FormSettings makeAjustes() {
    using namespace ajustes;
    return {.procedure = "Ajustes",
            .window = ajustesWindow(),
            .files = {&data::inventarFile, &data::ajustesFile},
            .file = &data::ajustesFile,
            .fields = {{Cantidad, &data::AjustesRecord::CANTIDAD}, {Pvp, &data::AjustesRecord::PVP}},
            .firstButton = OkButton,
            .okButton = OkButton,
            .cancelButton = CancelButton,
            .hooks = form::makeFormHooks<AjustesHooks>()};
}

} // namespace

const form::FormSettings& ajustesForm() {
    // Built on first use and kept for the whole run, so the reference stays valid while runForm is
    // suspended.
    static const form::FormSettings settings = makeAjustes();
    return settings;
}

// Served as an insert whatever the request: it always adds an adjustment.
Proc Ajustes() {
    // Set before runForm, so that it overrides whatever request the caller left.
    SharedRequest = RequestInsert;
    co_await form::runForm(ajustesForm());
}

} // namespace orv::inventory
