/*
 * Shows the records of one store file in a list control a page at a time, in one of several sort
 * orders, and runs the locators, scrolling and update buttons that go with it. An event enters
 * through handle, which either moves the page itself or posts a button press that comes back
 * through handle as an accepted button. The view reads records into the file's single record
 * buffer, the page keeps the entries shown, and showPage gives them to the list. That buffer is
 * shared state: locating takes its key value or position from it, and the thumb and the caller
 * read it, so much of the code copies the current entry back or restores the buffer after reading.
 * A failed read sets a flag that stops further reading and closes the procedure.
 */
#include "framework/browse/browse.h"

#include "framework/browse/field_values.h"
#include "framework/field_bindings.h"
#include "framework/standard_message.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/list_control.h"
#include "ui/wait_cursor.h"
#include "ui/window.h"
#include "values/cp1252.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace orv::browse {
namespace {

constexpr int DeleteErrorMessage = 17;
constexpr int RecordRetrievalErrorMessage = 35;
constexpr int ViewOpenErrorMessage = 36;

// ScrollDrag is left out on purpose: it carries a position, and handle passes it to thumbDrag
// instead of scroll.
bool scrollKind(ui::EventKind kind) {
    switch (kind) {
    case ui::EventKind::ScrollLineUp:
    case ui::EventKind::ScrollLineDown:
    case ui::EventKind::ScrollPageUp:
    case ui::EventKind::ScrollPageDown:
    case ui::EventKind::ScrollTop:
    case ui::EventKind::ScrollBottom:
        return true;
    default:
        return false;
    }
}

Direction towards(bool forward) {
    return forward ? Direction::Forward : Direction::Backward;
}

} // namespace

// Captures where the field lies, not what it holds, so each call gives the field's value at that
// moment. The field's declaration and buffer must outlive the returned source.
ValueSource fieldSource(FieldRef field) {
    const store::FieldDecl* decl = &field.declaration();
    const char* data = field.data();
    return [decl, data] { return fieldValue(*decl, data); };
}

// Answering false lets Browse::handle go on with its own treatment of the event; true ends it
// there.
Task<bool> BrowseHooks::event(Browse&, const ui::Event&) {
    co_return false;
}

void BrowseHooks::primeInsert(Browse&) {}

Task<> BrowseHooks::pageRebuilt(Browse&) {
    co_return;
}

void BrowseHooks::sortOrderChanged(Browse&, int) {}

// One sort order as the browse runs it.
struct Browse::Order {
    // Points into the settings handed to the constructor, which therefore have to outlive the
    // browse.
    const SortOrder* settings;
    const store::FieldDecl* keyField;
    const store::FieldDecl* rangeField = nullptr;
    std::vector<const store::FieldDecl*> blanked;
    // Shared with the binding that makeOrder puts in the procedure's scope, so both keep seeing
    // the same value when the Order itself is moved into the vector.
    std::shared_ptr<expr::Value> reset = std::make_shared<expr::Value>(); // the reset field
    // False until refreshWindow has stored a range value; until then noteRangeChange counts the
    // range as changed.
    bool haveReset = false;
    // Set after the first attempt even when the text is empty or does not parse, so a bad filter
    // is reported once for its order and not at every reset.
    bool filterParsed = false;
    expr::Expression filter;
    // Empty until computeDistribution has read both ends of the view, and for good when the key
    // field is not text.
    std::optional<Distribution> distribution;
};

// ---- set-up ---------------------------------------------------------------------------------------

Browse::Browse(Procedure& procedure, const BrowseSettings& settings)
    : procedure_(procedure), settings_(settings), file_(*settings.file), window_(procedure.window()),
      list_(procedure.window().list(settings.list)),
      page_(*settings.file, settings.number, settings.columns, settings.carried),
      actions_(settings.buttons, settings.popup, settings.update),
      hooks_(settings.hooks ? settings.hooks() : std::make_unique<BrowseHooks>()) {
    takeListPictures();
    if (settings.orders.empty())
        throw std::invalid_argument("a browse needs a sort order");
    for (const SortOrder& order : settings.orders)
        orders_.push_back(makeOrder(order));
}

Browse::~Browse() = default;

// The browse reads and writes these fields in the buffer of its own file, so a field of another
// file is refused at set-up. Files are compared by address.
const store::FieldDecl& Browse::ownField(FieldRef field) const {
    if (&field.file() != &file_)
        throw std::invalid_argument(std::string("field ") + field.name() + " is not one of " + file_.label);
    return field.declaration();
}

