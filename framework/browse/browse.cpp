#include "framework/browse/browse.h"

#include "framework/browse/field_values.h"
#include "framework/browse/view.h"
#include "framework/field_bindings.h"
#include "framework/standard_message.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/list_control.h"
#include "ui/popup.h"
#include "ui/wait_cursor.h"
#include "ui/window.h"
#include "values/cp1252.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <utility>

namespace orv::browse {
namespace {

constexpr int RecordRetrievalErrorMessage = 35;
constexpr int ViewOpenErrorMessage = 36;
constexpr int MaxLocatorLength = 255;

// One field of a page entry: where it comes from and where it sits in the entry's bytes.
struct QueueField {
    const store::FieldDecl* field;
    std::size_t offset;
    QString name; // BRW1::PRO:CODIGO
};

struct Entry {
    std::string fields;
    std::uint8_t mark = 0; // BRW1::MARK, never set by this program
    store::Position position;
    QStringList cells; // the fields as the list shows them, formatted once
};

struct OrderState {
    const SortOrder* settings;
    const store::FieldDecl* keyField;
    const store::FieldDecl* rangeField = nullptr;
    std::vector<const store::FieldDecl*> blanked;
    std::shared_ptr<expr::Value> reset = std::make_shared<expr::Value>(); // the reset field
    bool haveReset = false;
    bool filterParsed = false;
    expr::Expression filter;
    std::optional<Distribution> distribution;
};

bool printable(const QString& text) {
    return text.size() == 1 && text[0].isPrint();
}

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

} // namespace

ValueSource fieldSource(FieldRef field) {
    const store::FieldDecl* decl = &field.declaration();
    const char* data = field.data();
    return [decl, data] { return fieldValue(*decl, data); };
}

Task<bool> BrowseHooks::event(Browse&, const ui::Event&) {
    co_return false;
}

void BrowseHooks::primeInsert(Browse&) {}

Task<> BrowseHooks::pageRebuilt(Browse&) {
    co_return;
}

void BrowseHooks::sortOrderChanged(Browse&, int) {}

struct Browse::Engine {
    Engine(Browse& owner, Procedure& procedure, const BrowseSettings& settings);

    Browse& owner;
    Procedure& procedure;
    const BrowseSettings& settings;
    const store::FileDecl& file;
    ui::Window& window;
    ui::ListControl& list;
    std::vector<QueueField> queue;
    std::size_t entrySize = 0;
    std::vector<OrderState> orders;
    View view;

    std::deque<Entry> page;
    int currentRow = 0;
    int rowsToFill = 0;
    bool forward = true;
    bool addToPage = true;
    int sortOrder = 0;
    int previousSortOrder = 0;
    bool resetFlag = false;
    bool newSelectionPending = false;
    bool forced = false;
    bool validating = false;
    bool failed = false;    // a read failed: a close is posted and nothing more is read
    bool pageDirty = false; // the list does not show the page as it is
    QString locator;
    int locatorLength = 0;
    int thumb = 0;
    std::optional<settings::ListLayout> formats;
    std::unique_ptr<BrowseHooks> hooks;
    std::int32_t completedRequest = RequestNone;

    // ---- set-up -------------------------------------------------------------------------------
    const store::FieldDecl& ownField(FieldRef field) const;
    void addQueueField(FieldRef field);
    OrderState makeOrder(const SortOrder& order);
    OrderState& active() { return orders[static_cast<std::size_t>(std::max(sortOrder, 1) - 1)]; }
    const OrderState& active() const { return orders[static_cast<std::size_t>(std::max(sortOrder, 1) - 1)]; }
    void prepare();

    // ---- page entries -------------------------------------------------------------------------
    int count() const { return static_cast<int>(page.size()); }
    // R, read from the list each time it is needed, so that it follows resizing (of the window, or
    // of the columns when that brings the list's horizontal scroll bar).
    int rows() const { return list.visibleRows(); }
    Entry makeEntry() const;
    void copyToRecord(const Entry& entry) const;
    void copyEntryToRecord() const;
    QStringList cellsOf(const Entry& entry) const;
    std::vector<QStringList> displayRows() const;
    void showPage();
    void syncCurrentRow();
    void enableUpdateButtons(bool enabled);

    // ---- view ---------------------------------------------------------------------------------
    Task<> applyOrderToView();
    Task<> resetView();
    Task<> viewOpenError();
    Task<> readFailed(store::StoreError error);

