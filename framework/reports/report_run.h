#pragma once
// The report run: a report procedure reads a view of one file in key order under the progress
// window "Generating Report", hands each record to the report writer, and then shows the pages in
// a preview before anything is printed.
//
//   Proc ExistenciasInventario() {
//       ReportDefinition stock{.procedure = "ExistenciasInventario", .file = &data::inventarFile,
//                              .key = &data::InventarRecord::LINKEY, .layout = stockLayout(), ...};
//       co_await runReport(stock);
//   }
//
// The run follows the procedure skeleton (its files are used and bound while it runs; the
// progress window is the procedure's window). It prints 25 records per timer event, brackets
// the reading with "QUICKSCAN=on" and "QUICKSCAN=off", shows standard message 36 when the view
// cannot be positioned or its filter not used (the run then goes on without the filter) and 35
// when a read fails (the run then ends as if cancelled). An empty view (unless the report prints
// when empty), a failed read and Cancel end with the message "No Records" and no preview. Every
// page carries the program's report footer (report_footer.h) with the moment the run started.

#include "expr/scope.h"
#include "report/layout.h"
#include "report/report.h"
#include "store/layout.h"
#include "tasks/task.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace orv::reports {

enum class PreviewPath {
    Standard, // "Report Preview", then the whole queue to the printer
    Marking,  // " Report Preview" with marks, then the print options
};

// A range of the view's key: `start` puts the range's value into the key's fields of the cleared
// record buffer, and the view begins at the first key not below it; reading ends at the first
// record `contains` refuses. Only that range is read; its progress shows no percentage (the file
// is not counted).
struct KeyRange {
    std::function<void()> start;
    std::function<bool()> contains;
};

// What a report states: its view, its layout, its running totals and its preview.
struct ReportDefinition {
    // The procedure's name: its progress window's placement section and the tests' handle.
    QString procedure;
    const store::FileDecl* file = nullptr;
    const store::KeyDecl* key = nullptr;
    std::optional<KeyRange> range; // nothing: the whole key
    // The view's filter (names of the procedure's scope); empty: every record.
    QString filter;
    report::Layout layout;
    PreviewPath preview = PreviewPath::Marking;
    bool showNoRecords = true;
    // An empty view still makes the report: its one page with the headings and the totals, then
    // the preview (the "No Records" end is for reports that have nothing to say without records).
    bool printsWhenEmpty = false;
    // Binds the names the filter uses besides the file's fields; called after the file is bound.
    std::function<void(expr::Scope& scope)> bindNames;
    // The detail band of the record in the buffer (an index of the layout's details); nothing:
    // the first.
    std::function<std::size_t()> detailBand;
    // The detail step's running totals, after each printed record.
    std::function<void()> addTotals;
    // Report-wide values (headings, totals) for the names that are not the file's fields; read
    // when a band prints, so totals show their value at that moment.
    const report::ValueProvider* reportValues = nullptr;
};

// Runs the report. SharedResponse afterwards: ResponseCompleted when the standard preview's pages
// were sent to the printer, otherwise ResponseCancelled (the marking path always ends cancelled).
Task<> runReport(const ReportDefinition& definition);

// The values of the names bound in `scope` (file fields as "INV:CODIGO", any case), read at the
// moment of asking; other names are asked of `fallback`. Whole numbers and decimals come as
// decimals, texts as texts.
class BoundValues : public report::ValueProvider {
public:
    BoundValues(const expr::Scope& scope, const report::ValueProvider* fallback);
    report::Value value(const QString& name) const override;

private:
    const expr::Scope& scope_;
    const report::ValueProvider* fallback_;
    mutable QHash<QString, std::shared_ptr<const expr::Binding>> found_;
};

// The percentage shown while `processed` of `toProcess` records are done: processed x 100 /
// toProcess, fraction dropped, at most 100; 0 when there is nothing to process.
int percentDone(std::int64_t processed, std::int64_t toProcess);
// "  5% Completed": the percentage right-aligned in three places.
QString percentText(int percent);

inline constexpr int recordsPerCycle = 25;

} // namespace orv::reports
