/*
 * Deals with a crash marker first and, when there is none, runs the maintenance window over a list
 * of files that can be marked. With a marker set, a question replaces the window altogether.
 * Otherwise the event loop turns keys and clicks into changes of one MaintenanceList, which show()
 * copies to the list control, and into actions on its rows. An accepted repair and a restore that
 * ends the program both set programEnds before asking all tasks to close; callers read it through
 * programMustEnd().
 */
#include "storage/maintenance/arreglar_archivos.h"

#include "data/files.h"
#include "storage/crash_marker.h"
#include "storage/maintenance/backup_actions.h"
#include "storage/maintenance/maintenance_actions.h"
#include "storage/maintenance/maintenance_list.h"
#include "storage/maintenance/maintenance_messages.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/focus_highlight.h"
#include "ui/keys.h"
#include "ui/window.h"

#include <optional>

namespace orv {
namespace maintenance {
namespace {

// Outlives the coroutines that set it, so a caller can read it after they return. Both entry
// points reset it to false, so an earlier answer does not carry over.
bool programEnds = false;

// The buttons share one column: 368 + 80 = 448 leaves 6 units to the window's width of 454, the
// same margin the list has on the left.
ui::ControlLayout button(int number, int y, const char* text, const char* tip, const char* icon = "") {
    return {.number = number,
            .kind = ui::ControlKind::Button,
            .at = {368, y, 80, 15},
            .text = QString::fromUtf8(text),
            .tip = QString::fromUtf8(tip),
            .icon = QString::fromUtf8(icon),
            .anchors = ui::AnchorTop | ui::AnchorRight};
}

const ui::WindowLayout& maintenanceLayout() {
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Arreglar Archivos Orvanel Punto de Venta"),
        .size = {454, 206},
        .controls = {
            {.number = FileListControl,
             .kind = ui::ControlKind::List,
             .at = {6, 6, 356, 194},
             .tip = QStringLiteral("Tag or untag a file: Space, a click on its tag or a double click"),
             .format = maintenanceListFormat(),
             .anchors = ui::AnchorAll},
            button(MarkAllButton, 6, "Selecciona &Todos", "Tag all the files", "ADD.ICO"),
            button(UnmarkAllButton, 24, "&Ninguno", "Untag all of the files", "REMOVE.ICO"),
            button(BuildButton, 52, "Re&indexar", "Build the key files for the tagged data files"),
            button(PackButton, 70, "&Compactar", "Pack the tagged data files"),
            button(ReleaseButton, 88, "&Desbloquear", "Release any held records in the tagged files"),
            button(FixButton, 106, "&Reconstruir", ""),
            button(InfoButton, 124, "&Información Archivo", ""),
            button(BackupButton, 142, "&Respaldar", "Copy the database into the backups folder now"),
            button(RestoreButton, 160, "Restau&rar", "Put a backup in the database's place"),
            {.number = CloseButton,
             .kind = ui::ControlKind::Button,
             .at = {368, 185, 80, 15},
             .text = QStringLiteral("&Finalizar"),
             .tip = QStringLiteral("Close this window"),
             .anchors = ui::AnchorBottom | ui::AnchorRight},
        }};
    return layout;
}

// Empty for controls that are not file actions, such as the list or the close button; the event
// loop then does nothing with the event.
std::optional<Action> actionOfButton(int control) {
    switch (control) {
    case BuildButton:
        return Action::Build;
    case PackButton:
        return Action::Pack;
    case ReleaseButton:
        return Action::Release;
    case FixButton:
        return Action::Fix;
    case InfoButton:
        return Action::Info;
    default:
        return std::nullopt;
    }
}

// The one of the 17 files whose name is `name`, ignoring case.
const store::FileDecl* fileNamed(const QString& name) {
    for (const store::FileDecl* file : data::usedFiles()) {
        if (store::fileName(*file).compare(name, Qt::CaseInsensitive) == 0)
            return file;
    }
    // Null is a valid result here: fixAndEnd() takes it, skips the repair and still ends the
    // program.
    return nullptr;
}

// W2, Fix on the file (none: no file), the marker cleared and the program ended.
Task<> fixAndEnd(const store::FileDecl* file) {
    co_await tellProgramCloses();
    RepairedDatabases repaired;
    if (file)
        co_await fixFile(*file, repaired);
    // Cleared even when there was no file to fix; left set, the next call of ArreglarArchivos()
    // would ask about the same crash again.
    storage::clearCrashMarker();
    // Set ahead of the close-down request, so that a task reacting to it already finds
    // programMustEnd() true.
    programEnds = true;
    closeDownAllTasks([] {});
}

// W1; on "Yes" the fix of the marked file, and the program ends.
Task<> offerFixAfterCrash(QString marker) {
    const bool fix = co_await askToFixAfterCrash(marker);
    if (fix)
        co_await fixAndEnd(fileNamed(marker));
}

void show(ui::ListControl& list, MaintenanceList& rows) {
    // The icons come first because the shown rows are made from the list after this step. Call
    // show() after each change of marks, or the control keeps the old picture.
    recomputeMarkIcons(rows);
    list.setRows(shownRows(rows));
}

// The list holds all 17 rows at once: a request to go beyond them moves the highlight to the first
// or the last row. False for any other event.
bool moveToEnd(ui::ListControl& list, const ui::Event& event) {
    if (event.control != FileListControl)
        return false;
    switch (event.kind) {
    case ui::EventKind::ScrollTop:
    case ui::EventKind::ScrollPageUp:
        list.setChoice(1);
        return true;
    case ui::EventKind::ScrollBottom:
    case ui::EventKind::ScrollPageDown:
        // Rows are numbered from 1, so the row count is also the last row: with 17 rows the
        // highlight goes to 17.
        list.setChoice(list.rowCount());
        return true;
    default:
        return false;
    }
}

// The space bar, a click on the mark's column or a double click on a row.
bool marksRow(const ui::Event& event) {
    // A single click counts only in column 1; elsewhere in the row it leaves the mark alone.
    if (event.is(ui::EventKind::NewSelection, FileListControl))
        return event.key == ui::MouseLeft && event.value == 1;
    return event.is(ui::EventKind::AlertKey, FileListControl) &&
           (event.text == QLatin1String(" ") || event.key == ui::MouseLeftDouble);
}

} // namespace

bool programMustEnd() {
    return programEnds;
}

// The file is held by reference while the question is open, so it must outlive this task; the
// error text is copied into the coroutine.
Task<bool> offerFixOfDamagedFile(const store::FileDecl& file, QString error) {
    programEnds = false;
    const bool fix = co_await askToFixDamagedFile(store::fileName(file), error);
    if (fix)
        co_await fixAndEnd(&file);
    co_return programEnds;
}

} // namespace maintenance

