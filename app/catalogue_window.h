#pragma once
// "&Importar Catálogo..." and "Ex&portar Catálogo..." of the frame's "&File" menu.
//
// The import reads and checks the chosen file whole, then shows it in the window
// "ImportarCatalogo" before anything is written: the file, what it holds, and every row with an
// error (line, field, reason). A file with errors cannot be imported; one without is written in
// one transaction, updating or skipping the codes that exist already as the user chose, with a
// progress bar and "&Cancelar", which undoes every row written so far.

#include "tasks/task.h"

#include <QString>

class QWidget;

namespace orv::app {

namespace importarcatalogo {
enum Control : int {
    FileText = 1,
    SummaryText = 2,
    ErrorList = 3,
    ExistingGroup = 4,
    UpdateOption = 5,
    SkipOption = 6,
    Progress = 7,
    ProgressText = 8,
    ImportButton = 9,
    CancelButton = 10,
};
}

inline constexpr const char* importWindowName = "ImportarCatalogo";

Proc ImportarCatalogo(QString path);
Proc ExportarCatalogo(QString folder);

// The file dialogs (opened without a nested event loop), then the procedure on a task of its own.
void chooseCatalogueToImport(QWidget* parent);
void chooseCatalogueFolder(QWidget* parent);

} // namespace orv::app
