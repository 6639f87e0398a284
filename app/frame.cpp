#include "app/frame.h"

#include "app/catalogue_window.h"
#include "app/help_window.h"
#include "app/menu.h"
#include "app/printer_choice.h"
#include "app/startup.h"
#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/default.h"
#include "data/lineas.h"
#include "data/transa.h"
#include "profile/folders.h"
#include "settings/placement.h"
#include "storage/open_file.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/frame.h"
#include "ui/units.h"
#include "values/daynumber.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace orv {
namespace app {
namespace {

QPointer<QMainWindow>& frameInUse() {
    static QPointer<QMainWindow> frame;
    return frame;
}

// The document area, showing the background picture scaled into it when there is one.
class FrameArea : public QMdiArea {
public:
    explicit FrameArea(QWidget* parent) : QMdiArea(parent) {}

    void setPicture(const QPixmap& picture) {
        picture_ = picture;
        paintBackground();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QMdiArea::resizeEvent(event);
        paintBackground();
    }

private:
    void paintBackground() {
        if (picture_.isNull() || viewport()->size().isEmpty())
            return;
        QPixmap canvas(viewport()->size());
        canvas.fill(palette().color(QPalette::Dark));
        const QPixmap scaled = picture_.scaled(canvas.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&canvas);
        painter.drawPixmap((canvas.width() - scaled.width()) / 2, (canvas.height() - scaled.height()) / 2,
                           scaled);
        painter.end();
        setBackground(canvas);
    }

    QPixmap picture_;
};

// Resumes Main when the user asks to close the frame (or its task is closed down).
class CloseRequest {
public:
    void request() {
        requested_ = true;
        if (waiter_)
            resumeLater(*task_, std::exchange(waiter_, {}));
    }

    struct Awaiter {
        CloseRequest& request;
        bool await_ready() const { return request.requested_; }
        void await_suspend(std::coroutine_handle<> waiter) {
            request.waiter_ = waiter;
            request.task_ = &currentTask();
        }
        void await_resume() const {}
        ~Awaiter() {
            if (request.waiter_)
                cancelResume(std::exchange(request.waiter_, {}));
        }
    };
    Awaiter operator co_await() { return Awaiter{*this}; }

private:
    bool requested_ = false;
    std::coroutine_handle<> waiter_;
    TaskContext* task_ = nullptr;
};

QAction* addItem(QMenu* menu, const QString& text, const QString& tip) {
    QAction* action = menu->addAction(text);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    return action;
}

// The text control that has the keyboard focus answers the clipboard action named `slot`.
void clipboardAction(const char* slot) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QMetaObject::invokeMethod(focus, slot);
}

// Minimised child windows in a row along the bottom of the document area.
void arrangeIcons(QMdiArea* area) {
    int x = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        sub->move(x, area->viewport()->height() - sub->height());
        x += sub->width();
    }
}

class FrameWindow : public QMainWindow {
public:
    explicit FrameWindow(CloseRequest& closeRequest) : closeRequest_(closeRequest) {
        setObjectName(QStringLiteral("Main"));
        setWindowTitle(QString::fromUtf8(frameCaption));
        setWindowIcon(ui::resolveIcon(QStringLiteral("~Idea1.ico")));
        area_ = new FrameArea(this);
        setCentralWidget(area_);
        const QString background = QDir(configFolder()).filePath(QString::fromUtf8(backgroundPictureName));
        if (QFileInfo::exists(background))
            area_->setPicture(QPixmap(background));
        buildMenus();
        statusBar()->showMessage(QString());
        setDesignedGeometry();
    }

