#pragma once
// The record form: one record of one file edited for its caller, which passes RequestInsert,
// RequestChange or RequestDelete in SharedRequest with the record in the file's record buffer.
// An insert adds the record directly; a change goes through the framed update when the record
// differs from the copy taken on arrival; a delete asks for confirmation and goes through the
// framed delete without ever showing the window. Every form instance is a FormSettings value:
//
//   Proc Updateproveedo() { co_await form::runForm(updateproveedoForm()); }
//
// What the form does for every instance:
//  - the saved copy of the record buffer (taken after priming for an insert) decides whether a
//    change is written at all;
//  - the ditto buffer, one per form procedure for the whole run, blank at its first use and
//    overwritten with the record buffer at each confirmation: Ctrl+' on an entry recalls that
//    entry's field from it;
//  - Enter acts as Tab and Escape as Shift+Tab on the controls below the first button, Enter on a
//    button presses it;
//  - OK runs the validate-all pass (every field control accepted in turn with its validation),
//    then the completed event writes;
//  - a child list (a browse instance inside the window) follows the record; with an update
//    procedure and buttons in its settings it edits its own records (the lines of a sale), each
//    line through that procedure, and the childChanged hook runs after each completed line.
//
// Responses: ResponseCompleted when the record was added, written (or confirmed unchanged) or
// deleted, ResponseCancelled otherwise. On return the record buffer holds the record as the form
// last had it.

#include "framework/browse/browse.h"
#include "framework/form/form_fields.h"
#include "framework/procedure.h"
#include "store/layout.h"
#include "tasks/task.h"
#include "ui/event.h"
#include "ui/layout.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv::form {

class RecordForm;

// Extra steps of an instance: a class derived from this one overrides the steps it needs and
// keeps the instance's own state as its members. One object serves one run of the form.
class FormHooks {
public:
    virtual ~FormHooks() = default;
    // Insert: prepares the new record in the buffer before the saved copy is taken; false ends
    // the procedure at once with ResponseCancelled.
    virtual Task<bool> prime(RecordForm& form);
    // After the window was shown and the captions set, before the first event.
    virtual void opened(RecordForm& form);
    // A field control was completed (by the user or by the validate-all pass) and its value is in
    // the buffer. False: the value is refused; the pass ends and the instance has put the focus
    // where the user is to correct it.
    virtual Task<bool> validate(RecordForm& form, int control);
    // Runs before the form's own handling of every event; true: the instance handled it.
    virtual Task<bool> event(RecordForm& form, const ui::Event& event);
    // After the child list's first fill and after each line request its update procedure
    // completed (insert, change, delete), the list already showing it: the header's totals.
    virtual Task<> childChanged(RecordForm& form);
};

// Makes an instance's hooks for one run of its form.
using MakeFormHooks = std::function<std::unique_ptr<FormHooks>()>;
template <class Hooks> MakeFormHooks makeFormHooks() {
    return [] { return std::make_unique<Hooks>(); };
}

struct FormSettings {
    QString procedure;       // also its profile section
    ui::WindowLayout window; // its caption is the one kept when no request caption applies
    // Files opened on entry, in this order (the updated file among them), released on exit.
    std::vector<const store::FileDecl*> files;
    const store::FileDecl* file = nullptr; // the updated file
    // Shown for an insert and a change: the window's caption, or the text of `captionControl`.
    QString insertCaption;
    QString changeCaption;
    int captionControl = 0;
    std::vector<FormField> fields; // in tab order; the first is where the focus starts
    int firstButton = 0;           // Enter stops acting as Tab from this control number on
    int okButton = 0;
    int cancelButton = 0;
    int helpButton = 0;
    // The unique key checked after an add refused as a duplicate; message 24 names it as
    // keyName() does ("pro:CODKEY").
    const store::KeyDecl* uniqueKey = nullptr;
    bool confirmDelete = true; // message 32 before a delete
    // Requests the form serves; another gets message 19, 20 or 21 and ResponseCancelled.
    bool servesInsert = true;
    bool servesChange = true;
    bool servesDelete = true;
    // A list inside the window. Its buttons (insert, change, delete, by control number) act on
    // the list's records through its update procedure; without them it only shows.
    std::optional<browse::BrowseSettings> child;
    MakeFormHooks hooks; // nothing: the form's own steps only
};

class RecordForm : public Procedure {
public:
    // Preparation and the event loop, to the close.
    Task<> run();

    const FormSettings& settings() const { return settings_; }
    // The child list; nullptr when the form has none or before the window opened.
    browse::Browse* child() const { return child_.get(); }

    // Shows every field control's field as the buffer holds it now.
    void display();
    void focusFirstField();
    bool inPass() const { return passIndex_ >= 0; }
    // The record as it arrived (after priming), and the ditto buffer of this form procedure.
    const QByteArray& savedCopy() const { return savedCopy_; }
    const QByteArray& dittoBuffer() const;
    // The buffer differs from the saved copy.
    bool changed() const;

protected:
    // Entry steps 1 to 4 (Procedure). Throws std::invalid_argument when a field is not the file's.
    // Made as Running<RecordForm>.
    explicit RecordForm(const FormSettings& settings);

    Task<> firstRefresh() override;
    Task<> refresh() override;
    bool inValidateAllPass() const override { return inPass(); }
    int firstControl() const override;
    void saveTypeSettings() override;
    void restoreKeys() override;

private:
    Task<bool> refuseRequest();
    Task<bool> prepare();
    Task<> deleteLoop();
    void showWindow();
    Task<> handle(const ui::Event& event);
    Task<> fieldAccepted(int control);
    void recallDitto(int control);
    Task<> okPressed();
    Task<> continuePass();
    void endPass();
    Task<> completed();
    Task<> insertRecord();
    Task<> changeRecord();
    void getChildRecord();
    const BoundField* field(int control) const;
    void takeSavedCopy();
    QByteArray& ditto() const;

    const FormSettings& settings_;
    std::vector<BoundField> fields_;
    std::unique_ptr<browse::Browse> child_;
    QByteArray savedCopy_;
    int passIndex_ = -1;        // the field being accepted by the validate-all pass; -1 outside it
    std::unique_ptr<FormHooks> hooks_;
};

// The whole procedure: entry steps, preparation, the event loop, the exit step. `settings` must
// outlive the call.
Task<> runForm(const FormSettings& settings);

// The text after the key's file prefix as message 24 names it: "pro:CODKEY" for PRO:CODKEY.
QString keyName(const store::KeyDecl& key);

} // namespace orv::form
