#include "report/printing.h"

#include "report/page_image.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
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

QPrinterInfo targetPrinter() {
    if (const QString& name = settings().printerName; !name.isEmpty()) {
        const QPrinterInfo chosen = QPrinterInfo::printerInfo(name);
        if (!chosen.isNull())
            return chosen;
    }
    return QPrinterInfo::defaultPrinter();
}

bool toPrinter() {
    return !settings().alwaysPdf && !targetPrinter().isNull();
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

PrintResult printToPdf(const PreviewQueue& pages, const PageImage& first, const QString& jobName,
                       const PrintProgress& progress) {
    PrintResult result;
    std::unique_ptr<QFile> file = createPdfFile(pdfFolder(), fileStem(jobName), result.error);
    if (!file)
        return result;
    bool written = false;
    {
        QPdfWriter writer(file.get());
        writer.setTitle(jobName);
        writer.setCreator(QStringLiteral("Orvanel"));
        writer.setResolution(first.recordingDpi());
        writer.setPageLayout(pageLayoutOf(first));
        written = paintPages(writer, pages, first, first.recordingDpi(), progress, result);
    }
    written = written && file->flush();
    file->close();
    if (!written) {
        if (result.error.isEmpty())
            result.error = QStringLiteral("Cannot write %1").arg(QDir::toNativeSeparators(file->fileName()));
        file->remove();
        return result;
    }
    result.ok = true;
    result.pdfFile = file->fileName();
    return result;
}

PrintResult printToPrinter(const PreviewQueue& pages, const PageImage& first, const QString& jobName,
                           const PrintProgress& progress) {
    PrintResult result;
    QPrinter printer(targetPrinter(), QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setCopyCount(1);
    printer.setFullPage(true);
    printer.setResolution(first.recordingDpi());
    printer.setPageLayout(pageLayoutOf(first));
    result.ok = paintPages(printer, pages, first, printer.resolution(), progress, result);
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
    const QPrinterInfo printer = targetPrinter();
    const QString location = printer.location();
    return {printer.printerName(), location.isEmpty() ? QStringLiteral("CUPS") : location, false};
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
