#pragma once
// The standard print preview, "Report Preview": the pages of a preview queue in a grid of up to
// 10 x 10 pages or one page zoomed, with its menus, tool bar, page spin and dialogs.
// SharedResponse afterwards: ResponseCompleted when the user chose to print, ResponseCancelled
// on exit. The caller prints the queue.

#include "report/report.h"
#include "tasks/task.h"

namespace orv::reports {

inline const QString reportPreviewName = QStringLiteral("ReportPreview");

// Tool bar and menu actions by name (tests use them): "print", "exit", "next", "previous",
// "jump", "changeDisplay", "zoom0" .. "zoom6" (the zoom modes in order), "zoomButton"; spin
// fields "pageSpin", "acrossSpin", "downSpin".
Proc ReportPreview(const report::PreviewQueue& queue);

} // namespace orv::reports