Browse::Order Browse::makeOrder(const SortOrder& order) {
    Order state{.settings = &order, .keyField = &ownField(order.field)};
    for (FieldRef field : order.blankOnLocate)
        state.blanked.push_back(&ownField(field));
    if (order.range) {
        const store::FieldDecl& field = ownField(order.range->field);
        // ownField has proved that the declaration is an element of file_.fields, which is what
        // makes the pointer subtraction valid: the third field gives 2. Key components name their
        // fields by this index.
        const auto index = static_cast<std::uint16_t>(&field - file_.fields.data());
        if (order.key->components.empty() || order.key->components.front().field != index)
            throw std::invalid_argument(std::string("range field ") + field.name + " does not lead its key");
        state.rangeField = &field;
        if (!order.range->resetName.isEmpty()) {
            // The lambda holds the shared value and not a copy of it, so a filter that uses the
            // name sees the range value of the latest rebuild.
            std::shared_ptr<expr::Value> reset = state.reset;
            procedure_.scope().bind(order.range->resetName, [reset] { return *reset; });
        }
    }
    return state;
}

// sortOrder_ counts from 1 and is 0 before the first refresh. Taking at least 1 makes both 0 and 1
// give index 0, and 3 give index 2, so the code can ask for the active order at any time.
Browse::Order& Browse::active() {
    return orders_[static_cast<std::size_t>(std::max(sortOrder_, 1) - 1)];
}

const Browse::Order& Browse::active() const {
    return orders_[static_cast<std::size_t>(std::max(sortOrder_, 1) - 1)];
}

bool Browse::selecting() const {
    return procedure_.request() == RequestSelect;
}

void Browse::prepare() {
    page_.clear();
    page_.setCurrent(0);
    if (const int select = settings_.buttons.select) {
        window_.control(select).setHidden(!selecting());
        window_.control(select).setEnabled(selecting());
    }
    if (settings_.listFormats) {
        // The user's format replaces the one in the window's layout, so the pictures taken by the
        // constructor are out of date and are taken again below. F8 is alerted on the window
        // rather than the list, which is why handle tests it before looking at the control.
        formats_.emplace(procedure_.name(), *settings_.listFormats, list_.layout().format);
        list_.setFormat(formats_->user());
        window_.alertKey(ui::F8Key);
    }
    takeListPictures();
    for (int key : {ui::MouseLeftDouble, ui::BackspaceKey, ui::SpaceKey, ui::InsertKey, ui::DeleteKey,
                    ui::CtrlEnterKey})
        list_.alertKey(key);
}

void Browse::saveListFormats() {
    if (formats_)
        formats_->save(list_.formatText());
}

// Reading the request also resets it to RequestNone, so one completed update is reported once.
std::int32_t Browse::takeCompletedRequest() {
    return std::exchange(completedRequest_, RequestNone);
}

// ---- the page and the view ------------------------------------------------------------------------

// Highlights the current row, first giving the list the page when it changed (which keeps the
// highlight on its row number: often the current row already).
void Browse::showPage() {
    if (page_.takeChanged()) {
        list_.setRows(page_.cells());
        if (list_.choice() == page_.current())
            return;
    }
    list_.setChoice(page_.current());
}

void Browse::enableUpdateButtons(bool enabled) {
    for (int button : {settings_.buttons.change, settings_.buttons.remove}) {
        if (button)
            window_.control(button).setEnabled(enabled);
    }
}

// The active order's key, filter and range into the view. The filter is parsed on first use, when
// every name it uses has been bound; a text that does not parse is reported and ignored.
Task<> Browse::applyOrderToView() {
    // The order, the range and the filter go to the view before any error message is awaited, so
    // the view is already set up while the user reads it.
    Order& order = active();
    const bool parseNow = !order.filterParsed && !order.settings->filter.isEmpty();
    if (parseNow)
        order.filter = expr::Expression::parse(order.settings->filter, procedure_.scope());
    order.filterParsed = true;
    page_.view().setOrder(*order.settings->key, &order.filter);
    page_.view().setRange(order.rangeField, *order.reset);
    if (parseNow && !order.filter.isValid())
        co_await viewOpenError();
}

