#include "report/printing.h"

#include "report/page_image.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cups/cups.h>
#include <memory>

namespace orv::report {

namespace {

PrintSettings settingsFromEnvironment() {
    PrintSettings settings;
    const QString folder = qEnvironmentVariable("ORVANEL_PDF_DIR");
    if (!folder.isEmpty()) {
        settings.pdfFolder = folder;
        settings.alwaysPdf = true;
    }
    return settings;
}

PrintSettings& settings() {
    static PrintSettings current = settingsFromEnvironment();
    return current;
}

// The queue the next job goes to: the one chosen in the print set-up, also when it has gone since
// (the job then fails and says so rather than going to another counter's printer), else the
// default queue; empty when there is neither.
QString targetPrinterName() {
    if (const QString& name = settings().printerName; !name.isEmpty())
        return name;
    return QPrinterInfo::defaultPrinterName();
}

bool toPrinter() {
    return !settings().alwaysPdf && !targetPrinterName().isEmpty();
}

QString pdfFolder() {
    const QString& folder = settings().pdfFolder;
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

// The job name as part of a file name: no separators, no control characters, no leading dot.
QString fileStem(const QString& jobName) {
    QString stem = jobName.trimmed();
    for (QChar& c : stem) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    return stem.isEmpty() ? QStringLiteral("Informe") : stem;
}

// A new file in `folder`, never one that exists: "<stem> <time>.pdf", then " (2)", " (3)"...
std::unique_ptr<QFile> createPdfFile(const QString& folder, const QString& stem, QString& error) {
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Cannot make the folder %1").arg(QDir::toNativeSeparators(folder));
        return nullptr;
    }
    const QDir dir(folder);
    const QString base = stem + QLatin1Char(' ') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    auto file = std::make_unique<QFile>();
    for (int attempt = 1;; ++attempt) {
        const QString name = attempt == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(attempt);
        file->setFileName(dir.filePath(name + QStringLiteral(".pdf")));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
        if (!file->exists()) {
            error = QStringLiteral("Cannot write %1: %2")
                        .arg(QDir::toNativeSeparators(file->fileName()), file->errorString());
            return nullptr;
        }
    }
}

QPageLayout pageLayoutOf(const PageImage& page) {
    const QSizeF inches = QSizeF(page.sizeInMils()) / milsPerInch;
    const bool landscape = inches.width() > inches.height();
    const QPageSize size(landscape ? inches.transposed() : inches, QPageSize::Inch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Paints every page of `pages` on `device`, which was set up at the pages' recording DPI.
bool paintPages(QPagedPaintDevice& device, const PreviewQueue& pages, const PageImage& first, int dpi,
                const PrintProgress& progress, PrintResult& result) {
    QPainter painter;
    if (!painter.begin(&device)) {
        result.error = QStringLiteral("Cannot start the print job");
        return false;
    }
    for (qsizetype i = 0; i < pages.size(); ++i) {
        PageImage page;
        if (i == 0) {
            page = first;
        } else if (!page.load(pages[i])) {
            result.error =
                QStringLiteral("Cannot read the page image %1").arg(QDir::toNativeSeparators(pages[i]));
            painter.end();
            return false;
        }
        if (i > 0 && !device.newPage()) {
            result.error = QStringLiteral("Cannot start page %1").arg(i + 1);
            painter.end();
            return false;
        }
        const QSizeF pixels = QSizeF(page.sizeInMils()) * dpi / milsPerInch;
        renderPage(page, painter, QRectF(QPointF(0, 0), pixels));
        ++result.pagesPrinted;
        if (progress)
            progress(result.pagesPrinted, int(pages.size()));
    }
    if (!painter.end()) {
        result.error = QStringLiteral("Cannot finish the print job");
        return false;
    }
    return true;
}

// Writes the pages as one PDF document into `file`, which is open for writing.
bool writePdf(QFileDevice& file, const PreviewQueue& pages, const PageImage& first, const QString& jobName,
              const PrintProgress& progress, PrintResult& result) {
    bool written = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(jobName);
        writer.setCreator(QStringLiteral("Orvanel"));
        writer.setResolution(first.recordingDpi());
        writer.setPageLayout(pageLayoutOf(first));
        written = paintPages(writer, pages, first, first.recordingDpi(), progress, result);
    }
    written = written && file.flush();
    if (!written && result.error.isEmpty())
        result.error = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(file.fileName()));
    return written;
}

PrintResult printToPdf(const PreviewQueue& pages, const PageImage& first, const QString& jobName,
                       const PrintProgress& progress) {
    PrintResult result;
    std::unique_ptr<QFile> file = createPdfFile(pdfFolder(), fileStem(jobName), result.error);
    if (!file)
        return result;
    const bool written = writePdf(*file, pages, first, jobName, progress, result);
    file->close();
    if (!written) {
        file->remove();
        return result;
    }
    result.ok = true;
    result.pdfFile = file->fileName();
    return result;
}

// Hands the document to the CUPS server (the one CUPS_SERVER names, else the machine's) as one
// job. Empty when the queue took it, else the server's reason.
QString submitToCups(const QString& printer, const QString& document, const QString& jobName) {
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(),
                                   QFile::encodeName(document).constData(), jobName.toUtf8().constData(), 0,
                                   nullptr);
    if (job > 0)
        return {};
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    return reason.isEmpty() ? QStringLiteral("the print server did not answer") : reason;
}

// The job is made as a PDF document and submitted through libcups, which tells whether the queue
// took it (Qt's own CUPS engine drops that answer). A job the printer does not take is written to
// the PDF folder instead, so the report is never lost; the result then says both.
PrintResult printToPrinter(const PreviewQueue& pages, const PageImage& first, const QString& jobName,
                           const PrintProgress& progress) {
    PrintResult result;
    QTemporaryFile document(QDir(QDir::tempPath()).filePath(QStringLiteral("orvanel-XXXXXX.pdf")));
    if (!document.open()) {
        result.error = QStringLiteral("Cannot make the print file: %1").arg(document.errorString());
        return result;
    }
    if (!writePdf(document, pages, first, jobName, progress, result))
        return result;
    document.close();
    const QString printer = targetPrinterName();
    const QString refused = submitToCups(printer, document.fileName(), jobName);
    if (refused.isEmpty()) {
        result.ok = true;
        return result;
    }
    const PrintResult saved = printToPdf(pages, first, jobName, {});
    result.pdfFile = saved.pdfFile;
    result.error = QStringLiteral("The printer %1 did not take the report: %2.").arg(printer, refused);
    result.error += saved.ok ? QStringLiteral("\nThe report was saved as %1").arg(QDir::toNativeSeparators(saved.pdfFile))
                             : QStringLiteral("\nIt could not be saved either: %1").arg(saved.error);
    return result;
}

} // namespace

