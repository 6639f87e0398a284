#pragma once
// The paged browse: the records of one file, in the order of a key, in a list control that never
// holds more than one page. The engine keeps only the visible rows (the page queue, at most R
// entries, R being the rows the list shows as it is sized now) and reads records around a
// remembered position whenever the user scrolls, types a locator, drags the thumb or comes back
// from the update form. It holds no statement open between events.
//
// Every list of the program is an instance: a BrowseSettings value says which file, sort orders,
// range, filter, columns, buttons, popup and update procedure it has.
//
// A stand-alone browse procedure (a window of its own):
//
//   Proc Proveedores() { co_await browse::runBrowse(proveedoresProcedure()); }
//
// A list inside another procedure's window (the invoices of the supplier form): that procedure
// (a Procedure, framework/procedure.h) owns the window, the bind scope and the files; it calls
// the list's refreshWindow() from its own firstRefresh() and refresh(), and passes its events on:
//
//   browse::Browse invoices(form, invoiceList);   // a member of the form procedure
//   invoices.prepare();                           // after the entry steps
//   for (;;) {
//       const ui::Event event = co_await form.nextEvent();
//       const bool handled = co_await invoices.handle(event);
//       if (handled)
//           continue;
//       ... the procedure's own events ...
//   }
//   invoices.saveListFormats(); // in saveTypeSettings(), where the instance keeps its formats
//
// Record buffer: between events the browsed file's buffer holds the shown (and carried) fields
// of the highlighted entry; the whole record is read again, under a change watch, before it is
// handed to the update procedure or to a selecting caller (getCurrentRecord).

#include "expr/scope.h"
#include "expr/value.h"
#include "framework/browse/actions.h"
#include "framework/browse/distribution.h"
#include "framework/browse/locator.h"
#include "framework/browse/page_queue.h"
#include "framework/field_ref.h"
#include "framework/procedure.h"
#include "framework/requests.h"
#include "settings/list_layout.h"
#include "store/layout.h"
#include "store/store.h"
#include "tasks/task.h"
#include "ui/event.h"
#include "ui/layout.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv::ui {
class ListControl;
} // namespace orv::ui

