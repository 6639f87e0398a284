/*
 * Runs the common life of a window procedure: the constructor takes over the shared request and
 * nests a bind scope, the entry steps open files and window, nextEvent filters and handles events,
 * and returnStep undoes it all. Flags record which entry steps were completed, so the exit undoes
 * only those, even when the window was never shown.
 */
#include "framework/procedure.h"

#include "framework/field_bindings.h"
#include "settings/placement.h"
#include "storage/open_file.h"
#include "ui/keys.h"
#include "ui/wait_cursor.h"

#include <utility>

namespace orv {
namespace {

// The innermost bind scope of each task's running procedures.
struct BindScopes {
    expr::Scope* innermost = nullptr;
};

} // namespace

Procedure::Procedure(const QString& name, const ui::WindowLayout& layout,
                     std::vector<const store::FileDecl*> files)
    : name_(name), window_(name, layout), task_(&currentTask()), files_(std::move(files)) {
    BindScopes& scopes = task_->local<BindScopes>();
    outerScope_ = scopes.innermost;
    scope_ = std::make_unique<expr::Scope>(outerScope_);
    scopes.innermost = scope_.get();

    // Taken and cleared at once, so a procedure called from this one does not inherit the request.
    request_ = SharedRequest;
    SharedRequest = RequestNone;
    SharedResponse = 0;

    if (ui::pendingKey() == ui::MouseRight)
        ui::setPendingKey(0);
}

// By now a derived part is gone, and virtual calls would reach only the empty versions below.
// Running therefore calls returnStep earlier, which makes this call do nothing.
Procedure::~Procedure() {
    returnStep();
}

Task<> Procedure::prepareFiles() {
    const std::size_t counted = co_await storage::useFiles(files_);
    // Cut to the files actually counted, so that the exit releases no more than that.
    files_.resize(counted);
    for (const store::FileDecl* file : files_)
        bindFields(*scope_, *file);
    filesOpened_ = true;
}

void Procedure::openWindow() {
    window_.open();
    windowOpened_ = true;
    settings::restorePlacement(window_);
}

Task<> Procedure::enter() {
    co_await prepareFiles();
    openWindow();
}

Task<ui::Event> Procedure::nextEvent() {
    for (;;) {
        ui::Event event = co_await window_.nextEvent();
        const bool ignored = confirmsRefusedEntry(event);
        co_await handleCommon(event);
        if (!ignored)
            co_return event;
    }
}

// Selected leaves the flag alone; other events replace it. Rejected, Selected, Accepted on the
// confirm button is swallowed, but a second Accepted passes because the first cleared the flag.
bool Procedure::confirmsRefusedEntry(const ui::Event& event) {
    if (event.is(ui::EventKind::Selected))
        return false;
    const bool afterRefusal = std::exchange(entryRefused_, event.is(ui::EventKind::Rejected));
    return afterRefusal && confirmButton_ != 0 && event.is(ui::EventKind::Accepted, confirmButton_);
}

Task<> Procedure::handleCommon(ui::Event event) {
    switch (event.kind) {
    case ui::EventKind::Selected:
        highlight_.controlSelected(window_, event.control);
        break;
    case ui::EventKind::Rejected:
        refuseEntry(event.control);
        break;
    case ui::EventKind::Opened:
        if (!firstRefreshDone_)
            co_await refreshForType();
        if (const int first = firstControl())
            window_.control(first).focus();
        break;
    case ui::EventKind::FocusRegained:
    case ui::EventKind::Sized:
        forceRefresh_ = true;
        co_await refreshForType();
        break;
    default:
        break;
    }
}

Task<> Procedure::refreshForType() {
    if (inValidateAllPass())
        co_return;
    if (firstRefreshDone_) {
        co_await refresh();
        co_return;
    }
    // Set before the wait, so firstRefreshDone() already holds while firstRefresh runs.
    firstRefreshDone_ = true;
    co_await firstRefresh();
}

void Procedure::refuseEntry(int control) {
    ui::beep();
    ui::Control& refused = window_.control(control);
    refused.redisplay();
    refused.focus();
}

void Procedure::close() {
    window_.post(ui::EventKind::CloseDown);
}

void Procedure::returnStep() {
    if (returned_)
        return;
    returned_ = true;
    if (filesOpened_)
        storage::releaseFiles(files_);
    saveTypeSettings();
    // Must come before window_.close() below, since the placement is saved only from an open
    // window.
    if (windowOpened_ && window_.isOpen())
        settings::savePlacement(window_);
    restoreKeys();
    SharedResponse = response_ == 0 ? ResponseCancelled : response_;
    closeScope();
    window_.close();
}

void Procedure::closeScope() {
    BindScopes& scopes = task_->local<BindScopes>();
    // Steps back to the caller's scope, so its names are the innermost again.
    if (scopes.innermost == scope_.get())
        scopes.innermost = outerScope_;
    scope_.reset();
}

Task<> Procedure::firstRefresh() {
    co_return;
}

Task<> Procedure::refresh() {
    co_return;
}

bool Procedure::inValidateAllPass() const {
    return false;
}

int Procedure::firstControl() const {
    return 0;
}

void Procedure::saveTypeSettings() {}

void Procedure::restoreKeys() {}

} // namespace orv
