/*
 * Runs one report as a coroutine driven by window events: a zero-interval timer posts Timer events
 * to the progress window, and each one prints a slice, so Cancel gets its turn in between.
 * openView() reads the first record, and printSlice() prints the record in the buffer before
 * fetching the next. The steps share that buffer and the response in procedure_: fetch() sets
 * cancelled at the end of the view, its callers change it to completed where that end is a
 * success, and run() then chooses between preview and message.
 */
#include "framework/reports/report_run.h"

#include "expr/expression.h"
#include "framework/procedure.h"
#include "framework/reports/marking_preview.h"
#include "framework/reports/print_options.h"
#include "framework/reports/report_footer.h"
#include "framework/reports/report_preview.h"
#include "framework/requests.h"
#include "framework/standard_message.h"
#include "report/printing.h"
#include "store/store.h"
#include "ui/message.h"

#include <QTimer>

#include <algorithm>

namespace orv::reports {

namespace {

enum ProgressControl { ProgressBar = 1, PercentLine = 2, SecondLine = 3, CancelButton = 4 };

// The bar and the text start at 0 because showProgress() writes nothing until the percentage
// differs from percent_, which also starts at 0.
ui::WindowLayout progressLayout() {
    return ui::WindowLayout{
        .caption = QStringLiteral("Generating Report"),
        .size = {150, 66},
        .resizable = false,
        .dialog = true,
        .controls = {
            {.number = ProgressBar,
             .kind = ui::ControlKind::ProgressBar,
             .at = {15, 12, 120, 12},
             .low = 0,
             .high = 100},
            {.number = PercentLine,
             .kind = ui::ControlKind::String,
             .at = {15, 28, 120, 10},
             .text = QStringLiteral("0% Completed")},
            {.number = SecondLine, .kind = ui::ControlKind::String, .at = {15, 38, 120, 10}},
            {.number = CancelButton,
             .kind = ui::ControlKind::Button,
             .at = {50, 48, 50, 14},
             .text = QStringLiteral("Cancel"),
             .isCancel = true},
        }};
}

// What the fetch step found.
enum class Fetched { Record, End, Failed };

const QString noRecordsCaption = QStringLiteral("No Records");
const QString noRecordsText = QStringLiteral("There are no records available to process.");

class ReportRun {
public:
    explicit ReportRun(const ReportDefinition& definition)
        : definition_(definition), procedure_(definition.procedure, progressLayout(), {definition.file}),
          report_(withReportFooter(definition.layout)), made_(madeNow(definition.reportValues)) {
        timer_.setInterval(0);
        // The lambda keeps `this`, so a run must stay where it was built; runReport() holds it in
        // its coroutine frame.
        QObject::connect(&timer_, &QTimer::timeout, &timer_,
                         [this] { procedure_.window().post(ui::EventKind::Timer); });
    }

    Task<> run();

private:
    ui::Window& window() { return procedure_.window(); }
    const store::FileDecl& file() const { return *definition_.file; }

    Task<> generate();
    Task<bool> openView();
    store::ErrorCode positionView();
    bool pastRange() const;
    Task<Fetched> fetch();
    Task<bool> printSlice();
    void closeProgressWindow();
    Task<> preview();
    Task<> reportFailure(QString what);
    void showProgress();