namespace orv::browse {

enum class LocatorKind : std::uint8_t {
    None,
    Incremental, // typed characters build a text; the page starts at the first key not below it
    Step,        // a typed character moves to the next entry whose key field starts with it
};

// A value the browse follows from outside its file: a field of another file's record buffer, a
// variable of the procedure. Read each time it is needed, in the running task.
using ValueSource = expr::Getter;
// The field's value as its file's record buffer holds it when read.
ValueSource fieldSource(FieldRef field);

// A child list: the key's leading field must equal a value of the parent record. Only that key
// range is read.
struct Range {
    FieldRef field;    // the key's leading field
    ValueSource value; // the parent value
    // The reset field, a copy of the parent value taken when the page is rebuilt, bound under this
    // name for the filter ("BRW6::Sort1:Reset:pro:CODIGO"); empty: not bound. When the parent
    // value differs from it at a refresh, the page is rebuilt from the start of the new range.
    QString resetName;
};

struct SortOrder {
    const store::KeyDecl* key = nullptr;
    // The field the locator and the key distribution work on; a key distribution exists when it
    // is a text.
    FieldRef field;
    LocatorKind locator = LocatorKind::None;
    int locatorLength = 30; // incremental locators
    std::optional<Range> range;
    QString filter; // the filter expression text, exactly; empty: none
    // Fields blanked before each locate by value, so the page starts at the first record of what
    // was typed ("Línea y Código": INV:CODIGO).
    std::vector<FieldRef> blankOnLocate;
};

class Browse;

// Extra steps of an instance: a class derived from this one overrides the steps it needs and
// keeps the instance's own state as its members. One object serves one run of the list.
class BrowseHooks {
public:
    virtual ~BrowseHooks() = default;
    // Runs before the engine's handling of every event it is given; true: the instance handled
    // the event and the engine leaves it alone.
    virtual Task<bool> event(Browse& browse, const ui::Event& event);
    // Insert: after the record buffer was cleared, before the update procedure is called.
    virtual void primeInsert(Browse& browse);
    // After refresh window rebuilt the page and after each return from the update procedure
    // (totals, counts, enabling buttons).
    virtual Task<> pageRebuilt(Browse& browse);
    // When refresh window has chosen another sort order than the one before (tab colours).
    virtual void sortOrderChanged(Browse& browse, int previous);
};

// Makes an instance's hooks for one run of its list.
using MakeBrowseHooks = std::function<std::unique_ptr<BrowseHooks>()>;
template <class Hooks> MakeBrowseHooks makeHooks() {
    return [] { return std::make_unique<Hooks>(); };
}

struct BrowseSettings {
    int number = 1; // the browse's number: the page-queue fields are named BRW<number>::PRO:CODIGO
    int list = 1;   // the list control
    const store::FileDecl* file = nullptr;
    std::vector<SortOrder> orders; // order 1 first; with a sheet, in the order of its tabs
    // The sheet whose selected tab chooses the sort order: tab k gives order k, a tab beyond the
    // orders gives order 1; every tab change refreshes the list (with one order that is all it
    // does: the supplier form's invoice tab). 0: the order is fixed at 1.
    int sheet = 0;
    std::vector<FieldRef> columns; // the shown fields, one per column of the list format
    std::vector<FieldRef> carried; // further page-queue fields, copied back to the buffer too
    Buttons buttons;
    Proc (*update)() = nullptr;   // called by insert, change and delete
    std::vector<PopupItem> popup; // empty: the right mouse button shows no menu
    // Where the list formats are kept ("?Browse:1:ORIG"/"USER" or "?List:ORIG"/"USER" in the
    // procedure's section); F8 switches them. Nothing: not kept.
    std::optional<settings::ListLayoutKeys> listFormats;
    MakeBrowseHooks hooks; // nothing: the engine's own steps only
};

// A browse that is a procedure of its own.
struct BrowseProcedure {
    QString procedure;       // also its profile section
    ui::WindowLayout window; // caption, list, buttons, sheet
    // Files opened on entry, in this order (the browsed file among them), released on exit.
    std::vector<const store::FileDecl*> files;
    BrowseSettings browse;
};

// The whole procedure: entry steps, preparation, the event loop, the exit step. The response is
// ResponseCompleted after a selection, ResponseCancelled otherwise; with RequestSelect the chosen
// record is left in the file's record buffer.
Proc runBrowse(const BrowseProcedure& procedure);

// How the next refresh page rebuilds the page.
enum class RefreshMode : std::uint8_t {
    AroundRecord, // starting at the record in the record buffer
    InPlace,      // from the first entry, keeping the highlighted entry highlighted
    FromStart,    // the first page of the view
    FromEnd,      // the last page of the view
};

class Browse {
public:
    // The list lives in `procedure`'s window. Its filters are parsed in the procedure's bind scope
    // at the first refresh (the fields and the names they use must be bound by then) and the
    // reset fields are bound there. The browse answers the procedure's request and sets its
    // response. `settings` must outlive the browse. Throws
    // std::invalid_argument when a field is not the browsed file's or a range field does not lead
    // its key.
    Browse(Procedure& procedure, const BrowseSettings& settings);
    ~Browse();
    Browse(const Browse&) = delete;
    Browse& operator=(const Browse&) = delete;

    // Preparation, after the procedure's entry steps: empty page, select button set up (for
    // RequestSelect), list formats loaded, the list's alerted keys (double click, Backspace,
    // Space, Insert, Delete, Ctrl+Enter) and F8 where the formats are kept.
    void prepare();

    // The engine's handling of one event, after the procedure's common handling (which does the
    // refreshes of Opened, FocusRegained and Sized): the instance's event hook, the list's new
    // selections, scroll requests and alerted keys, the sheet's tab changes, F8, and accepted
    // events of the buttons. False for an event that is none of these.
    Task<bool> handle(const ui::Event& event);

    // Exit step: writes the list formats back where the instance keeps them.
    void saveListFormats();

    // The request (RequestInsert, RequestChange, RequestDelete) the update procedure completed
    // since the last call, the page already rebuilt after it; RequestNone when none was. A form
    // asks after each event its child list handled.
    std::int32_t takeCompletedRequest();

    // ---- engine steps, for the instances' extra steps ----------------------------------------
    // Selects the sort order and rebuilds the page when the order, the range or the force-refresh
    // flag (the procedure's, or setForceRefresh()) asks for it; sets the thumb; redisplays; clears
    // both flags. Does nothing in the validate-all pass.
    Task<> refreshWindow();
    void setForceRefresh();
    // The form's validate-all pass: refreshes do nothing while it runs.
    void setValidating(bool validating);
    Task<> refreshPage(RefreshMode mode);
    // Positions on the key fields of the record buffer (a ranged order sets its leading field to
    // the range value first) and rebuilds the page around the record found, or shows the last
    // page when none is.
    Task<> locateByValue();
    // Rebuilds the page starting at the current record of the file (the one just added or
    // changed), wherever its key now sorts.
    Task<> locateByPosition();
    Task<> computeDistribution();
    // When the page is not empty: the highlighted entry's record read again into the record
    // buffer, with the change watch armed. False when the page is empty or the record is gone
    // (the buffer then holds the entry's fields).
    bool getCurrentRecord();
    // Copies the highlighted entry's fields into the record buffer.
    void copyEntryToRecord();
    void postNewSelection();
    // Select: response completed and a close posted to the window (as the select button).
    Task<> select();
    // Reads every record of the view in key order, each in turn in the record buffer, and calls
    // `visit` for it (the counts and totals of an instance); the record buffer is given back as it
    // was. False after a read error: message 35 was shown and a close posted. Keep `visit` in a
    // variable of its own across the co_await:
    //   const std::function<void()> count = [&counted] { ++counted; };
    //   const bool read = co_await browse.forEachRecord(count);
    Task<bool> forEachRecord(const std::function<void()>& visit);