// After a reset, the view's next reads the first record of the order and range and previous reads
// the last one. computeDistribution and the scrolls to top and bottom depend on this.
Task<> Browse::resetView() {
    co_await applyOrderToView();
    if (page_.view().reset() != store::ErrorCode::None)
        co_await viewOpenError();
}

Task<> Browse::viewOpenError() {
    co_await StandardMessage(ViewOpenErrorMessage);
}

Task<> Browse::readFailed(store::StoreError error) {
    // Set before the message is awaited, so that fill, locate, computeDistribution and
    // forEachRecord start no new reads from here on.
    failed_ = true;
    // The caller may have failed halfway through a quick scan, so the option is switched off here.
    // The error is made current after that, just before the message is shown.
    store::sendOption(file_, QStringLiteral("QUICKSCAN=off"));
    store::setCurrentError(error);
    co_await StandardMessage(RecordRetrievalErrorMessage, QString::fromLatin1(file_.label));
    procedure_.close();
}

// Returns how many of the wanted rows could not be filled: 10 asked with 4 records left gives 6.
// After a failed read it reads nothing and returns the whole number asked for.
Task<int> Browse::fill(Direction direction, int rows) {
    if (failed_)
        co_return rows;
    const Fill filled = page_.fill(direction, rows, this->rows());
    if (filled.positionLost)
        co_await viewOpenError();
    if (filled.failed)
        co_await readFailed(filled.failure);
    co_return filled.unfilled;
}

Task<> Browse::refreshPage(RefreshMode mode) {
    // The mode asked for counts only while the page is empty, except for AroundRecord: a page with
    // entries is always refreshed in place. Callers that want to begin at the start or the end
    // must clear the page first, as refreshWindow and locate do.
    ui::WaitCursor wait;
    store::Position saved;
    View& view = page_.view();
    if (mode == RefreshMode::AroundRecord) {
        saved = view.position();
        if (view.toPosition(saved) != store::ErrorCode::None)
            co_await viewOpenError();
        mode = RefreshMode::FromStart;
    } else if (!page_.empty()) {
        // The current row can lie outside the page, so it is clamped: 0 becomes 1, and 7 on a page
        // of 5 becomes 5. The position is copied because the page is cleared before it is used.
        saved = page_.entry(std::clamp(page_.current(), 1, page_.count())).position;
        // The view goes to the first entry, not the highlighted one, so that the page keeps its
        // top row while the highlight is found again by the saved position.
        if (view.toPosition(page_.front().position) != store::ErrorCode::None)
            co_await viewOpenError();
        mode = RefreshMode::InPlace;
    } else {
        co_await resetView();
    }
    page_.clear();
    co_await fillAround(std::move(saved), mode);
}

// Refresh page around the record buffer when the view has just read the record there: it is
// taken as read, the first entry of the page, instead of being read once more.
Task<> Browse::refreshAroundRead() {
    ui::WaitCursor wait;
    page_.startWithRead();
    co_await fillAround(page_.front().position, RefreshMode::FromStart);
}

// The rest of refresh page once the view stands where the page starts: the page filled up (the
// remaining rows the other way when the end came first) and the saved position highlighted.
Task<> Browse::fillAround(store::Position saved, RefreshMode mode) {
    const bool forward = mode != RefreshMode::FromEnd;
    // The page may already hold the record that refreshAroundRead took: with 10 rows visible, 9
    // are still to be read.
    const int unfilled = co_await fill(towards(forward), rows() - page_.count());
    // With a position to keep, a short page is completed from the other side. Starting at record
    // 96 of 100 with 10 rows, the first fill finds 5 and the second adds the 5 before them.
    // Without one, the page began at an end of the view and there is nothing beyond it.
    if (!saved.empty() && unfilled > 0) {
        // Nothing at all was found in the first direction, so there is no entry to read back from.
        // After the reset the opposite fill starts from the other end of the view.
        if (page_.empty())
            co_await resetView();
        co_await fill(towards(!forward), unfilled);
    }
    if (!page_.empty()) {
        if (saved.empty()) {
            page_.setCurrent(mode == RefreshMode::FromEnd ? page_.count() : 1);
        } else {
            // Row 0 means the saved record did not come back, for example because it was deleted;
            // the last row is highlighted instead.
            const int row = page_.rowOf(saved);
            page_.setCurrent(row == 0 ? page_.count() : row);
        }
        showPage();
        page_.copyCurrentToRecord();
        enableUpdateButtons(true);
    } else {
        // No record is left to act on, so the buffer is emptied of the old one and the change and
        // delete buttons are disabled.
        store::clear(file_);
        page_.setCurrent(0);
        showPage();
        list_.setScrollBarShown(false);
        enableUpdateButtons(false);
    }
}