    // ---- the algorithms -----------------------------------------------------------------------
    Task<> fillPage();
    Task<> refreshPage(RefreshMode mode);
    Task<> refreshAroundRead();
    Task<> fillAround(store::Position saved, RefreshMode mode);
    Task<> locate(bool byPosition);
    Task<> computeDistribution();
    Task<bool> forEachRecord(const std::function<void()>& visit);
    void updateThumb();
    bool getCurrentRecord();
    void postNewSelection();
    Task<> refreshWindow();
    int chooseSortOrder() const;
    void noteRangeChange();
    void clearLocator();
    void setKeyField(const QString& text);
    QString keyFieldText() const;

    // ---- events -------------------------------------------------------------------------------
    Task<bool> handle(const ui::Event& event);
    Task<> newSelection(int key);
    Task<> scroll(ui::EventKind kind);
    Task<> lineMove(bool down);
    Task<> thumbDrag(int position);
    Task<> alertKey(const ui::Event& event);
    Task<> incrementalLocator(const ui::Event& event);
    Task<> stepLocator(const ui::Event& event);
    void switchFormats();
    bool actionAvailable(Action action) const;
    int buttonFor(Action action) const;
    void postButton(int button);
    QString popupText() const;
    Task<> popup();
    Task<bool> buttonAccepted(int control);
    Task<> callUpdate(Action action);
    Task<> recordGone();
    Task<> select();
    void closeWith(std::int32_t response);
};

// ---- set-up ---------------------------------------------------------------------------------------

Browse::Engine::Engine(Browse& owner, Procedure& procedure, const BrowseSettings& settings)
    : owner(owner), procedure(procedure), settings(settings), file(*settings.file),
      window(procedure.window()), list(procedure.window().list(settings.list)), view(*settings.file),
      hooks(settings.hooks ? settings.hooks() : std::make_unique<BrowseHooks>()) {
    for (FieldRef field : settings.columns)
        addQueueField(field);
    for (FieldRef field : settings.carried)
        addQueueField(field);
    if (settings.orders.empty())
        throw std::invalid_argument("a browse needs a sort order");
    for (const SortOrder& order : settings.orders)
        orders.push_back(makeOrder(order));
}

const store::FieldDecl& Browse::Engine::ownField(FieldRef field) const {
    if (&field.file() != &file)
        throw std::invalid_argument(std::string("field ") + field.name() + " is not one of " + file.label);
    return field.declaration();
}

void Browse::Engine::addQueueField(FieldRef ref) {
    const store::FieldDecl& field = ownField(ref);
    queue.push_back({&field, entrySize,
                     QStringLiteral("BRW%1::%2:%3")
                         .arg(settings.number)
                         .arg(QString::fromLatin1(file.prefix), QString::fromLatin1(field.name))});
    entrySize += fieldBytes(field);
}

OrderState Browse::Engine::makeOrder(const SortOrder& order) {
    OrderState state{.settings = &order, .keyField = &ownField(order.field)};
    for (FieldRef field : order.blankOnLocate)
        state.blanked.push_back(&ownField(field));
    if (order.range) {
        const store::FieldDecl& field = ownField(order.range->field);
        const auto index = static_cast<std::uint16_t>(&field - file.fields.data());
        if (order.key->components.empty() || order.key->components.front().field != index)
            throw std::invalid_argument(std::string("range field ") + field.name + " does not lead its key");
        state.rangeField = &field;
        if (!order.range->resetName.isEmpty()) {
            std::shared_ptr<expr::Value> reset = state.reset;
            procedure.scope().bind(order.range->resetName, [reset] { return *reset; });
        }
    }
    return state;
}

void Browse::Engine::prepare() {
    page.clear();
    currentRow = 0;
    addToPage = true;
    if (const int select = settings.buttons.select) {
        const bool selecting = procedure.request() == RequestSelect;
        window.control(select).setHidden(!selecting);
        window.control(select).setEnabled(selecting);
    }
    if (settings.listFormats) {
        formats.emplace(procedure.name(), *settings.listFormats, list.layout().format);
        list.setFormat(formats->user());
        window.alertKey(ui::F8Key);
    }
    for (int key : {ui::MouseLeftDouble, ui::BackspaceKey, ui::SpaceKey, ui::InsertKey, ui::DeleteKey,
                    ui::CtrlEnterKey})
        list.alertKey(key);
}

Entry Browse::Engine::makeEntry() const {
    Entry entry;
    entry.fields.resize(entrySize);
    for (const QueueField& field : queue)
        std::memcpy(entry.fields.data() + field.offset, fieldData(file, *field.field),
                    fieldBytes(*field.field));
    entry.position = view.position();
    entry.cells = cellsOf(entry);
    return entry;
}

void Browse::Engine::copyToRecord(const Entry& entry) const {
    for (const QueueField& field : queue)
        std::memcpy(fieldData(file, *field.field), entry.fields.data() + field.offset,
                    fieldBytes(*field.field));
}

void Browse::Engine::copyEntryToRecord() const {
    if (currentRow >= 1 && currentRow <= count())
        copyToRecord(page[static_cast<std::size_t>(currentRow - 1)]);
}

// Column i shows the i-th shown field in the picture of the list format's column i.
QStringList Browse::Engine::cellsOf(const Entry& entry) const {
    const std::vector<ListColumn>& columns = list.format().columns;
    const std::size_t shown = std::min(columns.size(), settings.columns.size());
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(shown));
    for (std::size_t i = 0; i < shown; ++i)
        cells.append(formatField(*queue[i].field, entry.fields.data() + queue[i].offset, columns[i].picture));
    return cells;
}

