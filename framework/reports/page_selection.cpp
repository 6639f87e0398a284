/*
 * Works out which pages of a queue reach the printer. keepMarkedPages first drops unmarked pages
 * and renumbers the current one; pagesToPrint then applies the dialog's choice to what is left.
 * fromEntered and toEntered keep the range ordered while it is being edited.
 */
#include "framework/reports/page_selection.h"

#include "framework/reports/preview_display.h"
#include "report/printing.h"

#include <algorithm>

namespace orv::reports {

int keepMarkedPages(report::PreviewQueue& queue, const std::vector<bool>& marks, int currentPage) {
    report::PreviewQueue kept;
    int current = currentPage;
    for (int page = 1; page <= int(queue.size()); ++page) {
        // A page beyond the end of marks counts as unmarked.
        const bool marked = std::size_t(page - 1) < marks.size() && marks[std::size_t(page - 1)];
        if (marked) {
            kept.append(queue[page - 1]);
        } else if (page < currentPage) {
            --current;
        } else if (page == currentPage) {
            current = 0;
        }
    }
    queue = std::move(kept);
    return current;
}

PrintChoice defaultPrintChoice(int pageCount) {
    // To is at least 1 even for an empty queue, so it never starts below From.
    return PrintChoice{
        .pages = PageChoice::All, .from = 1, .to = std::max(1, pageCount), .copies = 1, .collate = true};
}

report::PreviewQueue pagesToPrint(const report::PreviewQueue& queue, const PrintChoice& choice,
                                  int currentPage) {
    const int count = int(queue.size());
    int first = 1;
    int last = count;
    if (choice.pages == PageChoice::Current) {
        first = last = currentPage;
    } else if (choice.pages == PageChoice::Range) {
        last = choice.to;
        first = std::min(choice.from, choice.to);
    }
    first = std::max(first, 1);
    // With current page 0 the bounds become 1 and 0, so nothing is chosen; a range of 2 to 9 in
    // four pages gives 2 to 4.
    last = std::min(last, count);
    report::PreviewQueue chosen;
    for (int page = first; page <= last; ++page)
        chosen.append(queue[page - 1]);
    return report::withCopies(chosen, std::max(1, choice.copies), choice.collate);
}

bool fromEntered(PrintChoice& choice, int pageCount) {
    choice.from = clampToRange(choice.from, 1, pageCount);
    if (choice.from <= choice.to)
        return false;
    // Entering From 5 while To is 3 moves To up to 5.
    choice.to = choice.from;
    return true;
}

bool toEntered(PrintChoice& choice, int pageCount) {
    choice.to = clampToRange(choice.to, 1, pageCount);
    if (choice.to >= choice.from)
        return false;
    choice.from = choice.to;
    return true;
}

} // namespace orv::reports