Task<> Browse::locate(bool byPosition) {
    // Finds the place from what the record buffer holds: its position when byPosition is true,
    // otherwise its key value. The caller has to fill the buffer first, with setKeyField or by
    // reading a record.
    co_await applyOrderToView();
    View& view = page_.view();
    store::ErrorCode positioned;
    if (byPosition) {
        positioned = view.toPosition(store::position(*active().settings->key));
    } else {
        // Left as they are, these fields would still hold values of the last record read and take
        // part in the value searched for.
        for (const store::FieldDecl* field : active().blanked)
            writeField(*field, fieldData(file_, *field), {});
        positioned = view.toValue();
    }
    if (positioned != store::ErrorCode::None)
        co_await viewOpenError();
    // Cleared so that refreshPage, when nothing is found, takes its empty-page path and really
    // starts from the end.
    page_.clear();
    // The record found and the page from it are one run of reads.
    store::sendOption(file_, QStringLiteral("QUICKSCAN=on"));
    bool found = false;
    if (!failed_) {
        const store::ErrorCode read = view.next();
        found = read == store::ErrorCode::None;
        // RecordNotAvailable only means that the view has nothing at or after the value, and the
        // last page is shown. Any other error is a failed read.
        if (!found && read != store::ErrorCode::RecordNotAvailable)
            co_await readFailed(store::currentError());
    }
    if (found)
        co_await refreshAroundRead();
    else
        co_await refreshPage(RefreshMode::FromEnd);
    store::sendOption(file_, QStringLiteral("QUICKSCAN=off"));
    postNewSelection();
}

Task<> Browse::locateByValue() {
    return locate(false);
}

Task<> Browse::locateByPosition() {
    return locate(true);
}

// Two reads, the last and the first record of the view; the record buffer is given back as it was.
Task<> Browse::computeDistribution() {
    Order& order = active();
    // Without a text key there are no stops: the thumb is not moved, and drags between the two
    // ends do nothing.
    if (failed_ || !isTextField(*order.keyField))
        co_return;
    // The reads below overwrite the whole record buffer, which may hold the current entry or a
    // record the caller still needs.
    const std::string kept(static_cast<const char*>(file_.buffer), file_.bufferSize);
    const char* keyData = fieldData(file_, *order.keyField);
    const std::size_t width = fieldBytes(*order.keyField);
    store::sendOption(file_, QStringLiteral("QUICKSCAN=on"));
    co_await resetView();
    store::ErrorCode error = page_.view().previous();
    // Copied out because reading the first record replaces the bytes keyData points to.
    const std::string highest(keyData, width);
    if (error == store::ErrorCode::None) {
        co_await resetView();
        error = page_.view().next();
    }
    const std::string lowest(keyData, width);
    std::memcpy(file_.buffer, kept.data(), kept.size());
    if (error != store::ErrorCode::None && error != store::ErrorCode::RecordNotAvailable) {
        co_await readFailed(store::currentError());
        co_return;
    }
    store::sendOption(file_, QStringLiteral("QUICKSCAN=off"));
    // When the view is empty the order keeps the distribution it had.
    if (error == store::ErrorCode::None)
        order.distribution = keyDistribution(lowest, highest, static_cast<int>(width));
}

Task<bool> Browse::forEachRecord(const std::function<void()>& visit) {
    if (failed_)
        co_return false;
    // visit finds each record in the file's buffer, in the active order and within its filter and
    // range. The buffer is put back afterwards, so what visit writes there is lost. True is
    // returned only when the walk reached the end of the view.
    const std::string kept(static_cast<const char*>(file_.buffer), file_.bufferSize);
    store::sendOption(file_, QStringLiteral("QUICKSCAN=on"));
    co_await resetView();
    store::ErrorCode error = store::ErrorCode::None;
    while ((error = page_.view().next()) == store::ErrorCode::None)
        visit();
    std::memcpy(file_.buffer, kept.data(), kept.size());
    if (error != store::ErrorCode::RecordNotAvailable) {
        co_await readFailed(store::currentError());
        co_return false;
    }
    store::sendOption(file_, QStringLiteral("QUICKSCAN=off"));
    co_return true;
}

