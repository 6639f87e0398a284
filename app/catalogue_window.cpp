/*
 * Lets the user preview and import a catalogue file, or export the catalogue to a folder, as tasks
 * that never block the event loop. A file dialog starts the task; the import then reads the file,
 * opens the store files it needs, checks references and shows the preview window. Writing goes in
 * slices, with a turn of the event loop after each, and is committed only after the last. Closing
 * texts travel back as return values, so the message appears once the files are released and the
 * window is closed.
 */
#include "app/catalogue_window.h"

#include "inventory/catalogue/catalogue.h"
#include "storage/open_file.h"
#include "tasks/task_runner.h"
#include "ui/message.h"
#include "ui/window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProgressBar>

#include <algorithm>

namespace orv::app {
namespace {

using namespace inventory::catalogue;
using namespace importarcatalogo;
using ui::ControlKind;
using ui::EventKind;

// Rows written between two turns of the event loop: small enough for the bar and "&Cancelar" to
// answer at once, large enough that the turns cost nothing beside the writes.
constexpr qsizetype rowsPerSlice = 2000;

const QString catalogueCaption = QStringLiteral("Importar Catálogo");
const QString exportCaption = QStringLiteral("Exportar Catálogo");

// The two options are placed from the corner of their group, not of the window. Their order
// matters: the group's choice 1 is UpdateOption and 2 is SkipOption, which fillWindow and
// previewAndImport rely on.
const ui::WindowLayout& importLayout() {
    static const ui::WindowLayout layout{
        .caption = catalogueCaption,
        .size = {360, 236},
        .controls = {
            {.number = FileText,
             .kind = ControlKind::String,
             .at = {8, 6, 344, 10},
             .anchors = ui::AnchorLeft | ui::AnchorTop | ui::AnchorRight},
            {.number = SummaryText,
             .kind = ControlKind::String,
             .at = {8, 18, 344, 10},
             .anchors = ui::AnchorLeft | ui::AnchorTop | ui::AnchorRight},
            {.number = ErrorList,
             .kind = ControlKind::List,
             .at = {8, 32, 344, 130},
             .format = "30R(2)|M~Línea~@n7@62L(2)|M~Campo~@s12@240L(2)|M~Motivo~@s120@",
             .anchors = ui::AnchorAll},
            {.number = ExistingGroup,
             .kind = ControlKind::OptionGroup,
             .at = {8, 166, 180, 36},
             .text = "Códigos que ya existen",
             .anchors = ui::AnchorLeft | ui::AnchorBottom},
            {.number = UpdateOption,
             .kind = ControlKind::Option,
             .at = {8, 11, 160, 10},
             .text = "&Actualizarlos con los valores del archivo",
             .parent = ExistingGroup},
            {.number = SkipOption,
             .kind = ControlKind::Option,
             .at = {8, 22, 60, 10},
             .text = "&Omitirlos",
             .parent = ExistingGroup},
            {.number = Progress,
             .kind = ControlKind::ProgressBar,
             .at = {196, 172, 156, 11},
             .anchors = ui::AnchorLeft | ui::AnchorRight | ui::AnchorBottom},
            {.number = ProgressText,
             .kind = ControlKind::String,
             .at = {196, 187, 156, 10},
             .anchors = ui::AnchorLeft | ui::AnchorRight | ui::AnchorBottom},
            {.number = ImportButton,
             .kind = ControlKind::Button,
             .at = {238, 212, 54, 16},
             .text = "&Importar",
             .isDefault = true,
             .anchors = ui::AnchorRight | ui::AnchorBottom},
            {.number = CancelButton,
             .kind = ControlKind::Button,
             .at = {298, 212, 54, 16},
             .text = "&Cancelar",
             .isCancel = true,
             .anchors = ui::AnchorRight | ui::AnchorBottom},
        }};
    return layout;
}

// A file whose kind was not recognised has a null kind, so it must be tested before pluralName.
QString kindName(const CatalogueFile& file) {
    return file.kind ? pluralName(*file.kind) : QStringLiteral("un archivo que no es del catálogo");
}

QString summary(const CatalogueFile& file) {
    const QString rows = QStringLiteral("%1 filas de %2").arg(file.rows.size()).arg(kindName(file));
    if (file.errors.empty())
        return rows + QStringLiteral(", sin errores.");
    return rows +
           QStringLiteral(": %1 errores. Corrija el archivo y vuelva a importarlo; no se escribirá nada.")
               .arg(file.errors.size());
}

// The errors a page at a time: the list asks for the rows beyond its page and this fills them.
class ErrorPages {
public:
    // Keeps references to the list and the errors, so both must outlive this object, and the
    // errors must not change while it is in use. The scroll bar is needed only when the errors do
    // not fit on one page.
    ErrorPages(ui::ListControl& list, const std::vector<CatalogueError>& errors)
        : list_(list), errors_(errors) {
        list_.setScrollBarShown(errors_.size() > std::size_t(list_.visibleRows()));
        show();
    }