PrintSettings printSettings() {
    return settings();
}

void setPrintSettings(const PrintSettings& newSettings) {
    settings() = newSettings;
}

PrinterDescription currentPrinter() {
    if (!toPrinter())
        return {QStringLiteral("PDF"), QDir::toNativeSeparators(pdfFolder()), true};
    const QString name = targetPrinterName();
    const QString location = QPrinterInfo::printerInfo(name).location();
    return {name, location.isEmpty() ? QStringLiteral("CUPS") : location, false};
}

PreviewQueue withCopies(const PreviewQueue& queue, int copies, bool collate) {
    PreviewQueue result;
    copies = std::max(copies, 1);
    result.reserve(queue.size() * copies);
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            result += queue;
        return result;
    }
    for (const QString& page : queue) {
        for (int copy = 0; copy < copies; ++copy)
            result.append(page);
    }
    return result;
}

PrintResult print(const PreviewQueue& queue, const QString& jobName, const PrintOptions& options,
                  const PrintProgress& progress) {
    if (queue.isEmpty())
        return {true, {}, {}, 0};
    PageImage first;
    if (!first.load(queue.front())) {
        PrintResult failed;
        failed.error =
            QStringLiteral("Cannot read the page image %1").arg(QDir::toNativeSeparators(queue.front()));
        return failed;
    }
    const PreviewQueue pages = withCopies(queue, options.copies, options.collate);
    return toPrinter() ? printToPrinter(pages, first, jobName, progress)
                       : printToPdf(pages, first, jobName, progress);
}

} // namespace orv::report