void Browse::updateThumb() {
    // A page that is not full leaves nothing to scroll to: 7 entries in 10 rows hide the bar. The
    // thumb is worked out from the key in the record buffer, so the current entry must be copied
    // there first; refreshWindow later hands the thumb to the list.
    const bool full = page_.count() == rows();
    list_.setScrollBarShown(full);
    const Order& order = active();
    if (full && order.distribution)
        thumb_ = thumbPosition(*order.distribution, std::string_view(fieldData(file_, *order.keyField),
                                                                     fieldBytes(*order.keyField)));
}

bool Browse::getCurrentRecord() {
    if (page_.empty())
        return false;
    // The user may have moved the highlight since the page last noted it, so the list's choice is
    // taken over when it names an entry.
    const int highlighted = list_.choice();
    if (highlighted >= 1 && highlighted <= page_.count())
        page_.setCurrent(highlighted);
    store::watch(file_);
    if (store::get(file_, page_.entry(page_.current()).position) == store::ErrorCode::None)
        return true;
    // The record could not be read again. The buffer gets the values kept in the page's entry, and
    // false tells the caller that the record itself is not there.
    page_.copyCurrentToRecord();
    return false;
}

void Browse::copyEntryToRecord() {
    page_.copyCurrentToRecord();
}

void Browse::postNewSelection() {
    // One event is enough however many steps ask for it: a Page Down followed by a locator key
    // before the queue is served posts it once. newSelection clears the flag.
    if (newSelectionPending_)
        return;
    newSelectionPending_ = true;
    window_.post(ui::EventKind::NewSelection, settings_.list);
}

int Browse::chooseSortOrder() const {
    if (!settings_.sheet)
        return 1;
    const int tab = window_.control(settings_.sheet).choice();
    // A tab without a sort order of its own falls back to the first: with two orders, tab 3 gives
    // 1.
    return tab >= 1 && tab <= static_cast<int>(orders_.size()) ? tab : 1;
}

void Browse::noteRangeChange() {
    const Order& order = active();
    // Only the flag is set here; refreshWindow stores the new range value and then clears the
    // flag.
    if (order.rangeField &&
        (!order.haveReset || expr::compare(order.settings->range->value(), *order.reset) != 0))
        resetFlag_ = true;
}

void Browse::clearLocator() {
    // The key field is blanked in any case, but the status bar is touched only if the locator had
    // text there, so that another status text is not replaced for nothing.
    const bool shown = !locator_.empty();
    locator_.clear();
    setKeyField({});
    if (shown)
        showLocator();
}

// The locator's text in the status bar while it is not empty, the list's own status text after.
void Browse::showLocator() {
    window_.showStatus(locator_.empty() ? list_.statusText() : locator_.text());
}

void Browse::setKeyField(const QString& text) {
    writeField(*active().keyField, fieldData(file_, *active().keyField), expr::Value::text(text));
}

QString Browse::keyFieldText() const {
    return fieldValue(*active().keyField, fieldData(file_, *active().keyField)).toText();
}

Task<> Browse::refreshWindow() {
    if (validating_)
        co_return;
    previousSortOrder_ = sortOrder_;
    sortOrder_ = chooseSortOrder();
    noteRangeChange();
    const bool orderChanged = sortOrder_ != previousSortOrder_;
    // On the first refresh the key fields hold what the caller left for a selection to open on.
    if (orderChanged && previousSortOrder_ != 0 && active().settings->locator == LocatorKind::Incremental)
        clearLocator();
    if (orderChanged && previousSortOrder_ != 0)
        hooks_->sortOrderChanged(*this, previousSortOrder_);
    const bool rebuild = orderChanged || resetFlag_ || forced_ || procedure_.forceRefresh();
    if (rebuild) {
        Order& order = active();
        // Stored before the view is reset, because applyOrderToView takes the range from this
        // value.
        if (order.rangeField) {
            *order.reset = order.settings->range->value();
            order.haveReset = true;
        }
        // Brings the highlighted record into the buffer before the page is rebuilt, so that locate
        // can look for it. On the first refresh the page is empty and the buffer stays as the
        // caller left it.
        const bool highlighted = getCurrentRecord();
        co_await resetView();
        // The first refresh starts at the top unless a record is being selected, in which case it
        // opens on the caller's key value. Later only a changed range goes back to the top; a new
        // order or a forced refresh stays by the highlighted record.
        const bool fromStart = previousSortOrder_ == 0 ? !selecting() : resetFlag_;
        resetFlag_ = false;
        if (fromStart) {
            page_.clear();
            co_await refreshPage(RefreshMode::FromStart);
            postNewSelection();
        } else {
            // In the same order the highlighted record is found by its position: its key value
            // alone would find the first of the records that share it.
            co_await locate(highlighted && !orderChanged);
        }
        page_.copyCurrentToRecord();
        co_await computeDistribution();
    } else {
        page_.copyCurrentToRecord();
    }
    list_.setThumb(thumb_);
    showPage();
    forced_ = false;
    procedure_.clearForceRefresh();
    // Called last, when the page, the distribution and the highlight are all in place.
    if (rebuild)
        co_await hooks_->pageRebuilt(*this);
}