std::vector<QStringList> Browse::Engine::displayRows() const {
    std::vector<QStringList> rows;
    rows.reserve(page.size());
    for (const Entry& entry : page)
        rows.push_back(entry.cells);
    return rows;
}

// Highlights the current row, first giving the list the page when it changed (which keeps the
// highlight on its row number: often the current row already).
void Browse::Engine::showPage() {
    if (pageDirty) {
        list.setRows(displayRows());
        pageDirty = false;
        if (list.choice() == currentRow)
            return;
    }
    list.setChoice(currentRow);
}

void Browse::Engine::syncCurrentRow() {
    const int highlighted = list.choice();
    if (highlighted >= 1 && highlighted <= count())
        currentRow = highlighted;
}

void Browse::Engine::enableUpdateButtons(bool enabled) {
    for (int button : {settings.buttons.change, settings.buttons.remove}) {
        if (button)
            window.control(button).setEnabled(enabled);
    }
}

// ---- view ---------------------------------------------------------------------------------------

// The active order's key, filter and range into the view. The filter is parsed on first use, when
// every name it uses has been bound; a text that does not parse is reported and ignored.
Task<> Browse::Engine::applyOrderToView() {
    OrderState& order = active();
    const bool parseNow = !order.filterParsed && !order.settings->filter.isEmpty();
    if (parseNow)
        order.filter = expr::Expression::parse(order.settings->filter, procedure.scope());
    order.filterParsed = true;
    view.setOrder(*order.settings->key, &order.filter);
    view.setRange(order.rangeField, *order.reset);
    if (parseNow && !order.filter.isValid())
        co_await viewOpenError();
}

Task<> Browse::Engine::resetView() {
    co_await applyOrderToView();
    if (view.reset() != store::ErrorCode::None)
        co_await viewOpenError();
}

Task<> Browse::Engine::viewOpenError() {
    co_await StandardMessage(ViewOpenErrorMessage);
}

Task<> Browse::Engine::readFailed(store::StoreError error) {
    failed = true;
    store::sendOption(file, QStringLiteral("QUICKSCAN=off"));
    store::setCurrentError(error);
    co_await StandardMessage(RecordRetrievalErrorMessage, QString::fromLatin1(file.label));
    procedure.close();
}

// ---- the algorithms -------------------------------------------------------------------------------

Task<> Browse::Engine::fillPage() {
    if (failed)
        co_return;
    const int pageRows = rows();
    // Every read but the first continues after the one before: the driver may keep its cursor.
    const bool hinted = rowsToFill > 1;
    if (hinted)
        store::sendOption(file, QStringLiteral("QUICKSCAN=on"));
    // A fill from a page entry reads on past the entry at the far end, which the page holds: the
    // records it reads are those that followed that entry when it was read again and skipped.
    if (!page.empty() &&
        view.pastPosition(forward ? page.back().position : page.front().position) != store::ErrorCode::None)
        co_await viewOpenError();
    while (rowsToFill > 0) {
        const store::ErrorCode error = forward ? view.next() : view.previous();
        if (error == store::ErrorCode::RecordNotAvailable)
            break;
        if (error != store::ErrorCode::None) {
            co_await readFailed(store::currentError());
            co_return;
        }
        if (addToPage) {
            while (count() >= pageRows)
                forward ? page.pop_front() : page.pop_back();
            forward ? page.push_back(makeEntry()) : page.push_front(makeEntry());
            pageDirty = true;
        }
        --rowsToFill;
    }
    if (hinted)
        store::sendOption(file, QStringLiteral("QUICKSCAN=off"));
    addToPage = true;
}

