#pragma once
// The marking preview, " Report Preview", and the step that follows a report run on the stock
// report and the receiving report: every page carries a mark; the user unmarks pages, then the
// marked ones go to the print-options dialog and the printer.

#include "report/report.h"
#include "tasks/task.h"

#include <QString>

#include <cstdint>

namespace orv::reports {

inline const QString markingPreviewName = QStringLiteral("MarkingPreview");

// The preview, opened maximised. Ending for print removes the unmarked pages from `queue` and
// answers SharedRequest = the current page counted after the removals (0 when it was removed)
// and SharedResponse = ResponseCompleted; ending by exit answers SharedRequest = 0 and
// SharedResponse = ResponseCancelled.
//
// Actions by name (tests use them): "print", "exit", "first", "previous", "next", "last",
// "markAll", "unmarkAll", "jump", "showThumbnails" (the dialog), "thumbnails" (the chooser),
// "zoom0" .. "zoom6", "zoomButton"; the spin field "pageSpin".
Proc MarkingPreview(report::PreviewQueue& queue);

// The marking preview and, when it ended for print with pages left, the print-options dialog
// and the printing of the chosen pages as the job `jobName`. `procedureResponse` is the report
// procedure's: ResponseCompleted on entry when the run produced pages, ResponseCancelled after.
Task<> markAndPrint(report::PreviewQueue queue, QString jobName, std::int32_t& procedureResponse);

} // namespace orv::reports