void Browse::setForceRefresh() {
    forced_ = true;
}

void Browse::setValidating(bool validating) {
    validating_ = validating;
}

// ---- events ---------------------------------------------------------------------------------------

Task<bool> Browse::handle(const ui::Event& event) {
    const bool hooked = co_await hooks_->event(*this, event);
    if (hooked)
        co_return true;
    // Tested without regard to the control, since the key is alerted on the window.
    if (event.is(ui::EventKind::AlertKey) && event.key == ui::F8Key && formats_) {
        switchFormats();
        co_return true;
    }
    if (event.control == settings_.list) {
        if (event.is(ui::EventKind::NewSelection)) {
            co_await newSelection(event.key);
            co_return true;
        }
        if (scrollKind(event.kind)) {
            co_await scroll(event.kind);
            co_return true;
        }
        if (event.is(ui::EventKind::ScrollDrag)) {
            co_await thumbDrag(event.value);
            co_return true;
        }
        if (event.is(ui::EventKind::AlertKey)) {
            co_await alertKey(event);
            co_return true;
        }
    }
    if (settings_.sheet && event.is(ui::EventKind::NewSelection, settings_.sheet)) {
        co_await refreshWindow();
        co_return true;
    }
    if (event.is(ui::EventKind::Accepted)) {
        const bool handled = co_await buttonAccepted(event.control);
        co_return handled;
    }
    co_return false;
}

Task<> Browse::newSelection(int key) {
    // Cleared before anything else, so that the steps below can post a new selection again.
    newSelectionPending_ = false;
    if (key == ui::MouseRight) {
        co_await actions_.popup(window_, !page_.empty(), selecting());
        co_return;
    }
    if (page_.empty())
        co_return;
    // The user moved the highlight (the engine's own new selections carry no key): what was typed
    // no longer goes with the highlighted entry.
    if (key != 0 && active().settings->locator == LocatorKind::Incremental)
        clearLocator();
    const int highlighted = list_.choice();
    if (highlighted >= 1 && highlighted <= page_.count())
        page_.setCurrent(highlighted);
    page_.copyCurrentToRecord();
    updateThumb();
    co_await refreshWindow();
}

Task<> Browse::scroll(ui::EventKind kind) {
    if (page_.empty())
        co_return;
    const int pageRows = rows();
    switch (kind) {
    case ui::EventKind::ScrollLineUp:
    case ui::EventKind::ScrollLineDown:
        co_await lineMove(kind == ui::EventKind::ScrollLineDown);
        break;
    case ui::EventKind::ScrollPageUp:
    case ui::EventKind::ScrollPageDown: {
        const bool forward = kind == ui::EventKind::ScrollPageDown;
        const int unfilled = co_await fill(towards(forward), pageRows);
        const int current = page_.current();
        // When records run out, the highlight moves by the missing rows. Paging down 10 rows with
        // 4 records left from row 3 gives min(3 + 6, 10) = 9; with none left it lands on the last
        // row. A full page leaves the row as it was.
        page_.setCurrent(forward ? std::min(current + unfilled, page_.count())
                                 : std::max(current - unfilled, 1));
        break;
    }
    default: {
        const bool forward = kind == ui::EventKind::ScrollTop;
        page_.clear();
        co_await resetView();
        co_await fill(towards(forward), pageRows);
        // An empty view gives row 0 in both directions.
        page_.setCurrent(forward ? std::min(1, page_.count()) : page_.count());
        break;
    }
    }
    showPage();
    postNewSelection();
    // This also blanks the key in the record buffer; the new selection posted above copies the
    // current entry back.
    if (active().settings->locator == LocatorKind::Incremental)
        clearLocator();
}