    // True when the event was the list's scroll request.
    bool scroll(const ui::Event& event) {
        const qsizetype page = list_.visibleRows();
        switch (event.kind) {
        case EventKind::ScrollLineUp:
            return moveTo(top_ - 1);
        case EventKind::ScrollLineDown:
            return moveTo(top_ + 1);
        case EventKind::ScrollPageUp:
            return moveTo(top_ - page);
        case EventKind::ScrollPageDown:
            return moveTo(top_ + page);
        case EventKind::ScrollTop:
            return moveTo(0);
        case EventKind::ScrollBottom:
            return moveTo(lastTop());
        case EventKind::ScrollDrag:
            // The drag position is a percentage of the way down. With 50 errors and 10 visible
            // rows the last top is 40, so a value of 25 moves to row 10.
            return moveTo(lastTop() * event.value / 100);
        default:
            // Tells the caller that the event is still to be handled.
            return false;
        }
    }

private:
    // The first row of the last full page; 0 when all the errors fit, so that the range given to
    // clamp is never reversed.
    qsizetype lastTop() const {
        return std::max<qsizetype>(0, qsizetype(errors_.size()) - list_.visibleRows());
    }

    // Callers may pass a row outside the list, such as -1 from a line up at the start. The answer
    // is true even when nothing moved, because the request was still the list's own.
    bool moveTo(qsizetype top) {
        top_ = std::clamp<qsizetype>(top, 0, lastTop());
        show();
        return true;
    }

    void show() {
        std::vector<QStringList> rows;
        // The last page may be short: with 3 errors, 10 visible rows and top_ at 0, the loop ends
        // at 3.
        const qsizetype end = std::min(qsizetype(errors_.size()), top_ + list_.visibleRows());
        for (qsizetype i = top_; i < end; ++i) {
            const CatalogueError& error = errors_[std::size_t(i)];
            rows.push_back({QString::number(error.line), error.field, error.reason});
        }
        list_.setRows(std::move(rows));
        const qsizetype last = lastTop();
        // The inverse of the drag calculation: top 10 of a last top of 40 puts the thumb at 25.
        // With a single page the last top is 0, and the test avoids dividing by it.
        list_.setThumb(last == 0 ? 0 : int(top_ * 100 / last));
    }

