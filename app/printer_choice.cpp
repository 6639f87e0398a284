/*
 * Carries the print target between the installation settings, the print set-up and the report
 * module. Changes are made on a copy of the current PrintSettings that is then written back whole,
 * so the fields not touched keep their values.
 */
#include "app/printer_choice.h"

#include "app/installation_settings.h"
#include "report/printing.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace orv::app {

void takePrintFolderFromSettings() {
    // The variable counts as soon as it exists, even with an empty value.
    if (qEnvironmentVariableIsSet("ORVANEL_PDF_DIR"))
        return;
    const QString folder = installationSetting(QStringLiteral("CarpetaPDF"));
    if (folder.isEmpty())
        return;
    report::PrintSettings settings = report::printSettings();
    settings.pdfFolder = folder;
    report::setPrintSettings(settings);
}

void showPrintFolder(QPrinter& printer) {
    const report::PrinterDescription target = report::currentPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat && target.pdf)
        printer.setOutputFileName(
            QDir(QDir::fromNativeSeparators(target.port)).filePath(QStringLiteral("Informe.pdf")));
}

void useChosenPrinter(const QPrinter& printer) {
    report::PrintSettings settings = report::printSettings();
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        settings.alwaysPdf = true;
        // Only the folder of the named file is kept: "/tmp/x/Informe.pdf" gives "/tmp/x". Without
        // a file name the earlier folder stays.
        if (const QString file = printer.outputFileName(); !file.isEmpty())
            settings.pdfFolder = QFileInfo(file).absolutePath();
    } else {
        settings.alwaysPdf = false;
        settings.printerName = printer.printerName();
    }
    report::setPrintSettings(settings);
}

} // namespace orv::app