Task<> Browse::Engine::refreshPage(RefreshMode mode) {
    ui::WaitCursor wait;
    store::Position saved;
    if (mode == RefreshMode::AroundRecord) {
        saved = view.position();
        if (view.toPosition(saved) != store::ErrorCode::None)
            co_await viewOpenError();
        mode = RefreshMode::FromStart;
    } else if (!page.empty()) {
        saved = page[static_cast<std::size_t>(std::clamp(currentRow, 1, count()) - 1)].position;
        if (view.toPosition(page.front().position) != store::ErrorCode::None)
            co_await viewOpenError();
        mode = RefreshMode::InPlace;
    } else {
        co_await resetView();
    }
    page.clear();
    pageDirty = true;
    co_await fillAround(std::move(saved), mode);
}

// Refresh page around the record buffer when the view has just read the record there: it is
// taken as read, the first entry of the page, instead of being read once more.
Task<> Browse::Engine::refreshAroundRead() {
    ui::WaitCursor wait;
    page.clear();
    page.push_back(makeEntry());
    pageDirty = true;
    co_await fillAround(page.front().position, RefreshMode::FromStart);
}

// The rest of refresh page once the view stands where the page starts: the page filled up (the
// remaining rows the other way when the end came first) and the saved position highlighted.
Task<> Browse::Engine::fillAround(store::Position saved, RefreshMode mode) {
    rowsToFill = rows() - count();
    forward = mode != RefreshMode::FromEnd;
    co_await fillPage();
    if (!saved.empty() && rowsToFill > 0) {
        if (page.empty())
            co_await resetView();
        forward = !forward;
        co_await fillPage();
    }
    if (!page.empty()) {
        if (saved.empty()) {
            currentRow = mode == RefreshMode::FromEnd ? count() : 1;
        } else {
            const auto found = std::find_if(page.begin(), page.end(),
                                            [&saved](const Entry& entry) { return entry.position == saved; });
            currentRow = found == page.end() ? count() : static_cast<int>(found - page.begin()) + 1;
        }
        showPage();
        copyEntryToRecord();
        enableUpdateButtons(true);
    } else {
        store::clear(file);
        currentRow = 0;
        showPage();
        list.setScrollBarShown(false);
        enableUpdateButtons(false);
    }
}

Task<> Browse::Engine::locate(bool byPosition) {
    co_await applyOrderToView();
    store::ErrorCode positioned;
    if (byPosition) {
        positioned = view.toPosition(store::position(*active().settings->key));
    } else {
        for (const store::FieldDecl* field : active().blanked)
            writeField(*field, fieldData(file, *field), {});
        positioned = view.toValue();
    }
    if (positioned != store::ErrorCode::None)
        co_await viewOpenError();
    page.clear();
    pageDirty = true;
    // The record found and the page from it are one run of reads.
    store::sendOption(file, QStringLiteral("QUICKSCAN=on"));
    addToPage = false;
    rowsToFill = 1;
    forward = true;
    co_await fillPage();
    addToPage = true;
    if (rowsToFill == 0)
        co_await refreshAroundRead();
    else
        co_await refreshPage(RefreshMode::FromEnd);
    store::sendOption(file, QStringLiteral("QUICKSCAN=off"));
    postNewSelection();
}

// Two reads, the last and the first record of the view; the record buffer is given back as it was.
Task<> Browse::Engine::computeDistribution() {
    OrderState& order = active();
    if (failed || !isTextField(*order.keyField))
        co_return;
    const std::string kept(static_cast<const char*>(file.buffer), file.bufferSize);
    const char* keyData = fieldData(file, *order.keyField);
    const std::size_t width = fieldBytes(*order.keyField);
    store::sendOption(file, QStringLiteral("QUICKSCAN=on"));
    co_await resetView();
    store::ErrorCode error = view.previous();
    const std::string highest(keyData, width);
    if (error == store::ErrorCode::None) {
        co_await resetView();
        error = view.next();
    }
    const std::string lowest(keyData, width);
    std::memcpy(file.buffer, kept.data(), kept.size());
    if (error != store::ErrorCode::None && error != store::ErrorCode::RecordNotAvailable) {
        co_await readFailed(store::currentError());
        co_return;
    }
    store::sendOption(file, QStringLiteral("QUICKSCAN=off"));
    if (error == store::ErrorCode::None)
        order.distribution = keyDistribution(lowest, highest, static_cast<int>(width));
}

