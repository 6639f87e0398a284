// Where reports print: the PDF folder of the installation settings, and the choice made in the
// frame's print set-up.

#include "app/printer_choice.h"
#include "app_fixture.h"
#include "profile/folders.h"
#include "report/printing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::app;
using namespace orv::app::test;

namespace {

// Follows the print choice into the report settings by three ways: the installation's folder
// setting, a QPrinter handed over directly, and the dialog that the frame opens. The settings
// belong to the process, so init() empties them before each test and no test sees the folder of
// the one before. The finder below serves the last test, which has no other hold on the dialog.
QPrintDialog* openPrintDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class PrinterChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void init() { report::setPrintSettings({}); }

    void theFolderSettingReceivesThePdfFiles() {
        AppEnvironment environment;
        QTemporaryDir folder;
        systemProfile().write(u"Orvanel", u"CarpetaPDF", folder.path());
        takePrintFolderFromSettings();
        QCOMPARE(report::printSettings().pdfFolder, folder.path());
    }

    void printingToFileInTheSetUpMakesEveryJobAPdfInThatFolder() {
        QTemporaryDir folder;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(folder.path()).filePath(QStringLiteral("salida.pdf")));
        useChosenPrinter(printer);
        const report::PrinterDescription target = report::currentPrinter();
        QVERIFY(target.pdf);
        // The port of a PDF target is the folder alone: for "salida.pdf" in the temporary folder
        // it is that folder without the file name.
        QCOMPARE(QDir::fromNativeSeparators(target.port), QDir(folder.path()).absolutePath());
    }

    void acceptingTheFramesPrintSetUpTakesItsChoice() {
        AppEnvironment environment;
        QTemporaryDir folder;
        const TaskId program = startProgram();
        QVERIFY(program != 0);
        frameAction(QStringLiteral("P&rint Setup..."))->trigger();
        // trigger() returns while the dialog is still open, so the test polls for it and goes on
        // to drive it from outside.
        QTRY_VERIFY(openPrintDialog());
        QPrintDialog* dialog = openPrintDialog();
        // Holds only where the dialog starts out on PDF; with a real printer as default there is
        // no output file to compare.
        if (dialog->printer()->outputFormat() == QPrinter::PdfFormat)
            QCOMPARE(QFileInfo(dialog->printer()->outputFileName()).absolutePath(),
                     QDir::fromNativeSeparators(report::currentPrinter().port));
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QDir(folder.path()).filePath(QStringLiteral("x.pdf")));
        // The signal stands in for the OK button. close() then takes the dialog's reject path,
        // which must not undo the choice just taken.
        emit dialog->accepted();
        dialog->close();
        QCOMPARE(report::printSettings().pdfFolder, QDir(folder.path()).absolutePath());
        QVERIFY(report::printSettings().alwaysPdf);
        QVERIFY(closeProgram(program));
    }
};

QTEST_MAIN(PrinterChoiceTest)
#include "printer_choice_test.moc"