    // ---- locator ----------------------------------------------------------------------------
    // The incremental locator of the active order: its text (at most its width) and length.
    QString locatorText() const;
    int locatorLength() const;
    void setLocator(const QString& text, int length);

    // ---- state ------------------------------------------------------------------------------
    Procedure& procedure() const;
    ui::Window& window() const;
    ui::ListControl& list() const;
    const BrowseSettings& settings() const;
    int rows() const; // R: the rows the list shows now
    int entryCount() const;
    int currentRow() const; // 1-based; 0 when the page is empty
    int sortOrder() const;  // 1-based; 0 before the first refresh
    int thumb() const;      // 0..101
    // The active order's stops; null when it has no distribution or it was not computed yet.
    const Distribution* distribution() const;
    // Entry `row` (1-based): its position string, and its page-queue field `name`
    // ("BRW1::PRO:NOMBRE") as a value.
    store::Position entryPosition(int row) const;
    expr::Value entryField(int row, const QString& name) const;
    // The page-queue field names, shown fields first, then carried ones, then BRWn::MARK and
    // BRWn::POSITION.
    QStringList queueFieldNames() const;
    // The right-click menu as it would open now ("|" between items, "~" before greyed ones).
    QString popupText() const;

private:
    struct Order;

    const store::FieldDecl& ownField(FieldRef field) const;
    Order makeOrder(const SortOrder& order);
    Order& active();
    const Order& active() const;
    bool selecting() const;

    // ---- the page and the view ----------------------------------------------------------------
    void showPage();
    void enableUpdateButtons(bool enabled);
    Task<> applyOrderToView();
    Task<> resetView();
    Task<> viewOpenError();
    Task<> readFailed(store::StoreError error);
    // The page queue's fill at the list's rows, its failures reported; the rows not filled.
    Task<int> fill(Direction direction, int rows);
    Task<> refreshAroundRead();
    Task<> fillAround(store::Position saved, RefreshMode mode);
    Task<> locate(bool byPosition);
    void updateThumb();
    int chooseSortOrder() const;
    void noteRangeChange();
    void setKeyField(const QString& text);
    QString keyFieldText() const;
    void clearLocator();
    void showLocator();

    // ---- events -------------------------------------------------------------------------------
    Task<> newSelection(int key);
    Task<> scroll(ui::EventKind kind);
    Task<> lineMove(bool down);
    Task<> thumbDrag(int position);
    Task<> alertKey(const ui::Event& event);
    Task<> incrementalLocator(const ui::Event& event);
    Task<> stepLocator(const ui::Event& event);
    void takeListPictures();
    void switchFormats();
    void postButton(int button);
    Task<bool> buttonAccepted(int control);
    Task<> callUpdate(Action action);
    Task<> recordGone(Action action);
    void closeWith(std::int32_t response);

    Procedure& procedure_;
    const BrowseSettings& settings_;
    const store::FileDecl& file_;
    ui::Window& window_;
    ui::ListControl& list_;
    PageQueue page_;
    std::vector<Order> orders_;
    Actions actions_;
    IncrementalLocator locator_;
    std::unique_ptr<BrowseHooks> hooks_;
    std::optional<settings::ListLayout> formats_;
    int sortOrder_ = 0;
    int previousSortOrder_ = 0;
    int thumb_ = 0;
    std::int32_t completedRequest_ = RequestNone;
    bool resetFlag_ = false;
    bool newSelectionPending_ = false;
    bool forced_ = false;
    bool validating_ = false;
    bool failed_ = false; // a read failed: a close is posted and nothing more is read
};

// A button of a window's bottom row (a list's select ... help, a form's OK and Cancel): 50 × 14
// dialog units, keeping its distance to the window's bottom and left edges when it is resized.
inline ui::ControlLayout bottomButton(int number, int x, int y, const char* text) {
    return {.number = number,
            .kind = ui::ControlKind::Button,
            .at = {x, y, 50, 14},
            .text = QString::fromUtf8(text),
            .anchors = ui::AnchorLeft | ui::AnchorBottom};
}

} // namespace orv::browse