    QMdiArea* area() const { return area_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        closeRequest_.request();
    }

private:
    // Before a placement is kept: most of the screen, centred on it.
    void setDesignedGeometry() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) {
            resize(ui::DialogUnits::standard().toPixels(ui::DialogSize{520, 340}));
            return;
        }
        const QRect available = screen->availableGeometry();
        const QSize size = available.size() * 0.9;
        setGeometry(QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }

    void buildMenus() {
        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        file->setToolTipsVisible(true);
        connect(addItem(file, QStringLiteral("P&rint Setup..."), QStringLiteral("Setup Printer")),
                &QAction::triggered, this, [this] { printSetup(); });
        connect(addItem(file, QStringLiteral("&Importar Catálogo..."),
                        QStringLiteral("Incorporar productos, líneas o proveedores de un archivo CSV")),
                &QAction::triggered, this, [this] { chooseCatalogueToImport(this); });
        connect(addItem(file, QStringLiteral("Ex&portar Catálogo..."),
                        QStringLiteral("Guardar productos, líneas y proveedores en archivos CSV")),
                &QAction::triggered, this, [this] { chooseCatalogueFolder(this); });
        connect(addItem(file, QStringLiteral("E&xit"), QStringLiteral("Exit this application")),
                &QAction::triggered, this, [this] { close(); });

        QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
        edit->setToolTipsVisible(true);
        connect(addItem(edit, QStringLiteral("Cu&t"), QStringLiteral("Remove item to Windows Clipboard")),
                &QAction::triggered, this, [] { clipboardAction("cut"); });
        connect(addItem(edit, QStringLiteral("&Copy"), QStringLiteral("Copy item to Windows Clipboard")),
                &QAction::triggered, this, [] { clipboardAction("copy"); });
        connect(
            addItem(edit, QStringLiteral("&Paste"), QStringLiteral("Paste contents of Windows Clipboard")),
            &QAction::triggered, this, [] { clipboardAction("paste"); });

        QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
        window->setToolTipsVisible(true);
        connect(addItem(window, QStringLiteral("T&ile"), QStringLiteral("Make all open windows visible")),
                &QAction::triggered, area_, &QMdiArea::tileSubWindows);
        connect(addItem(window, QStringLiteral("&Cascade"), QStringLiteral("Stack all open windows")),
                &QAction::triggered, area_, &QMdiArea::cascadeSubWindows);
        connect(addItem(window, QStringLiteral("&Arrange Icons"), QStringLiteral("Align all window icons")),
                &QAction::triggered, this, [this] { arrangeIcons(area_); });

        QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
        help->setToolTipsVisible(true);
        connect(
            addItem(help, QStringLiteral("&Contents"), QStringLiteral("View the contents of the help file")),
            &QAction::triggered, this, [this] { showHelp(this, HelpTopic::Contents); });
        connect(addItem(help, QStringLiteral("&Search for Help On..."),
                        QStringLiteral("Search for help on a subject")),
                &QAction::triggered, this, [this] { showHelp(this, HelpTopic::Search); });
        connect(addItem(help, QStringLiteral("&How to Use Help"), QStringLiteral("How to use Windows Help")),
                &QAction::triggered, this, [this] { showHelp(this, HelpTopic::HowToUse); });

        QAction* pointOfSale = menuBar()->addAction(QStringLiteral("&Punto de Venta"));
        pointOfSale->setStatusTip(QStringLiteral("Ingresar al Sistema"));
        pointOfSale->setToolTip(QStringLiteral("Ingresar al Sistema"));
        connect(pointOfSale, &QAction::triggered, this, [] { startMainMenu(); });
    }

    // The printer set-up dialog, opened without a nested event loop.
    void printSetup() {
        showPrintFolder(printer_);
        auto* dialog = new QPrintDialog(&printer_, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(QStringLiteral("Print Setup"));
        // The printer is chosen here, not used: the accepting button says so, in Qt's own words.
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok))
                accept->setText(QCoreApplication::translate("QPlatformTheme", "OK"));
        connect(dialog, &QDialog::accepted, this, [this] { useChosenPrinter(printer_); });
        dialog->open();
    }

    CloseRequest& closeRequest_;
    FrameArea* area_;
    QPrinter printer_;
};