    ui::ListControl& list_;
    const std::vector<CatalogueError>& errors_;
    qsizetype top_ = 0;
};

void showProgress(ui::Window& window, qsizetype written, qsizetype total) {
    // A file without rows counts as complete, which also avoids dividing by zero. Otherwise the
    // percentage is rounded down: 2000 of 3000 rows gives 66.
    const int percent = total == 0 ? 100 : int(written * 100 / total);
    window.control(Progress).setValue(percent);
    window.control(ProgressText).setText(QStringLiteral("%1 de %2 filas").arg(written).arg(total));
}

// One turn of the event loop; true when "&Cancelar" was pressed or the window closed meanwhile.
Task<bool> cancelRequested(ui::Window& window) {
    // The timer's event marks the end of the turn: events delivered before it are seen here, and
    // those other than a cancel or a close are dropped.
    window.setTimer(1);
    bool cancelled = false;
    for (;;) {
        const ui::Event event = co_await window.nextEvent();
        if (event.is(EventKind::Timer))
            break;
        if (event.is(EventKind::Accepted, CancelButton) || event.is(EventKind::CloseDown)) {
            cancelled = true;
            // A close ends the wait at once. After "&Cancelar" the loop still runs on to the
            // timer's event, with the answer already decided.
            if (event.is(EventKind::CloseDown))
                break;
        }
    }
    // Stops the timer so that its events do not reach the next loop that reads this window.
    window.setTimer(0);
    co_return cancelled;
}

QString outcomeText(const CatalogueImport& import) {
    const ImportCounts& counts = import.counts();
    return QStringLiteral("Catálogo importado: %1 nuevos, %2 actualizados, %3 omitidos.")
        .arg(counts.added)
        .arg(counts.updated)
        .arg(counts.skipped);
}

// The store's error text takes no argument and describes its current error, so call this right
// after the failed write, before another store operation.
QString failureText(const CatalogueImport& import) {
    return QStringLiteral("No se importó nada: la fila de la línea %1 no se pudo escribir.|%2")
        .arg(import.failedLine())
        .arg(store::errorDescription());
}

// Writes the file slice by slice; answers the text of the closing message.
Task<QString> writeCatalogue(ui::Window& window, const CatalogueFile& file, ExistingCodes existing) {
    CatalogueImport import(file, existing);
    if (import.begin() != store::ErrorCode::None)
        co_return QStringLiteral("No se importó nada: %1").arg(store::errorDescription());
    // With 5000 rows the slices end at 2000, 4000 and 5000, and the bar shows 40, 80 and 100. The
    // question about cancelling also follows the last slice, so a full bar can still be cancelled
    // until commit runs.
    while (!import.finished()) {
        if (import.writeRows(rowsPerSlice) != store::ErrorCode::None)
            co_return failureText(import);
        showProgress(window, import.rowsWritten(), import.rowCount());
        const bool cancelled = co_await cancelRequested(window);
        if (cancelled) {
            import.cancel();
            co_return QStringLiteral("Importación cancelada: no se escribió nada.");
        }
    }
    if (import.commit() != store::ErrorCode::None)
        co_return QStringLiteral("No se importó nada: %1").arg(store::errorDescription());
    co_return outcomeText(import);
}

void fillWindow(ui::Window& window, const QString& path, const CatalogueFile& file) {
    window.control(FileText).setText(QDir::toNativeSeparators(path));
    window.control(SummaryText).setText(summary(file));
    // Choice 1 makes updating the default.
    window.control(ExistingGroup).setChoice(1);
    // This is what keeps a faulty file from being written: writeCatalogue does not look at the
    // errors again.
    window.control(ImportButton).setEnabled(file.kind && file.errors.empty());
    // The bar's own percentage is hidden because ProgressText shows the rows beside it. If the
    // control is built on another widget, the cast gives null and the step is skipped.
    if (auto* bar = qobject_cast<QProgressBar*>(window.control(Progress).widget()))
        bar->setTextVisible(false);
    showProgress(window, 0, qsizetype(file.rows.size()));
}

// CancelButton is left out on purpose of the list: it has to stay enabled while rows are being
// written.
void setBusy(ui::Window& window, bool busy) {
    for (int control :
         {int(ErrorList), int(ExistingGroup), int(UpdateOption), int(SkipOption), int(ImportButton)})
        window.control(control).setEnabled(!busy);
}

// The preview until the user imports (the closing message's text) or leaves (empty).
Task<QString> previewAndImport(ui::Window& window, const CatalogueFile& file) {
    ErrorPages pages(window.list(ErrorList), file.errors);
    for (;;) {
        const ui::Event event = co_await window.nextEvent();
        if (event.is(EventKind::CloseDown) || event.is(EventKind::Accepted, CancelButton))
            co_return QString();
        // The scroll request is tried first because scroll() also carries it out. Events that are
        // neither that nor the import button are ignored.
        if (pages.scroll(event) || !event.is(EventKind::Accepted, ImportButton))
            continue;
        // Anything but choice 2 means updating, so having no choice set would update as well.
        const ExistingCodes existing =
            window.control(ExistingGroup).choice() == 2 ? ExistingCodes::Skip : ExistingCodes::Update;
        // The controls are not enabled again, because the task returns after the write and its
        // caller closes the window.
        setBusy(window, true);
        const QString outcome = co_await writeCatalogue(window, file, existing);
        co_return outcome;
    }
}

// The texts are taken by value so that the coroutine owns them while the message waits for the
// user; a reference could outlive the caller's temporary.
Task<> tell(QString caption, QString text) {
    const ui::MessageSpec spec{.caption = caption, .text = text};
    co_await ui::message(spec);
}

CatalogueFile readFile(const QString& path) {
    QFile input(path);
    if (input.open(QIODevice::ReadOnly))
        return readCatalogue(input.readAll());
    CatalogueFile unreadable;
    unreadable.errors.push_back({0, {}, input.errorString()});
    return unreadable;
}

} // namespace

Proc ImportarCatalogo(QString path) {
    CatalogueFile file = readFile(path);
    std::vector<const store::FileDecl*> files = filesToOpen(file);
    const std::size_t needed = files.size();
    const std::size_t counted = co_await storage::useFiles(files);
    // Cut to the files that were counted, so that releaseFiles gives back those and no others. If
    // some are lacking, the task ends here without showing its window.
    files.resize(counted);
    if (counted < needed) {
        storage::releaseFiles(files);
        co_return;
    }
    // Done while the files are open and before fillWindow, so that the summary, the list and the
    // import button all reflect its result.
    checkReferences(file);
    ui::Window window(QString::fromLatin1(importWindowName), importLayout());
    fillWindow(window, path, file);
    window.open();
    const QString outcome = co_await previewAndImport(window, file);
    // Released before the closing message, which may wait for the user a long time. An empty
    // outcome means the user left without importing, and then no message follows.
    storage::releaseFiles(files);
    window.close();
    if (!outcome.isEmpty())
        co_await tell(catalogueCaption, outcome);
}

Proc ExportarCatalogo(QString folder) {
    std::vector<const store::FileDecl*> files;
    for (const CatalogueKind& kind : catalogueKinds())
        files.push_back(kind.file);
    const std::size_t counted = co_await storage::useFiles(files);
    files.resize(counted);
    // One file is asked for per kind, so a smaller count means that not all could be used and
    // nothing is exported.
    if (counted < catalogueKinds().size()) {
        storage::releaseFiles(files);
        co_return;
    }
    const QStringList failures = exportCatalogueTo(folder);
    storage::releaseFiles(files);
    const QString text =
        failures.isEmpty()
            ? QStringLiteral("Catálogo exportado en %1: productos.csv, lineas.csv y proveedores.csv.")
                  .arg(QDir::toNativeSeparators(folder))
            : QStringLiteral("No se pudo exportar:|") + failures.join(u'|');
    co_await tell(exportCaption, text);
}

void chooseCatalogueToImport(QWidget* parent) {
    auto* dialog = new QFileDialog(parent, catalogueCaption, QString(),
                                   QStringLiteral("Archivos CSV (*.csv *.txt);;Todos los archivos (*)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The inner lambda keeps its own copy of the path, because the signal's reference ends with
    // the call. Passing it by value then gives the coroutine a copy that does not depend on the
    // lambda. Cancelling the dialog starts no task.
    QObject::connect(dialog, &QFileDialog::fileSelected, [](const QString& path) {
        startTask(QString::fromLatin1(importWindowName), [path] { return ImportarCatalogo(path); });
    });
    dialog->open();
}

void chooseCatalogueFolder(QWidget* parent) {
    auto* dialog = new QFileDialog(parent, exportCaption);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // In directory mode the same signal carries the chosen folder.
    QObject::connect(dialog, &QFileDialog::fileSelected, [](const QString& folder) {
        startTask(QStringLiteral("ExportarCatalogo"), [folder] { return ExportarCatalogo(folder); });
    });
    dialog->open();
}

} // namespace orv::app
