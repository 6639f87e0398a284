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

// The product as the form shows it; what the posting checks the stored product against.
struct AdjustmentState {
    store::RecordId product = 0;
    QByteArray shown;
};

QByteArray productBytes() {
    return {reinterpret_cast<const char*>(&INV), sizeof INV};
}

// The last adjustment confirmed in the run, for Ctrl+'; blank until then.
QByteArray& ditto() {
    static QByteArray confirmed = form::blankRecord(data::ajustesFile);
    return confirmed;
}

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

void showProduct(form::RecordForm& form) {
    for (const form::FormField& field : {form::FormField{ajustes::Codigo, "CODIGO", true},
                                         form::FormField{ajustes::Descripcion, "DESCRIPCION", true},
                                         form::FormField{ajustes::Existencia, "EXISTENCIA", true}})
        form::BoundField(data::inventarFile, field).show(form.window());
}

// The entries start with the product's stock and price, so that an OK pressed at once changes
// nothing but records the count.
Task<bool> primeAdjustment(form::RecordForm& form) {
    AdjustmentState& state = form.context<AdjustmentState>();
    state.product = store::recordId(data::inventarFile);
    state.shown = productBytes();
    store::clear(data::ajustesFile);
    AJU.CANTIDAD = INV.EXISTENCIA;
    AJU.PVP = INV.PVP.value();
    co_return true;
}

void recallDitto(form::RecordForm& form, int control) {
    const char* field = control == ajustes::Cantidad ? "CANTIDAD" : control == ajustes::Pvp ? "PVP" : nullptr;
    if (!field)
        return;
    const form::BoundField recalled(data::ajustesFile, {control, field});
    recalled.copyFrom(ditto().constData());
    recalled.show(form.window());
}

// A product changed elsewhere meanwhile: shown as it is now, the typed values kept, to be
// confirmed again.
Task<> post(form::RecordForm& form) {
    AdjustmentState& state = form.context<AdjustmentState>();
    Adjustment adjustment{.product = state.product,
                          .shown = state.shown,
                          .stock = AJU.CANTIDAD,
                          .price = AJU.PVP,
                          .date = today(),
                          .time = clockNow()};
    const PostingResult result = postAdjustment(adjustment);
    if (result == PostingResult::Posted) {
        ditto() = QByteArray(reinterpret_cast<const char*>(&AJU), sizeof AJU);
        form.ProcedureResponse = ResponseCompleted;
        form.close();
        co_return;
    }
    if (result == PostingResult::Changed) {
        co_await StandardMessage(38);
        state.shown = productBytes();
        showProduct(form);
    } else if (result == PostingResult::FrameFailed) {
        co_await StandardMessage(34, QStringLiteral("Insert"), QString::fromLatin1(data::ajustesFile.label));
    } else {
        co_await StandardMessage(14);
    }
    form.focusFirstField();
}

// Cancel after a change asks whether to save: Yes confirms, No leaves, Cancel goes back.
Task<> cancelPressed(form::RecordForm& form) {
    const std::int32_t answer = co_await StandardMessage(33);
    if (answer == ButtonYes) {
        form.window().post(ui::EventKind::Completed);
    } else if (answer == ButtonNo) {
        form.ProcedureResponse = ResponseCancelled;
        form.close();
    }
}

Task<bool> ajustesEvent(form::RecordForm& form, const ui::Event& event) {
    if (event.is(ui::EventKind::Completed)) {
        co_await post(form);
        co_return true;
    }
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

void ajustesOpened(form::RecordForm& form) {
    showProduct(form);
}

form::FormSettings makeAjustes() {
    using namespace ajustes;
    return {.procedure = "Ajustes",
            .window = ajustesWindow(),
            .files = {&data::inventarFile, &data::ajustesFile},
            .file = &data::ajustesFile,
            .fields = {{Cantidad, "CANTIDAD"}, {Pvp, "PVP"}},
            .firstButton = OkButton,
            .okButton = OkButton,
            .cancelButton = CancelButton,
            .hooks = {.prime = &primeAdjustment, .opened = &ajustesOpened, .event = &ajustesEvent}};
}

} // namespace

const form::FormSettings& ajustesForm() {
    static const form::FormSettings settings = makeAjustes();
    return settings;
}

// Served as an insert whatever the request: it always adds an adjustment.
Proc Ajustes() {
    AdjustmentState state;
    SharedRequest = RequestInsert;
    form::RecordForm form(ajustesForm());
    form.setContext(&state);
    co_await form.run();
}

} // namespace orv::inventory