// The frame's place in dialog units of the application font, as the placement keys keep it: the
// place of the window inside the window manager's decorations, which the program does not draw
// and cannot know before the manager has put them on, so that a place restored is the one saved.
ui::Placement framePlacement(const QMainWindow& frame) {
    const ui::DialogUnits units = ui::DialogUnits::standard();
    const QRect normal =
        frame.isMaximized() || frame.isMinimized() ? frame.normalGeometry() : frame.geometry();
    return {
        .normal = units.toUnits(normal), .maximised = frame.isMaximized(), .minimised = frame.isMinimized()};
}

void restoreFramePlacement(QMainWindow& frame) {
    const auto placement = settings::restoredPlacement(QStringLiteral("Main"), framePlacement(frame), true);
    if (!placement)
        return;
    QRect normal = ui::DialogUnits::standard().toPixels(placement->normal);
    if (normal.width() <= 0 || normal.height() <= 0)
        normal.setSize(frame.size());
    frame.setGeometry(normal);
    if (placement->maximised)
        frame.showMaximized();
}

// Adds the record `fill` makes in the cleared buffer when the open file has none, in a transaction
// frame: stations starting at once on an empty folder add one between them. When the frame cannot
// be had in time another station is writing the file, and the next start looks again.
void addFirstRecord(const store::FileDecl& file, void (*fill)()) {
    constexpr int frameWaitSeconds = 10;
    if (store::beginTransaction({&file}, frameWaitSeconds) != store::ErrorCode::None)
        return;
    store::setToStart(file);
    if (store::next(file) == store::ErrorCode::RecordNotAvailable) {
        store::clear(file);
        fill();
        store::add(file);
    }
    store::commit();
}

void fillModelCompany() {
    data::COM.FECHA = today();
    data::COM.RAZON = QString::fromUtf8(modelCompanyName);
    data::COM.OPERACION = 1;
}

void fillNothing() {}

// The first company record is made here and only here.
Task<> ensureCompanyRecord() {
    co_await storage::openOrCreate(data::companiaFile, storage::OpenVariant::Probe);
    addFirstRecord(data::companiaFile, &fillModelCompany);
    store::close(data::companiaFile);
}

Task<> ensureDefaultsRecord() {
    co_await storage::openOrCreate(data::defaultFile, storage::OpenVariant::Probe);
    addFirstRecord(data::defaultFile, &fillNothing);
    store::close(data::defaultFile);
}

} // namespace

QMainWindow* runningFrame() {
    return frameInUse();
}

} // namespace app

Proc Main() {
    using namespace app;
    CloseRequest closeRequest;
    const int closeDownListener =
        currentTask().addCloseDownListener([&closeRequest] { closeRequest.request(); });
    auto frame = std::make_unique<FrameWindow>(closeRequest);
    frameInUse() = frame.get();
    ui::setDocumentArea(frame->area());
    ui::setFrameStatusBar(frame->statusBar());
    frame->show();

    co_await ensureCompanyRecord();
    co_await ensureDefaultsRecord();
    co_await probeCentralFiles();
    // The frame holds these open for the run; filters name fields through the scopes of the
    // procedures that evaluate them, which bind their own files, so the frame binds none.
    std::vector<const store::FileDecl*> files{&data::cuadreveFile, &data::defaultFile, &data::lineasFile,
                                              &data::transaFile};
    const std::size_t counted = co_await storage::useFiles(files);
    files.resize(counted);
    restoreFramePlacement(*frame);
    startMainMenu();

    co_await closeRequest;
    co_await closeDownOtherTasks();
    storage::releaseFiles(files);
    settings::savePlacement(QStringLiteral("Main"), framePlacement(*frame));
    currentTask().removeCloseDownListener(closeDownListener);
    ui::setDocumentArea(nullptr);
    ui::setFrameStatusBar(nullptr);
}

} // namespace orv