Task<bool> Browse::Engine::forEachRecord(const std::function<void()>& visit) {
    if (failed)
        co_return false;
    const std::string kept(static_cast<const char*>(file.buffer), file.bufferSize);
    store::sendOption(file, QStringLiteral("QUICKSCAN=on"));
    co_await resetView();
    store::ErrorCode error = store::ErrorCode::None;
    while ((error = view.next()) == store::ErrorCode::None)
        visit();
    std::memcpy(file.buffer, kept.data(), kept.size());
    if (error != store::ErrorCode::RecordNotAvailable) {
        co_await readFailed(store::currentError());
        co_return false;
    }
    store::sendOption(file, QStringLiteral("QUICKSCAN=off"));
    co_return true;
}

void Browse::Engine::updateThumb() {
    const bool full = count() == rows();
    list.setScrollBarShown(full);
    const OrderState& order = active();
    if (full && order.distribution)
        thumb = thumbPosition(*order.distribution, std::string_view(fieldData(file, *order.keyField),
                                                                    fieldBytes(*order.keyField)));
}

bool Browse::Engine::getCurrentRecord() {
    if (page.empty())
        return false;
    syncCurrentRow();
    store::watch(file);
    if (store::get(file, page[static_cast<std::size_t>(currentRow - 1)].position) == store::ErrorCode::None)
        return true;
    copyEntryToRecord();
    return false;
}

void Browse::Engine::postNewSelection() {
    if (newSelectionPending)
        return;
    newSelectionPending = true;
    window.post(ui::EventKind::NewSelection, settings.list);
}

int Browse::Engine::chooseSortOrder() const {
    if (!settings.sheet)
        return 1;
    const int tab = window.control(settings.sheet).choice();
    return tab >= 1 && tab <= static_cast<int>(orders.size()) ? tab : 1;
}

void Browse::Engine::noteRangeChange() {
    const OrderState& order = active();
    if (order.rangeField &&
        (!order.haveReset || expr::compare(order.settings->range->value(), *order.reset) != 0))
        resetFlag = true;
}

void Browse::Engine::clearLocator() {
    locator.clear();
    locatorLength = 0;
    setKeyField({});
}

void Browse::Engine::setKeyField(const QString& text) {
    writeField(*active().keyField, fieldData(file, *active().keyField), expr::Value::text(text));
}

QString Browse::Engine::keyFieldText() const {
    return fieldValue(*active().keyField, fieldData(file, *active().keyField)).toText();
}

Task<> Browse::Engine::refreshWindow() {
    if (validating)
        co_return;
    previousSortOrder = sortOrder;
    sortOrder = chooseSortOrder();
    noteRangeChange();
    const bool orderChanged = sortOrder != previousSortOrder;
    // On the first refresh the key fields hold what the caller left for a selection to open on.
    if (orderChanged && previousSortOrder != 0 && active().settings->locator == LocatorKind::Incremental)
        clearLocator();
    if (orderChanged && previousSortOrder != 0)
        hooks->sortOrderChanged(owner, previousSortOrder);
    const bool rebuild = orderChanged || resetFlag || forced || procedure.forceRefresh();
    if (rebuild) {
        OrderState& order = active();
        if (order.rangeField) {
            *order.reset = order.settings->range->value();
            order.haveReset = true;
        }
        getCurrentRecord();
        co_await resetView();
        const bool fromStart = previousSortOrder == 0 ? procedure.request() != RequestSelect : resetFlag;
        resetFlag = false;
        if (fromStart) {
            page.clear();
            co_await refreshPage(RefreshMode::FromStart);
            postNewSelection();
        } else {
            co_await locate(false);
        }
        copyEntryToRecord();
        co_await computeDistribution();
    } else {
        copyEntryToRecord();
    }
    list.setThumb(thumb);
    showPage();
    forced = false;
    procedure.clearForceRefresh();
    if (rebuild)
        co_await hooks->pageRebuilt(owner);
}

// ---- events ---------------------------------------------------------------------------------------