Proc ArreglarArchivos() {
    using namespace maintenance;
    programEnds = false;
    const QString marker = storage::crashMarker();
    // Tested before the window is built, so with a marker set neither answer shows the list.
    if (!marker.isEmpty()) {
        co_await offerFixAfterCrash(marker);
        co_return;
    }
    MaintenanceList rows = maintenanceRows();
    ui::Window window(QString::fromLatin1(procedureName), maintenanceLayout());
    ui::ListControl& list = window.list(FileListControl);
    // marksRow() expects the double click as an AlertKey event, which is why the key is registered
    // on the list.
    list.alertKey(ui::MouseLeftDouble);
    ui::FocusHighlight highlight;
    show(list, rows);
    window.open();
    for (;;) {
        const ui::Event event = co_await window.nextEvent();
        if (event.is(ui::EventKind::CloseDown) || event.is(ui::EventKind::Accepted, CloseButton))
            break;
        if (event.is(ui::EventKind::Selected)) {
            highlight.controlSelected(window, event.control);
        } else if (moveToEnd(list, event)) {
            continue;
        } else if (marksRow(event) && list.choice() >= 1) {
            // The choice counts from 1 and the vector from 0, so highlighted row 3 toggles
            // rows[2]. The test for at least 1 keeps a list without a highlight from indexing
            // before the start.
            toggleMark(rows[static_cast<std::size_t>(list.choice() - 1)]);
            show(list, rows);
        } else if (event.is(ui::EventKind::Accepted, MarkAllButton) ||
                   event.is(ui::EventKind::Accepted, UnmarkAllButton)) {
            // One branch serves both buttons: the comparison gives true for marking all and false
            // for unmarking all.
            setAllMarks(rows, event.control == MarkAllButton);
            show(list, rows);
        } else if (event.is(ui::EventKind::Accepted, BackupButton)) {
            co_await backUpNow();
        } else if (event.is(ui::EventKind::Accepted, RestoreButton)) {
            const bool endProgram = co_await chooseBackupToRestore();
            if (endProgram) {
                // The loop is not left here; it ends when the window receives a CloseDown event.
                programEnds = true;
                closeDownAllTasks([] {});
            }
        } else if (const std::optional<Action> action = actionOfButton(event.control);
                   action && event.is(ui::EventKind::Accepted)) {
            const std::vector<std::size_t> targets = rowsToProcess(rows, list.choice());
            // Awaited in the loop, so this window takes no further event until the action is done;
            // the rows are then shown afresh.
            co_await runAction(*action, rows, targets);
            show(list, rows);
        }
    }
}

} // namespace orv
