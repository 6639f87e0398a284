#pragma once
// Printing page images: to the printer chosen in the print set-up, or the CUPS default printer,
// as a PDF job handed to CUPS when there is one, otherwise (or when the settings ask for it) to a
// PDF file, one file per print job, named after
// the job and the time: "Existencias 2026-12-20 20-45-03.pdf", with " (2)", " (3)"... added when
// that name is taken. Synchronous, without any event loop; progress is reported per page.

#include "report/report.h"

#include <QString>
#include <functional>

namespace orv::report {

struct PrintSettings {
    // Folder of the PDF files; empty: the user's documents folder.
    QString pdfFolder;
    // PDF even when a printer exists.
    bool alwaysPdf = false;
    // The printer chosen in the print set-up; empty: the default one. A chosen printer that is gone
    // refuses the job (see print()).
    QString printerName;
};

// Process-wide. Starts from the environment: ORVANEL_PDF_DIR, when set, is the PDF folder and
// makes every job a PDF file.
PrintSettings printSettings();
void setPrintSettings(const PrintSettings& settings);

// Where the next job goes, as the print dialog names it: the printer's name and its location
// (for PDF output: "PDF" and the folder).
struct PrinterDescription {
    QString name;
    QString port;
    bool pdf = false;
};
PrinterDescription currentPrinter();

struct PrintOptions {
    int copies = 1;
    // With collate every copy is the whole sequence (1,2,1,2); without, each page is repeated in
    // place (1,1,2,2).
    bool collate = true;
};

// The entries the printer receives for `copies` copies of `queue`.
PreviewQueue withCopies(const PreviewQueue& queue, int copies, bool collate);

struct PrintResult {
    bool ok = false;
    QString error;
    // The PDF file written; empty when the job went to a printer. Also set when the printer did not
    // take the job and the report was saved to the PDF folder instead (ok is then false).
    QString pdfFile;
    int pagesPrinted = 0;
};

// Called after each page with the pages printed so far and the job's page count.
using PrintProgress = std::function<void(int printed, int total)>;

// Prints the queue's pages (with their copies) as one job named `jobName`. An empty queue prints
// nothing and succeeds. The page size is the first page's.
PrintResult print(const PreviewQueue& queue, const QString& jobName, const PrintOptions& options = {},
                  const PrintProgress& progress = {});

} // namespace orv::report