// Within the page the highlight moves; on its edge the page shifts by one record.
Task<> Browse::lineMove(bool down) {
    const int current = page_.current();
    const bool atEdge = down ? current >= page_.count() : current <= 1;
    if (!atEdge) {
        page_.setCurrent(current + (down ? 1 : -1));
        co_return;
    }
    // An unfilled row means the end of the view was reached, and the highlight stays. Otherwise it
    // goes to the record just brought in at the edge.
    const int unfilled = co_await fill(towards(down), 1);
    if (unfilled == 0)
        page_.setCurrent(down ? page_.count() : 1);
}

Task<> Browse::thumbDrag(int position) {
    if (position <= 1) {
        co_await scroll(ui::EventKind::ScrollTop);
    } else if (position == DistributionStops) {
        co_await scroll(ui::EventKind::ScrollBottom);
    } else if (const Order& order = active(); order.distribution && position < DistributionStops) {
        // Stops are numbered from 1 and stored from 0, so a drag to 50 uses element 49 and opens
        // the page at the first record at or after that key value.
        setKeyField(fromCp1252((*order.distribution)[static_cast<std::size_t>(position - 1)]));
        co_await locate(false);
    }
}

Task<> Browse::alertKey(const ui::Event& event) {
    switch (event.key) {
    // Keys are turned into button presses instead of acting directly, so they take the same way
    // through handle as a click. While selecting, a double click presses the select button rather
    // than change.
    case ui::MouseLeftDouble:
        postButton(selecting() ? settings_.buttons.select : actions_.buttonFor(Action::Change));
        break;
    case ui::InsertKey:
        postButton(actions_.buttonFor(Action::Insert));
        break;
    case ui::DeleteKey:
        postButton(actions_.buttonFor(Action::Delete));
        break;
    case ui::CtrlEnterKey:
        postButton(actions_.buttonFor(Action::Change));
        break;
    default:
        if (page_.empty())
            break;
        if (active().settings->locator == LocatorKind::Incremental)
            co_await incrementalLocator(event);
        else if (active().settings->locator == LocatorKind::Step)
            co_await stepLocator(event);
        break;
    }
    postNewSelection();
}

Task<> Browse::incrementalLocator(const ui::Event& event) {
    const QString typed = event.key == ui::SpaceKey ? QStringLiteral(" ") : event.text;
    const bool changed = event.key == ui::BackspaceKey
                             ? locator_.erase()
                             : locator_.type(typed, active().settings->locatorLength);
    // A key that leaves the text as it was causes no reads.
    if (!changed)
        co_return;
    showLocator();
    setKeyField(locator_.text());
    co_await locate(false);
}

Task<> Browse::stepLocator(const ui::Event& event) {
    if (!printable(event.text))
        co_return;
    page_.copyCurrentToRecord();
    // Typing the same letter again steps through the records that match it. With ALBA, ANA and
    // BETO, an A on ALBA goes to ANA; the next A reaches BETO, which does not match, so the search
    // by value returns to ALBA.
    if (stepMatches(keyFieldText(), event.text)) {
        co_await lineMove(true);
        page_.copyCurrentToRecord();
    }
    if (!stepMatches(keyFieldText(), event.text)) {
        setKeyField(event.text);
        co_await locate(false);
    } else {
        showPage();
    }
}

// The entries formatted in the pictures of the list's format as it is now.
void Browse::takeListPictures() {
    std::vector<Picture> pictures;
    for (const ListColumn& column : list_.format().columns)
        pictures.push_back(column.picture);
    page_.setPictures(std::move(pictures));
}

void Browse::switchFormats() {
    // Needs formats_ to be set, which handle checks first. The pictures must follow each change of
    // format, or the cells would keep the old formatting.
    list_.setFormat(formats_->switchFormat());
    takeListPictures();
    showPage();
}

void Browse::postButton(int button) {
    if (button)
        window_.post(ui::EventKind::Accepted, button);
}

