#pragma once
// Where reports print: the PDF folder from the installation settings at start-up, and the
// printer the user picks in the frame's print set-up for the rest of the run.

class QPrinter;

namespace orv::app {

// Takes the "CarpetaPDF" setting as the PDF folder. A folder given for the run through
// ORVANEL_PDF_DIR stays in force.
void takePrintFolderFromSettings();

// Before the print set-up opens: a printer that writes PDF files shows the folder where reports
// go now.
void showPrintFolder(QPrinter& printer);

// Reports print on the printer chosen in the print set-up; the dialog's "print to file" choice
// makes every job a PDF file in the folder of the file named there.
void useChosenPrinter(const QPrinter& printer);

} // namespace orv::app