Task<bool> Browse::Engine::handle(const ui::Event& event) {
    const bool hooked = co_await hooks->event(owner, event);
    if (hooked)
        co_return true;
    if (event.is(ui::EventKind::AlertKey) && event.key == ui::F8Key && formats) {
        switchFormats();
        co_return true;
    }
    if (event.control == settings.list) {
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
    if (settings.sheet && event.is(ui::EventKind::NewSelection, settings.sheet)) {
        co_await refreshWindow();
        co_return true;
    }
    if (event.is(ui::EventKind::Accepted)) {
        const bool handled = co_await buttonAccepted(event.control);
        co_return handled;
    }
    co_return false;
}

Task<> Browse::Engine::newSelection(int key) {
    newSelectionPending = false;
    if (key == ui::MouseRight) {
        co_await popup();
        co_return;
    }
    if (page.empty())
        co_return;
    syncCurrentRow();
    copyEntryToRecord();
    updateThumb();
    co_await refreshWindow();
}

Task<> Browse::Engine::scroll(ui::EventKind kind) {
    if (page.empty())
        co_return;
    const int pageRows = rows();
    switch (kind) {
    case ui::EventKind::ScrollLineUp:
    case ui::EventKind::ScrollLineDown:
        co_await lineMove(kind == ui::EventKind::ScrollLineDown);
        break;
    case ui::EventKind::ScrollPageUp:
    case ui::EventKind::ScrollPageDown: {
        forward = kind == ui::EventKind::ScrollPageDown;
        rowsToFill = pageRows;
        co_await fillPage();
        const int unfilled = rowsToFill;
        currentRow = forward ? std::min(currentRow + unfilled, count()) : std::max(currentRow - unfilled, 1);
        break;
    }
    default: {
        forward = kind == ui::EventKind::ScrollTop;
        page.clear();
        pageDirty = true;
        co_await resetView();
        rowsToFill = pageRows;
        co_await fillPage();
        currentRow = forward ? std::min(1, count()) : count();
        break;
    }
    }
    showPage();
    postNewSelection();
    if (active().settings->locator == LocatorKind::Incremental)
        clearLocator();
}

// Within the page the highlight moves; on its edge the page shifts by one record.
Task<> Browse::Engine::lineMove(bool down) {
    const bool atEdge = down ? currentRow >= count() : currentRow <= 1;
    if (!atEdge) {
        currentRow += down ? 1 : -1;
        co_return;
    }
    forward = down;
    rowsToFill = 1;
    co_await fillPage();
    if (rowsToFill == 0)
        currentRow = down ? count() : 1;
}

Task<> Browse::Engine::thumbDrag(int position) {
    if (position <= 1) {
        co_await scroll(ui::EventKind::ScrollTop);
    } else if (position == DistributionStops) {
        co_await scroll(ui::EventKind::ScrollBottom);
    } else if (const OrderState& order = active(); order.distribution && position < DistributionStops) {
        setKeyField(fromCp1252((*order.distribution)[static_cast<std::size_t>(position - 1)]));
        co_await locate(false);
    }
}

Task<> Browse::Engine::alertKey(const ui::Event& event) {
    switch (event.key) {
    case ui::MouseLeftDouble:
        postButton(procedure.request() == RequestSelect ? settings.buttons.select
                                                        : buttonFor(Action::Change));
        break;
    case ui::InsertKey:
        postButton(buttonFor(Action::Insert));
        break;
    case ui::DeleteKey:
        postButton(buttonFor(Action::Delete));
        break;
    case ui::CtrlEnterKey:
        postButton(buttonFor(Action::Change));
        break;
    default:
        if (page.empty())
            break;
        if (active().settings->locator == LocatorKind::Incremental)
            co_await incrementalLocator(event);
        else if (active().settings->locator == LocatorKind::Step)
            co_await stepLocator(event);
        break;
    }
    postNewSelection();
}

Task<> Browse::Engine::incrementalLocator(const ui::Event& event) {
    const int width = active().settings->locatorLength;
    if (event.key == ui::BackspaceKey) {
        if (locatorLength == 0)
            co_return;
        --locatorLength;
        locator = locator.left(locatorLength);
    } else {
        const QString typed = event.key == ui::SpaceKey ? QStringLiteral(" ") : event.text;
        if (!printable(typed))
            co_return;
        locator = (locator.left(locatorLength) + typed).left(width);
        locatorLength = std::min(locatorLength + 1, MaxLocatorLength);
    }
    setKeyField(locator);
    co_await locate(false);
}

Task<> Browse::Engine::stepLocator(const ui::Event& event) {
    if (!printable(event.text))
        co_return;
    const QString typed = upper1252(event.text);
    const auto startsWithTyped = [this, &typed] { return upper1252(keyFieldText().left(1)) == typed; };
    copyEntryToRecord();
    if (startsWithTyped()) {
        co_await lineMove(true);
        copyEntryToRecord();
    }
    if (!startsWithTyped()) {
        setKeyField(event.text);
        co_await locate(false);
    } else {
        showPage();
    }
}

void Browse::Engine::switchFormats() {
    list.setFormat(formats->switchFormat());
    for (Entry& entry : page)
        entry.cells = cellsOf(entry);
    pageDirty = true;
    showPage();
}

bool Browse::Engine::actionAvailable(Action action) const {
    switch (action) {
    case Action::Insert:
        return true;
    case Action::Change:
    case Action::Delete:
        return !page.empty();
    case Action::Select:
        return !page.empty() && procedure.request() == RequestSelect;
    case Action::None:
        break;
    }
    return false;
}

int Browse::Engine::buttonFor(Action action) const {
    const bool updates = settings.update != nullptr;
    switch (action) {
    case Action::Insert:
        return updates ? settings.buttons.insert : 0;
    case Action::Change:
        return updates ? settings.buttons.change : 0;
    case Action::Delete:
        return updates ? settings.buttons.remove : 0;
    case Action::Select:
        return settings.buttons.select;
    case Action::None:
        break;
    }
    return 0;
}

void Browse::Engine::postButton(int button) {
    if (button)
        window.post(ui::EventKind::Accepted, button);
}

QString Browse::Engine::popupText() const {
    QStringList items;
    for (const PopupItem& item : settings.popup) {
        const QString text = QString::fromUtf8(item.text);
        const bool greyed = item.action != Action::None && !actionAvailable(item.action);
        items.append(greyed ? QLatin1Char('~') + text : text);
    }
    return items.join(QLatin1Char('|'));
}

Task<> Browse::Engine::popup() {
    if (settings.popup.empty())
        co_return;
    std::vector<Action> actions;
    for (const PopupItem& item : settings.popup) {
        if (QLatin1String(item.text) != QLatin1String("-"))
            actions.push_back(item.action);
    }
    const int chosen = co_await ui::popup(window, popupText());
    if (chosen >= 1 && chosen <= static_cast<int>(actions.size())) {
        const Action action = actions[static_cast<std::size_t>(chosen - 1)];
        if (actionAvailable(action))
            postButton(buttonFor(action));
    }
}

Task<bool> Browse::Engine::buttonAccepted(int control) {
    const Buttons& buttons = settings.buttons;
    if (control == 0)
        co_return false;
    if (control == buttons.select) {
        co_await select();
    } else if (control == buttons.insert && settings.update) {
        co_await callUpdate(Action::Insert);
    } else if (control == buttons.change && settings.update) {
        co_await callUpdate(Action::Change);
    } else if (control == buttons.remove && settings.update) {
        co_await callUpdate(Action::Delete);
    } else if (control == buttons.close) {
        closeWith(ResponseCancelled);
    } else if (control == buttons.help) {
        getCurrentRecord();
        ui::showHelpTopic(procedure.name());
    } else {
        co_return false;
    }
    co_return true;
}

Task<> Browse::Engine::callUpdate(Action action) {
    const bool current = getCurrentRecord();
    if (action != Action::Insert && !current) {
        co_await recordGone();
        co_return;
    }
    std::int32_t request = action == Action::Change ? RequestChange : RequestDelete;
    if (action == Action::Insert) {
        store::clear(file);
        hooks->primeInsert(owner);
        request = RequestInsert;
    }
    SharedRequest = request;
    co_await settings.update();
    const bool completed = SharedResponse == ResponseCompleted;
    if (completed)
        completedRequest = request;
    co_await resetView();
    if (completed && action != Action::Delete) {
        co_await locate(true);
    } else {
        if (completed && currentRow >= 1 && currentRow <= count()) {
            page.erase(page.begin() + (currentRow - 1));
            pageDirty = true;
        }
        co_await refreshPage(RefreshMode::InPlace);
    }
    co_await computeDistribution();
    postNewSelection();
    list.focus();
    co_await refreshWindow();
    co_await hooks->pageRebuilt(owner);
}

// The highlighted record was deleted by someone else: the page is read again around it.
Task<> Browse::Engine::recordGone() {
    if (page.empty())
        co_return;
    co_await refreshPage(RefreshMode::InPlace);
    postNewSelection();
}

Task<> Browse::Engine::select() {
    if (!getCurrentRecord()) {
        co_await recordGone();
        co_return;
    }
    closeWith(ResponseCompleted);
}

void Browse::Engine::closeWith(std::int32_t response) {
    getCurrentRecord();
    procedure.setResponse(response);
    procedure.close();
}

// ---- Browse -------------------------------------------------------------------------------------

Browse::Browse(Procedure& procedure, const BrowseSettings& settings)
    : engine_(std::make_unique<Engine>(*this, procedure, settings)) {}

Browse::~Browse() = default;

void Browse::prepare() {
    engine_->prepare();
}

Task<bool> Browse::handle(const ui::Event& event) {
    return engine_->handle(event);
}

void Browse::saveListFormats() {
    if (engine_->formats)
        engine_->formats->save(engine_->list.formatText());
}

std::int32_t Browse::takeCompletedRequest() {
    return std::exchange(engine_->completedRequest, RequestNone);
}

Task<> Browse::refreshWindow() {
    return engine_->refreshWindow();
}

void Browse::setForceRefresh() {
    engine_->forced = true;
}

void Browse::setValidating(bool validating) {
    engine_->validating = validating;
}

Task<> Browse::refreshPage(RefreshMode mode) {
    return engine_->refreshPage(mode);
}

Task<> Browse::locateByValue() {
    return engine_->locate(false);
}

Task<> Browse::locateByPosition() {
    return engine_->locate(true);
}

Task<> Browse::computeDistribution() {
    return engine_->computeDistribution();
}

bool Browse::getCurrentRecord() {
    return engine_->getCurrentRecord();
}

void Browse::copyEntryToRecord() {
    engine_->copyEntryToRecord();
}

void Browse::postNewSelection() {
    engine_->postNewSelection();
}

Task<bool> Browse::forEachRecord(const std::function<void()>& visit) {
    return engine_->forEachRecord(visit);
}

Task<> Browse::select() {
    return engine_->select();
}

QString Browse::locatorText() const {
    return engine_->locator;
}

int Browse::locatorLength() const {
    return engine_->locatorLength;
}

void Browse::setLocator(const QString& text, int length) {
    engine_->locator = text.left(engine_->active().settings->locatorLength);
    engine_->locatorLength = std::clamp(length, 0, MaxLocatorLength);
    engine_->setKeyField(engine_->locator);
}

Procedure& Browse::procedure() const {
    return engine_->procedure;
}

ui::Window& Browse::window() const {
    return engine_->window;
}

ui::ListControl& Browse::list() const {
    return engine_->list;
}

const BrowseSettings& Browse::settings() const {
    return engine_->settings;
}

int Browse::rows() const {
    return engine_->list.visibleRows();
}

int Browse::entryCount() const {
    return engine_->count();
}

int Browse::currentRow() const {
    return engine_->currentRow;
}

int Browse::sortOrder() const {
    return engine_->sortOrder;
}

int Browse::thumb() const {
    return engine_->thumb;
}

const Distribution* Browse::distribution() const {
    const auto& stops = engine_->active().distribution;
    return stops ? &*stops : nullptr;
}

store::Position Browse::entryPosition(int row) const {
    return engine_->page.at(static_cast<std::size_t>(row - 1)).position;
}

expr::Value Browse::entryField(int row, const QString& name) const {
    const Entry& entry = engine_->page.at(static_cast<std::size_t>(row - 1));
    for (const QueueField& field : engine_->queue) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return fieldValue(*field.field, entry.fields.data() + field.offset);
    }
    if (name.compare(QStringLiteral("BRW%1::MARK").arg(settings().number), Qt::CaseInsensitive) == 0)
        return expr::Value::number(std::int64_t(entry.mark));
    if (name.compare(QStringLiteral("BRW%1::POSITION").arg(settings().number), Qt::CaseInsensitive) == 0)
        return expr::Value::text(QString::fromLatin1(entry.position));
    throw std::invalid_argument("no page-queue field " + name.toStdString());
}

QStringList Browse::queueFieldNames() const {
    QStringList names;
    for (const QueueField& field : engine_->queue)
        names.append(field.name);
    names.append(QStringLiteral("BRW%1::MARK").arg(settings().number));
    names.append(QStringLiteral("BRW%1::POSITION").arg(settings().number));
    return names;
}

QString Browse::popupText() const {
    return engine_->popupText();
}

} // namespace orv::browse
