#pragma once
// Which pages of a preview queue get printed: the marks of the marking preview, then the choice
// of the print-options dialog (all pages, the current page or a range) and the copies.

#include "report/report.h"

#include <vector>

namespace orv::reports {

// Removes the pages whose mark is off and answers the current page as counted after the removal:
// each removed page before it lowers it by one; 0 when the current page itself was removed.
int keepMarkedPages(report::PreviewQueue& queue, const std::vector<bool>& marks, int currentPage);

enum class PageChoice { All = 1, Current = 2, Range = 3 };

struct PrintChoice {
    PageChoice pages = PageChoice::All;
    int from = 1;
    int to = 1;
    int copies = 1;
    bool collate = true;
};

// The dialog's starting values for a queue of `pageCount` pages.
PrintChoice defaultPrintChoice(int pageCount);

// The entries the printer receives: the chosen pages (a range with From above To prints from To
// to To; pages outside the queue are left out), each copy appended whole with collate or each
// page repeated in place without it. `currentPage` is 1-based, 0 for none.
report::PreviewQueue pagesToPrint(const report::PreviewQueue& queue, const PrintChoice& choice,
                                  int currentPage);

// The range fields' rules: From at least 1 and at most To, To at least From and at most the page
// count. A value that breaks its rule keeps its place and the other field is set equal to it;
// the answer says whether that happened (the dialog then beeps).
bool fromEntered(PrintChoice& choice, int pageCount);
bool toEntered(PrintChoice& choice, int pageCount);

} // namespace orv::reports