Task<bool> Browse::buttonAccepted(int control) {
    const Buttons& buttons = settings_.buttons;
    // Must come first: a button the browse does not have is numbered 0, and control 0 would
    // otherwise match it.
    if (control == 0)
        co_return false;
    if (control == buttons.select) {
        co_await select();
    } else if (const Action update = actions_.updateAction(control); update != Action::None) {
        co_await callUpdate(update);
    } else if (control == buttons.close) {
        closeWith(ResponseCancelled);
    } else if (control == buttons.help) {
        getCurrentRecord();
        ui::showHelpTopic(procedure_.name());
    } else {
        co_return false;
    }
    co_return true;
}

Task<> Browse::callUpdate(Action action) {
    const bool current = getCurrentRecord();
    if (action != Action::Insert && !current) {
        co_await recordGone(action);
        co_return;
    }
    if (action == Action::Insert) {
        // The insert starts from an empty record, and only then does the hook put in its initial
        // values; the other order would wipe them.
        store::clear(file_);
        hooks_->primeInsert(*this);
    }
    const bool completed = co_await actions_.callUpdate(action);
    if (completed)
        completedRequest_ = Actions::requestOf(action);
    co_await resetView();
    if (completed && action != Action::Delete) {
        // The buffer holds the record as the update left it, so it is found by its position even
        // if its key, and so its place in the order, has changed.
        co_await locate(true);
    } else {
        // The deleted entry leaves the page first, so that refreshPage takes the position to keep
        // from an entry that still exists. If it was the only one, the view is reset instead.
        if (completed && page_.currentValid())
            page_.erase(page_.current());
        co_await refreshPage(RefreshMode::InPlace);
    }
    // The update may have changed the first or last key, and with them every stop between.
    co_await computeDistribution();
    postNewSelection();
    list_.focus();
    co_await refreshWindow();
    co_await hooks_->pageRebuilt(*this);
}

// The highlighted record was deleted by someone else: the message that says so with the failed
// read's error (17 for a delete, 35 otherwise), then the page read again around it.
Task<> Browse::recordGone(Action action) {
    // Change or delete on an empty list ends here without a message.
    if (page_.empty())
        co_return;
    co_await StandardMessage(action == Action::Delete ? DeleteErrorMessage : RecordRetrievalErrorMessage,
                             QString::fromLatin1(file_.label));
    co_await refreshPage(RefreshMode::InPlace);
    postNewSelection();
}

Task<> Browse::select() {
    if (!getCurrentRecord()) {
        co_await recordGone(Action::Select);
        co_return;
    }
    closeWith(ResponseCompleted);
}

void Browse::closeWith(std::int32_t response) {
    // Reads the highlighted record so that the caller finds it in the file's buffer, also when the
    // browse is cancelled.
    getCurrentRecord();
    procedure_.setResponse(response);
    procedure_.close();
}

// ---- state ----------------------------------------------------------------------------------------

QString Browse::locatorText() const {
    return locator_.text();
}

int Browse::locatorLength() const {
    return locator_.length();
}

void Browse::setLocator(const QString& text, int length) {
    // Sets the text, the status bar and the key field but does not move the page; the caller has
    // to locate afterwards.
    locator_.set(text, length, active().settings->locatorLength);
    showLocator();
    setKeyField(locator_.text());
}

Procedure& Browse::procedure() const {
    return procedure_;
}

ui::Window& Browse::window() const {
    return window_;
}

ui::ListControl& Browse::list() const {
    return list_;
}

const BrowseSettings& Browse::settings() const {
    return settings_;
}

// R, read from the list each time it is needed, so that it follows resizing (of the window, or of
// the columns when that brings the list's horizontal scroll bar).
int Browse::rows() const {
    return list_.visibleRows();
}

int Browse::entryCount() const {
    return page_.count();
}

int Browse::currentRow() const {
    return page_.current();
}

int Browse::sortOrder() const {
    return sortOrder_;
}

int Browse::thumb() const {
    return thumb_;
}

const Distribution* Browse::distribution() const {
    const auto& stops = active().distribution;
    // Null until the active order has a distribution. The pointer goes into the order's own
    // storage, so the contents change when the distribution is computed again.
    return stops ? &*stops : nullptr;
}

store::Position Browse::entryPosition(int row) const {
    return page_.entry(row).position;
}

expr::Value Browse::entryField(int row, const QString& name) const {
    return page_.field(row, name);
}

QStringList Browse::queueFieldNames() const {
    return page_.fieldNames();
}

QString Browse::popupText() const {
    return actions_.popupText(!page_.empty(), selecting());
}

} // namespace orv::browse
