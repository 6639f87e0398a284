/*
 * Edits one record in its file's buffer and stores it, the caller's request choosing the path.
 * Preparation turns away requests the form does not serve, runs a delete to its end without a
 * window, and otherwise opens the window and hands over to the event loop. Events other than
 * CloseDown go to the instance's hooks first, then to the child list, then to the form. OK starts
 * a pass over the fields that can span several events, with passIndex_ holding the position. The
 * end of the pass posts Completed, and handling that event does the write.
 */
#include "framework/form/record_form.h"

#include "framework/form/framed.h"
#include "framework/standard_message.h"
#include "store/store.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/window.h"

#include <cstring>
#include <map>

namespace orv::form {
namespace {

// One ditto buffer per form procedure, for the whole run and every task: the last record each
// form was confirmed with.
QByteArray& dittoOf(const QString& procedure, const store::FileDecl& file) {
    static std::map<QString, QByteArray> buffers;
    // A map node keeps its address when other procedures add theirs, so the returned reference
    // stays valid for the run.
    auto found = buffers.find(procedure);
    if (found == buffers.end())
        found = buffers.emplace(procedure, blankRecord(file)).first;
    return found->second;
}

// The bytes are copied, so later edits of the record buffer do not reach the result.
QByteArray bufferBytes(const store::FileDecl& file) {
    return QByteArray(static_cast<const char*>(file.buffer), static_cast<qsizetype>(file.bufferSize));
}

// The order of the settings is kept, because passIndex_ and firstControl() rely on it as the tab
// order.
std::vector<BoundField> bindFields(const FormSettings& settings) {
    std::vector<BoundField> fields;
    fields.reserve(settings.fields.size());
    for (const FormField& field : settings.fields)
        fields.emplace_back(*settings.file, field);
    return fields;
}

// Messages 19, 20 and 21: the request the form does not serve.
int refusalMessage(const FormSettings& settings, std::int32_t request) {
    if (request == RequestInsert && !settings.servesInsert)
        return 19;
    if (request == RequestChange && !settings.servesChange)
        return 20;
    if (request == RequestDelete && !settings.servesDelete)
        return 21;
    return 0;
}

} // namespace

Task<bool> FormHooks::prime(RecordForm&) {
    co_return true;
}

void FormHooks::opened(RecordForm&) {}

Task<bool> FormHooks::validate(RecordForm&, int) {
    co_return true;
}

// False lets the child list and then the form handle the event.
Task<bool> FormHooks::event(RecordForm&, const ui::Event&) {
    co_return false;
}

Task<> FormHooks::childChanged(RecordForm&) {
    co_return;
}

QString keyName(const store::KeyDecl& key) {
    return QString::fromLatin1(key.file->prefix).toLower() + QLatin1Char(':') + QString::fromLatin1(key.name);
}

// The settings are held by reference, so they must live as long as the form. Without a hooks maker
// the plain FormHooks is used, which spares the other methods a null test. Calling ditto() here
// creates the blank buffer before anything can recall from it.
RecordForm::RecordForm(const FormSettings& settings)
    : Procedure(settings.procedure, settings.window, settings.files), settings_(settings),
      fields_(bindFields(settings)),
      hooks_(settings.hooks ? settings.hooks() : std::make_unique<FormHooks>()) {
    setConfirmButton(settings.okButton);
    ditto();
}

Task<> runForm(const FormSettings& settings) {
    Running<RecordForm> form(settings);
    co_await form.run();
}

Task<> RecordForm::run() {
    const bool shown = co_await prepare();
    if (!shown)
        co_return;
    for (;;) {
        const ui::Event event = co_await nextEvent();
        // CloseDown ends the loop before handle(), so neither the hooks nor the child list see it.
        if (event.is(ui::EventKind::CloseDown))
            co_return;
        co_await handle(event);
    }
}

// ---- preparation -------------------------------------------------------------------------------

Task<bool> RecordForm::prepare() {
    co_await prepareFiles();
    takeSavedCopy();
    const bool refused = co_await refuseRequest();
    if (refused)
        co_return false;
    if (request() == RequestInsert) {
        const bool primed = co_await hooks_->prime(*this);
        if (!primed)
            co_return false;
        // Taken again so that primed values count as the starting state: changed() then reports
        // what was altered after priming.
        takeSavedCopy();
    }
    if (request() == RequestDelete) {
        co_await deleteLoop();
        co_return false;
    }
    showWindow();
    co_return true;
}

Task<bool> RecordForm::refuseRequest() {
    const int id = refusalMessage(settings_, request());
    if (id == 0)
        co_return false;
    co_await StandardMessage(id);
    co_return true;
}

// framedDelete has already reported its failure when message 18 asks whether to try again. The
// confirmation is asked once: after a Yes to message 18 the delete runs again without message 32.
Task<> RecordForm::deleteLoop() {
    bool ask = settings_.confirmDelete;
    for (;;) {
        if (ask) {
            const std::int32_t confirmed = co_await StandardMessage(32);
            if (confirmed != ButtonOk)
                co_return;
            ask = false;
        }
        const int result = co_await framedDelete(*settings_.file);
        if (result == DeleteDone) {
            setResponse(ResponseCompleted);
            co_return;
        }
        const std::int32_t again = co_await StandardMessage(18);
        if (again != ButtonYes)
            co_return;
    }
}

// The window is opened first because the later steps work on its controls. The opened hook comes
// last, so it finds the captions set, the child list made and the fields displayed.
void RecordForm::showWindow() {
    openWindow();
    const QString caption = request() == RequestInsert   ? settings_.insertCaption
                            : request() == RequestChange ? settings_.changeCaption
                                                         : QString();
    if (!caption.isEmpty()) {
        if (settings_.captionControl != 0)
            window().control(settings_.captionControl).setText(caption);
        else
            window().setCaption(caption);
    }
    if (settings_.child) {
        child_ = std::make_unique<browse::Browse>(*this, *settings_.child);
        child_->prepare();
    }
    for (const BoundField& field : fields_) {
        // Display-only fields get no alert key, which matches recallDitto() ignoring them.
        if (!field.settings().display)
            window().control(field.control()).alertKey(ui::CtrlQuoteKey);
    }
    window().setFormKeys(settings_.firstButton);
    display();
    hooks_->opened(*this);
}

// ---- events ------------------------------------------------------------------------------------

Task<> RecordForm::handle(const ui::Event& event) {
    const bool hooked = co_await hooks_->event(*this, event);
    if (hooked)
        co_return;
    if (child_) {
        const bool handled = co_await child_->handle(event);
        // Tested before the handled return below, so a completed line reaches the hook even when
        // the child list consumed the event.
        if (child_->takeCompletedRequest() != RequestNone)
            co_await hooks_->childChanged(*this);
        if (handled)
            co_return;
    }
    switch (event.kind) {
    case ui::EventKind::AlertKey:
        if (event.key == ui::CtrlQuoteKey)
            recallDitto(event.control);
        break;
    case ui::EventKind::Accepted:
        if (event.control == settings_.okButton) {
            co_await okPressed();
        } else if (event.control == settings_.cancelButton) {
            getChildRecord();
            setResponse(ResponseCancelled);
            close();
        } else if (event.control == settings_.helpButton) {
            getChildRecord();
            // The topic is looked up under the form's procedure name.
            ui::showHelpTopic(name());
        } else if (field(event.control)) {
            // fieldAccepted() uses the bound field without a null test, so the field() check above
            // must stay.
            co_await fieldAccepted(event.control);
        }
        break;
    case ui::EventKind::Rejected:
        // Outside a pass a rejected entry needs nothing from the form.
        if (inPass())
            endPass();
        break;
    case ui::EventKind::Completed:
        co_await completed();
        break;
    default:
        break;
    }
}

// Serves both an entry the user completed and one accepted by the pass. The value goes into the
// buffer before validation, since the hook reads it there. Outside a pass the validation result
// changes nothing here; within it, false ends the pass and true moves it to the next field.
Task<> RecordForm::fieldAccepted(int control) {
    const BoundField* accepted = field(control);
    accepted->take(window());
    // Decided before the hook is awaited. The control must match too, so an accepted event of
    // another field does not advance the pass.
    const bool passing = inPass() && fields_[std::size_t(passIndex_)].control() == control;
    const bool valid = co_await hooks_->validate(*this, control);
    if (!passing)
        co_return;
    if (!valid) {
        endPass();
        co_return;
    }
    ++passIndex_;
    co_await continuePass();
}

void RecordForm::recallDitto(int control) {
    const BoundField* recalled = field(control);
    if (!recalled || recalled->settings().display)
        return;
    // Copies just this field from the remembered record into the buffer, then shows it; validation
    // does not run here.
    recalled->copyFrom(ditto().constData());
    recalled->show(window());
}

// ---- confirmation ------------------------------------------------------------------------------

Task<> RecordForm::okPressed() {
    // Nothing is to be written for other requests, so the pass is skipped and completed() just
    // closes the window.
    if (request() != RequestInsert && request() != RequestChange) {
        window().post(ui::EventKind::Completed);
        co_return;
    }
    passIndex_ = 0;
    if (child_)
        child_->setValidating(true);
    co_await continuePass();
}

// Accepts the field controls in turn from passIndex_. An entry reports through its Accepted
// event (fieldAccepted continues the pass from there) or its Rejected event (the pass ends);
// other controls are taken and validated here.
Task<> RecordForm::continuePass() {
    while (std::size_t(passIndex_) < fields_.size()) {
        const BoundField& next = fields_[std::size_t(passIndex_)];
        if (next.settings().display) {
            ++passIndex_;
            continue;
        }
        ui::Control& control = window().control(next.control());
        if (control.kind() == ui::ControlKind::Entry) {
            if (!control.accept())
                endPass();
            // The outcome of an accepted entry arrives as an event, so the pass leaves here and
            // fieldAccepted() resumes it. With an entry followed by a display field, index 0 stops
            // here, the event raises it to 1, the display field is skipped at 1, and index 2 ends
            // the loop.
            co_return;
        }
        next.take(window());
        const bool valid = co_await hooks_->validate(*this, next.control());
        if (!valid) {
            endPass();
            co_return;
        }
        ++passIndex_;
    }
    // The pass is closed before Completed is posted, so inPass() is already false when the write
    // runs.
    endPass();
    window().post(ui::EventKind::Completed);
}

void RecordForm::endPass() {
    passIndex_ = -1;
    if (child_)
        child_->setValidating(false);
}

Task<> RecordForm::completed() {
    // Remembered before the write, so the values can be recalled even if the store refuses the
    // record.
    ditto() = bufferBytes(*settings_.file);
    if (request() == RequestInsert)
        co_await insertRecord();
    else if (request() == RequestChange)
        co_await changeRecord();
    else
        close();
}

// On failure the window stays open with the buffer as entered, so the user can correct it and
// press OK again.
Task<> RecordForm::insertRecord() {
    const store::ErrorCode added = store::add(*settings_.file);
    if (added == store::ErrorCode::None) {
        setResponse(ResponseCompleted);
        close();
        co_return;
    }
    // A duplicate that the instance's unique key does not report (another unique key of the file)
    // gets message 14 with the add's error too: a refused add is never left unexplained. The
    // duplicate check sets the current error itself; message 14 must show the add's.
    const store::StoreError failure = store::currentError();
    const bool duplicateKey = added == store::ErrorCode::DuplicateKey && settings_.uniqueKey &&
                              store::duplicate(*settings_.uniqueKey);
    store::setCurrentError(failure);
    if (duplicateKey)
        co_await StandardMessage(24, keyName(*settings_.uniqueKey));
    else
        co_await StandardMessage(14);
    focusFirstField();
}

Task<> RecordForm::changeRecord() {
    for (;;) {
        // Set at the start of each attempt, so every way out except a successful write reports a
        // cancelled change.
        setResponse(ResponseCancelled);
        int result = UpdateWritten;
        // With no difference from the saved copy, result stays UpdateWritten and the form
        // completes without touching the store.
        if (changed())
            result = co_await framedUpdate(*settings_.file);
        if (result == UpdateWritten) {
            setResponse(ResponseCompleted);
            close();
            co_return;
        }
        if (result == UpdateGone) {
            close();
            co_return;
        }
        if (result == UpdateFailed) {
            const std::int32_t again = co_await StandardMessage(16);
            // Yes repeats the write, No closes the form, and another answer falls through to
            // editing.
            if (again == ButtonYes)
                continue;
            if (again == ButtonNo) {
                close();
                co_return;
            }
        }
        // Changed by another station (its version is in the buffer, the saved copy stays the
        // record as it arrived, so confirming again writes what is shown), or the retry
        // question was cancelled: back to editing.
        display();
        focusFirstField();
        co_return;
    }
}

void RecordForm::getChildRecord() {
    if (child_)
        child_->getCurrentRecord();
}

// ---- the skeleton's hooks ----------------------------------------------------------------------

Task<> RecordForm::firstRefresh() {
    if (!child_)
        co_return;
    co_await child_->refreshWindow();
    co_await hooks_->childChanged(*this);
}

// Unlike firstRefresh(), this refills the list without running the childChanged hook.
Task<> RecordForm::refresh() {
    if (child_)
        co_await child_->refreshWindow();
}

// Returns 0 when all fields are display-only; focusFirstField() then leaves the focus alone.
int RecordForm::firstControl() const {
    for (const BoundField& field : fields_) {
        if (!field.settings().display)
            return field.control();
    }
    return 0;
}

void RecordForm::saveTypeSettings() {
    if (child_)
        child_->saveListFormats();
}

// Undoes the key setting made by showWindow().
void RecordForm::restoreKeys() {
    window().setFormKeys(0);
}

// ---- helpers -----------------------------------------------------------------------------------

void RecordForm::display() {
    for (const BoundField& field : fields_)
        field.show(window());
}

void RecordForm::focusFirstField() {
    if (const int first = firstControl())
        window().control(first).focus();
}

// Compares the whole buffer byte by byte, so a value typed back to its original form counts as
// unchanged. The saved copy has the same length because it was taken from this buffer.
bool RecordForm::changed() const {
    return std::memcmp(savedCopy_.constData(), settings_.file->buffer, settings_.file->bufferSize) != 0;
}

const QByteArray& RecordForm::dittoBuffer() const {
    return ditto();
}

// Const although it gives write access, because the buffer lives outside the form object and is
// shared by all runs of the procedure.
QByteArray& RecordForm::ditto() const {
    return dittoOf(settings_.procedure, *settings_.file);
}

// Returns nullptr for controls that are not bound to a field, such as the buttons and the child
// list.
const BoundField* RecordForm::field(int control) const {
    for (const BoundField& bound : fields_) {
        if (bound.control() == control)
            return &bound;
    }
    return nullptr;
}

void RecordForm::takeSavedCopy() {
    savedCopy_ = bufferBytes(*settings_.file);
}

} // namespace orv::form