    // A reference: the caller's definition has to live until the run has ended, across every wait.
    const ReportDefinition& definition_;
    Procedure procedure_;
    report::Report report_;
    // The report-wide values with the moment the report was made.
    report::ValueMap made_;
    std::unique_ptr<BoundValues> values_;
    expr::Expression filter_;
    QTimer timer_;
    std::int64_t toProcess_ = 0;
    std::int64_t processed_ = 0;
    int percent_ = 0;
    // True once report_.begin() has succeeded; run() ends no report that never began.
    bool begun_ = false;
    bool complete_ = false;
};

Task<> ReportRun::run() {
    co_await procedure_.prepareFiles();
    // openView() parses the filter against this scope, so the names must be bound by then.
    // BoundValues also remembers failed lookups: a name bound after its first use would keep going
    // to the fallback.
    if (definition_.bindNames)
        definition_.bindNames(procedure_.scope());
    values_ = std::make_unique<BoundValues>(procedure_.scope(), &made_);
    // Counting a whole file to show the progress of a small range of it would cost more than the
    // range itself: a ranged report shows no percentage.
    toProcess_ = definition_.range ? 0 : std::max<std::int64_t>(0, store::records(file()));
    procedure_.openWindow();
    store::sendOption(file(), QStringLiteral("QUICKSCAN=on"));
    co_await generate();
    closeProgressWindow();
    store::sendOption(file(), QStringLiteral("QUICKSCAN=off"));
    // A begun report is ended after a cancel or a failed read too. If ending fails, the response
    // turns to cancelled, so the branch below leaves out the preview.
    if (begun_ && !report_.end(*values_)) {
        co_await reportFailure(report_.errorString());
        procedure_.setResponse(ResponseCancelled);
    }
    if (procedure_.response() == ResponseCancelled) {
        if (definition_.showNoRecords) {
            const ui::MessageSpec noRecords{.caption = noRecordsCaption, .text = noRecordsText};
            co_await ui::message(noRecords);
        }
    } else {
        co_await preview();
    }
    report_.close();
}

// The progress window's own loop, until the run is complete, cancelled or failed.
Task<> ReportRun::generate() {
    for (;;) {
        const ui::Event event = co_await window().nextEvent();
        if (event.is(ui::EventKind::CloseDown)) {
            // Closing the window before the end is a cancel, never a preview of part of the file.
            if (!complete_)
                procedure_.setResponse(ResponseCancelled);
            co_return;
        }
        if (event.is(ui::EventKind::Opened)) {
            const bool found = co_await openView();
            if (!found)
                co_return;
        } else if (event.is(ui::EventKind::Timer)) {
            const bool finished = co_await printSlice();
            if (finished)
                co_return;
        } else if (event.is(ui::EventKind::Accepted, CancelButton)) {
            procedure_.setResponse(ResponseCancelled);
            co_return;
        }
    }
}

// Positions the view, sets its filter and reads the first record; false when there is none (an
// empty report is then complete, when the definition prints it) or the report cannot begin.
Task<bool> ReportRun::openView() {
    if (positionView() != store::ErrorCode::None)
        co_await StandardMessage(36);
    if (!definition_.filter.isEmpty()) {
        filter_ = expr::Expression::parse(definition_.filter, procedure_.scope());
        // An invalid expression stays in filter_, and fetch() then skips the filter test for the
        // whole run.
        if (!filter_.isValid())
            co_await StandardMessage(36);
    }
    const Fetched first = co_await fetch();
    const bool emptyReport = first == Fetched::End && definition_.printsWhenEmpty;
    if (first != Fetched::Record && !emptyReport)
        co_return false;
    if (!report_.begin()) {
        co_await reportFailure(report_.errorString());
        procedure_.setResponse(ResponseCancelled);
        co_return false;
    }
    begun_ = true;
    // fetch() has left the response cancelled; completed here sends run() on to end() and the
    // preview, with no detail printed.
    if (emptyReport) {
        complete_ = true;
        procedure_.setResponse(ResponseCompleted);
        co_return false;
    }
    // printSlice() prints before it reads, so no Timer event may come before the first record is
    // in the buffer.
    timer_.start();
    co_return true;
}

// For a range the order counts: clear() first, so key fields that start() leaves alone hold
// nothing from an earlier record, then start(), then positioning by the buffer.
store::ErrorCode ReportRun::positionView() {
    if (!definition_.range)
        return store::setToStart(*definition_.key);
    store::clear(file());
    definition_.range->start();
    return store::setToValue(*definition_.key);
}

// contains() judges the record in the buffer, so the answer means something only after a
// successful read; fetch() tests it in that order.
bool ReportRun::pastRange() const {
    return definition_.range && !definition_.range->contains();
}

// The next record of the view into the record buffer. At the end, and after a failed read
// (message 35), the response is ResponseCancelled.
Task<Fetched> ReportRun::fetch() {
    // Records the filter refuses are passed over inside this loop and not counted in processed_:
    // if 150 of 300 records match, the last percentage shown is 50.
    for (;;) {
        const store::ErrorCode read = store::next(file());
        if (read == store::ErrorCode::RecordNotAvailable || (read == store::ErrorCode::None && pastRange())) {
            procedure_.setResponse(ResponseCancelled);
            co_return Fetched::End;
        }
        if (read != store::ErrorCode::None) {
            // The run ends here: no timer events while the message waits for the user.
            timer_.stop();
            co_await StandardMessage(35, QString::fromLatin1(file().label));
            procedure_.setResponse(ResponseCancelled);
            co_return Fetched::Failed;
        }
        if (filter_.isValid() && !filter_.matches())
            continue;
        procedure_.setResponse(ResponseCompleted);
        ++processed_;
        showProgress();
        co_return Fetched::Record;
    }
}

// One timer event's work: up to 25 records printed. True when the run has ended, complete
// (response ResponseCompleted) or not.
Task<bool> ReportRun::printSlice() {
    // One record is read ahead. With 50 records the second slice prints 26 to 50, and its last
    // fetch() finds the end, so no third, empty slice follows.
    for (int i = 0; i < recordsPerCycle; ++i) {
        const std::size_t band = definition_.detailBand ? definition_.detailBand() : 0;
        if (!report_.detail(*values_, band)) {
            timer_.stop();
            co_await reportFailure(report_.errorString());
            procedure_.setResponse(ResponseCancelled);
            co_return true;
        }
        // Totals come after printing and before fetch() overwrites the buffer, so a detail band
        // shows the totals without its own record.
        if (definition_.addTotals)
            definition_.addTotals();
        const Fetched next = co_await fetch();
        // The end after at least one printed record is a success, so the cancelled response that
        // fetch() set is replaced.
        if (next == Fetched::End) {
            complete_ = true;
            procedure_.setResponse(ResponseCompleted);
        }
        if (next != Fetched::Record)
            co_return true;
    }
    co_return false;
}

void ReportRun::showProgress() {
    if (percent_ >= 100)
        return;
    const int percent = percentDone(processed_, toProcess_);
    // The controls are touched when the whole number changes: with 300 records, at one record in
    // three.
    if (percent == percent_)
        return;
    percent_ = percent;
    window().control(ProgressBar).setValue(percent);
    window().control(PercentLine).setText(percentText(percent));
}

// The placement is not saved: report procedures are not among the windows whose placement the
// program keeps.
void ReportRun::closeProgressWindow() {
    // The timer stops first, so it posts nothing to a closed window.
    timer_.stop();
    window().close();
}

Task<> ReportRun::preview() {
    report::PreviewQueue queue = report_.queue();
    if (definition_.preview == PreviewPath::Marking) {
        std::int32_t response = procedure_.response();
        co_await markAndPrint(queue, definition_.layout.name, response);
        procedure_.setResponse(response);
        co_return;
    }
    co_await ReportPreview(queue);
    if (SharedResponse != ResponseCompleted) {
        procedure_.setResponse(ResponseCancelled);
        co_return;
    }
    const report::PrintResult printed = report::print(queue, definition_.layout.name);
    if (!printed.ok)
        co_await reportFailure(printed.error);
}

Task<> ReportRun::reportFailure(QString what) {
    const ui::MessageSpec failure{.caption = QStringLiteral("Report Error"), .text = what};
    co_await ui::message(failure);
}

} // namespace

Task<> runReport(const ReportDefinition& definition) {
    ReportRun run(definition);
    co_await run.run();
}

BoundValues::BoundValues(const expr::Scope& scope, const report::ValueProvider* fallback)
    : scope_(scope), fallback_(fallback) {}

// Looks a name up once and keeps the binding, or its absence, in found_, but calls the getter on
// each request, so the value follows the record in the buffer.
report::Value BoundValues::value(const QString& name) const {
    auto found = found_.constFind(name);
    if (found == found_.constEnd())
        found = found_.insert(name, scope_.find(name));
    if (!*found)
        return fallback_ ? fallback_->value(name) : report::Value();
    const expr::Value bound = (*found)->getter();
    if (bound.isNumber())
        return bound.numeric().value_or(Decimal());
    return bound.toText();
}

// Multiplying before dividing keeps the integer result useful: 100 of 300 gives 10000 / 300 = 33,
// while 100 / 300 alone would be 0.
int percentDone(std::int64_t processed, std::int64_t toProcess) {
    if (toProcess <= 0)
        return 0;
    return int(std::min<std::int64_t>(100, processed * 100 / toProcess));
}

QString percentText(int percent) {
    return QStringLiteral("%1% Completed").arg(percent, 3);
}

} // namespace orv::reports
