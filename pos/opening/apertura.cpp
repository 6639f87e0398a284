#include "pos/opening/apertura.h"

#include "data/compania.h"
#include "data/cuadreve.h"
#include "framework/procedure.h"
#include "pos/opening/business_day.h"
#include "storage/backup/backup.h"
#include "store/store.h"
#include "ui/message.h"
#include "ui/single_instance.h"
#include "values/daynumber.h"
#include "values/picture.h"

namespace orv {
namespace pos {
namespace {

using data::COM;
using data::CVV;
using store::ErrorCode;

const ui::WindowLayout& aperturaLayout() {
    using ui::ControlKind;
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Apertura de Operaciones Diarias"),
        .icon = QStringLiteral("Clearq.ico"),
        .size = {164, 58},
        .dialog = true,
        .controls = {
            {.number = AperturaDatePrompt,
             .kind = ControlKind::Prompt,
             .at = {10, 14, 76, 10},
             .text = QStringLiteral("Apertura de Fecha:"),
             .font = {.family = QStringLiteral("Times New Roman"), .pointSize = 11}},
            {.number = AperturaDateEntry,
             .kind = ControlKind::Entry,
             .at = {90, 12, 62, 13},
             .picture = QStringLiteral("d5"),
             .background = QColor(255, 128, 64),
             .textColour = QColor(0, 0, 0)},
            {.number = AperturaOkButton,
             .kind = ControlKind::Button,
             .at = {30, 36, 48, 15},
             .text = QStringLiteral("OK"),
             .isDefault = true},
            {.number = AperturaCancelButton,
             .kind = ControlKind::Button,
             .at = {88, 36, 48, 15},
             .text = QStringLiteral("Cancel"),
             .isCancel = true},
        }};
    return layout;
}

// The day's cash record: every total, count and amount empty; the operation numbers start at the
// next operation a sale will take.
void buildCashRecord(int date) {
    store::clear(data::cuadreveFile);
    CVV.FECHA = date;
    CVV.MESANO = Picture::parse(u"d13").formatDate(date);
    CVV.HORAINICIAL = clockNow();
    CVV.FACTURAINICI = COM.OPERACION;
    CVV.FACTURAFINAL = COM.OPERACION;
}

// The company record to stamp with the working date: the first in file order, or a new one holding
// only the date when the file has none.
ErrorCode readOrAddCompany(int date) {
    store::setToStart(data::companiaFile);
    const ErrorCode read = store::next(data::companiaFile);
    if (read != ErrorCode::RecordNotAvailable)
        return read;
    store::clear(data::companiaFile);
    COM.FECHA = date;
    return store::add(data::companiaFile);
}

// The writes of an opening, all or none: the company record (added when missing), the cash record
// and the company's new working date.
ErrorCode writeOpening(int date) {
    ErrorCode code = store::beginTransaction({&data::companiaFile, &data::cuadreveFile}, 2);
    if (code != ErrorCode::None)
        return code;
    code = readOrAddCompany(date);
    if (code == ErrorCode::None) {
        buildCashRecord(date);
        code = store::add(data::cuadreveFile);
    }
    if (code == ErrorCode::None) {
        COM.FECHA = date;
        code = store::put(data::companiaFile);
    }
    if (code != ErrorCode::None) {
        const store::KeptError failure;
        store::rollback();
        return code;
    }
    return store::commit();
}

bool dayAlreadyOpened(int date) {
    CVV.FECHA = date;
    return store::get(data::CuadreveRecord::FECKEY) == ErrorCode::None;
}

Task<> refuseOpenedDay() {
    const ui::MessageSpec refusal{.caption = QString::fromUtf8(aperturaErrorCaption),
                                  .text = QString::fromUtf8(dayAlreadyOpenedText),
                                  .icon = ui::MessageIcon::Information,
                                  .buttons = ui::ButtonOk};
    co_await ui::message(refusal);
}

Task<> reportWriteFailure() {
    const ui::MessageSpec failure{
        .caption = QString::fromUtf8(aperturaErrorCaption),
        .text = QStringLiteral("No fue posible abrir el día; no se guardó nada.|Error: ") +
                store::errorDescription() + u'.',
        .icon = ui::MessageIcon::Information,
        .buttons = ui::ButtonOk};
    co_await ui::message(failure);
}

// Every opened day starts with a backup of the database; a backup that fails says so and the day
// stays open.
Task<> backUpOpenedDay() {
    const backup::BackupResult made =
        backup::backUp(store::splitRecordFileName(store::fileName(data::cuadreveFile)).databasePath);
    if (made.ok)
        co_return;
    const ui::MessageSpec failure{.caption = QStringLiteral("Respaldo"), .text = made.error,
                                  .icon = ui::MessageIcon::Exclamation, .buttons = ui::ButtonOk};
    co_await ui::message(failure);
}

// OK: opens `date` unless it was opened before. True when the day is open now.
Task<bool> openDay(int date) {
    if (dayAlreadyOpened(date)) {
        co_await refuseOpenedDay();
        co_return false;
    }
    const ErrorCode written = writeOpening(date);
    if (written == ErrorCode::DuplicateKey) {
        // Another station opened the same day in the meantime.
        co_await refuseOpenedDay();
        co_return false;
    }
    if (written != ErrorCode::None) {
        co_await reportWriteFailure();
        co_return false;
    }
    workingDateDisplay = date;
    co_await backUpOpenedDay();
    co_return true;
}

} // namespace
} // namespace pos

Proc Apertura() {
    using namespace pos;
    ui::SingleInstance instance(QStringLiteral("Apertura"));
    if (!instance)
        co_return;
    Procedure procedure(QStringLiteral("Apertura"), aperturaLayout(),
                        {&data::companiaFile, &data::cuadreveFile});
    procedure.setConfirmButton(AperturaOkButton);
    co_await procedure.enter();
    ui::Window& window = procedure.window();
    ui::Control& date = window.control(AperturaDateEntry);
    date.setDay(today());
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        if (event.is(ui::EventKind::Selected, AperturaDateEntry)) {
            date.setDay(today());
        } else if (event.is(ui::EventKind::Accepted, AperturaCancelButton)) {
            procedure.close();
        } else if (event.is(ui::EventKind::Accepted, AperturaOkButton)) {
            const bool opened = co_await openDay(date.day());
            if (opened)
                procedure.close();
            else
                date.focus();
        }
    }
}

} // namespace orv
