#pragma once
// The skeleton every window procedure shares: entry steps, the common event handling and the
// exit step. A plain window:
//
//   Proc Avanzada() {
//       Procedure procedure("Avanzada", avanzadaLayout);
//       co_await procedure.enter();
//       for (;;) {
//           const ui::Event event = co_await procedure.nextEvent();
//           if (event.is(ui::EventKind::CloseDown))
//               break;
//           if (event.is(ui::EventKind::Accepted, RetornarButton))
//               procedure.close();
//       }
//   }
//
// The exit step (returnStep) runs exactly once, when the procedure object goes out of scope:
// after the event loop, at a `co_return` anywhere in the procedure (a form's delete path that
// never shows its window), when an exception leaves the procedure, or when its task is ended.
// Leaving the procedure by `co_return` is therefore how any point of it reaches the exit step;
// it never comes back. Calling returnStep() earlier is allowed and makes the later run a no-op.
//
// Browse, record form and report procedures derive from Procedure and supply their refreshes
// and their own exit work through the virtual functions below. A derived type is made only as
// Running<Type> (its constructors are protected), whose destructor runs the exit step while the
// whole type is still there: no derived class has to remember it.

#include "expr/scope.h"
#include "framework/requests.h"
#include "store/layout.h"
#include "tasks/task.h"
#include "ui/event.h"
#include "ui/focus_highlight.h"
#include "ui/layout.h"
#include "ui/window.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace orv {

class Procedure {
public:
    // Entry steps 1 to 4: builds the window from its layout (not yet visible), opens the scope
    // for names bound to filters (nested in the one of the procedure that called this one), takes
    // SharedRequest into ProcedureRequest and entryRequest, clears SharedRequest and
    // SharedResponse, and forgets a right-button click that led here. `name` is the procedure's
    // name: the profile section of its placement. `files` are the files it uses, in the order
    // they are opened.
    Procedure(const QString& name, const ui::WindowLayout& layout,
              std::vector<const store::FileDecl*> files = {});
    virtual ~Procedure();
    Procedure(const Procedure&) = delete;
    Procedure& operator=(const Procedure&) = delete;

    // The request this call serves, fixed on entry (ProcedureRequest).
    std::int32_t request() const { return request_; }
    // The outcome it reports (ProcedureResponse; SharedResponse at the exit step, where 0 reports
    // ResponseCancelled). Set by the steps of the procedure: its own code and the parts it runs in
    // its window (a list, a report run).
    std::int32_t response() const { return response_; }
    void setResponse(std::int32_t response) { response_ = response; }

    const QString& name() const { return name_; }
    ui::Window& window() { return window_; }
    const ui::Window& window() const { return window_; }
    // Names bound here are released by the exit step.
    expr::Scope& scope() { return *scope_; }

    // Entry step 5: uses each file (first open through the version check and the open-or-create
    // routine when the task's count is 0, then one more count) and binds its fields.
    Task<> prepareFiles();
    // Entry step 6: shows the window (it cannot shrink below its layout size; its controls follow
    // its size) and restores its placement.
    void openWindow();
    // Entry steps 5 and 6, for procedures with no preparation of their own in between.
    Task<> enter();

    // Waits for the window's next event and gives it after the common handling: the focus
    // highlight, a refused entry, the first refresh, the refreshes after focus regain and resizing.
    // A press of the confirm button right after a refused entry (the focus moving to the button
    // in between aside) is not given: the refused text is gone, the entry shows its value again,
    // and the user is to see that before confirming.
    Task<ui::Event> nextEvent();
    // The window's OK button, for the rule above; 0 (the default): none.
    void setConfirmButton(int control) { confirmButton_ = control; }

    // Posts a close-down to the window: the event loop ends at that event.
    void close();

    // The exit step: releases the files counted, does the type's own saving, saves the placement
    // when the window was shown, restores the keys, reports the response, closes the bind scope
    // and the window.
    void returnStep();

    bool filesOpened() const { return filesOpened_; }
    bool windowOpened() const { return windowOpened_; }
    bool firstRefreshDone() const { return firstRefreshDone_; }
    // Set by focus regain and resizing, consumed by the type's refresh.
    bool forceRefresh() const { return forceRefresh_; }
    void clearForceRefresh() { forceRefresh_ = false; }

protected:
    // The first refresh, on the window-opened event (a browse fills its page) and the refresh
    // after focus regain and resizing. Neither runs while inValidateAllPass() holds.
    virtual Task<> firstRefresh();
    virtual Task<> refresh();
    // A record form's pass that accepts every control in turn.
    virtual bool inValidateAllPass() const;
    // Where the focus goes after the first refresh; 0 leaves it on the first focusable control,
    // where opening the window put it.
    virtual int firstControl() const;
    // Exit step 2 (a browse saves its list formats) and 4 (a form restores the Enter key).
    virtual void saveTypeSettings();
    virtual void restoreKeys();

private:
    bool confirmsRefusedEntry(const ui::Event& event);
    Task<> handleCommon(ui::Event event);
    Task<> refreshForType();
    void refuseEntry(int control);
    void closeScope();

    std::int32_t request_ = RequestNone;
    std::int32_t response_ = ResponseCancelled;
    QString name_;
    ui::Window window_;
    TaskContext* task_;
    std::vector<const store::FileDecl*> files_;
    expr::Scope* outerScope_ = nullptr;
    std::unique_ptr<expr::Scope> scope_;
    ui::FocusHighlight highlight_;
    bool filesOpened_ = false;
    bool windowOpened_ = false;
    bool firstRefreshDone_ = false;
    bool forceRefresh_ = false;
    bool returned_ = false;
    int confirmButton_ = 0;
    bool entryRefused_ = false; // the event given last (Selected aside) was a refused entry
};

// A procedure type as the program runs it: the final class whose destructor runs the exit step
// first, while the type's own members (its lists, its formats) are whole.
//
//   Running<RecordForm> form(settings);
template <class Type> class Running final : public Type {
public:
    template <class... Args> explicit Running(Args&&... args) : Type(std::forward<Args>(args)...) {}
    ~Running() override { this->returnStep(); }
};

} // namespace orv
