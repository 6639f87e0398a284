/*
 * Shows text files on the tabs of one window, each in a list that is given just the lines that fit
 * it. A file is read in steps driven by the timer of a progress window, and its lines appear as
 * they arrive. The `documents` table drives the layout, the loading and the scrolling; a
 * document's index there also selects its LinePager and its loaded name. The event loop in
 * Informacion offers each event to the pagers first and treats the rest as tab or button events.
 */
#include "app/informacion.h"

#include "app/text_file.h"
#include "framework/procedure.h"
#include "framework/standard_message.h"
#include "store/store.h"
#include "tasks/task_runner.h"
#include "ui/list_control.h"

#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <array>
#include <vector>

namespace orv {
namespace app {
namespace {

using ui::EventKind;

// `tab` and `list` are control numbers of the window, and `file` is the name that findTextFile
// looks up.
struct Document {
    const char* file;
    int tab;
    const char* title;
    int list;
};

// A row added here gets its tab, list and pager without other changes, but its control numbers
// must not be in use already.
constexpr std::array<Document, 3> documents{{
    {licenceFileName, LicenceTab, "Licencia y Términos de Uso", LicenceList},
    {upgradeFileName, UpgradeTab, "Cómo Actualizar el Sistema", UpgradeList},
    {usageFileName, UsageTab, "Cómo Utilizar el Sistema", UsageList},
}};

const ui::WindowLayout& informacionLayout() {
    // Built once, on the first call, and shared by later windows. Each tab names the sheet as its
    // parent and each list names its tab, so a list's position is relative to the tab.
    static const ui::WindowLayout layout = [] {
        ui::WindowLayout built{.caption = QStringLiteral("Información"),
                               .icon = QStringLiteral("~Idea1.ico"),
                               .size = {400, 238},
                               .controls = {
                                   {.number = InformacionSheet,
                                    .kind = ui::ControlKind::Sheet,
                                    .at = {4, 4, 392, 208},
                                    .noHighlight = true,
                                    .anchors = ui::AnchorAll},
                                   {.number = InformacionCloseButton,
                                    .kind = ui::ControlKind::Button,
                                    .at = {324, 218, 72, 16},
                                    .text = QStringLiteral("&Cerrar"),
                                    .anchors = ui::AnchorRight | ui::AnchorBottom},
                               }};
        for (const Document& document : documents) {
            built.controls.push_back({.number = document.tab,
                                      .kind = ui::ControlKind::Tab,
                                      .text = QString::fromUtf8(document.title),
                                      .parent = InformacionSheet});
            built.controls.push_back({.number = document.list,
                                      .kind = ui::ControlKind::List,
                                      .at = {4, 4, 380, 184},
                                      .font = {.family = QStringLiteral("FixedSys")},
                                      .format = QStringLiteral("1020L(2)@s255@"),
                                      .parent = document.tab,
                                      .noHighlight = true,
                                      .anchors = ui::AnchorAll});
        }
        return built;
    }();
    return layout;
}

const ui::WindowLayout& progressLayout() {
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("Progress..."),
        .icon = QStringLiteral("~Idea1.ico"),
        .size = {150, 62},
        .dialog = true,
        .controls = {
            {.number = ProgressBar,
             .kind = ui::ControlKind::ProgressBar,
             .at = {10, 8, 130, 12},
             .low = 0,
             .high = 100},
            {.number = ProgressText, .kind = ui::ControlKind::String, .at = {10, 24, 130, 10}},
            {.number = ProgressCancelButton,
             .kind = ui::ControlKind::Button,
             .at = {50, 40, 50, 15},
             .text = QStringLiteral("Cancel"),
             .isCancel = true},
        }};
    return layout;
}

// The lines of one document and the page of them its list shows: the list shows as many lines as
// fit, from `top_`, and its scroll requests move `top_`.
class LinePager {
public:
    void clear() {
        lines_.clear();
        top_ = 0;
    }
    void append(const QStringList& lines) { lines_.insert(lines_.end(), lines.begin(), lines.end()); }
    int lineCount() const { return static_cast<int>(lines_.size()); }

    void show(ui::ListControl& list) {
        const int rows = list.visibleRows();
        const int last = lastTop(rows);
        top_ = std::clamp(top_, 0, last);
        std::vector<QStringList> page;
        for (int line = top_; line < std::min(lineCount(), top_ + rows); ++line)
            page.push_back({lines_[static_cast<std::size_t>(line)]});
        list.setRows(std::move(page));
        list.setScrollBarShown(last > 0);
        // The thumb is a percentage of the last top, so a top of 40 out of 80 gives 50. When all
        // lines fit, the last top is 0 and the test avoids dividing by it.
        list.setThumb(last > 0 ? top_ * 100 / last : 0);
    }

    // Answers a scroll request of the list; false for any other event.
    bool scroll(const ui::Event& event, ui::ListControl& list) {
        const int rows = list.visibleRows();
        switch (event.kind) {
        case EventKind::ScrollLineUp:
            // The moves here are unchecked; show() below clamps them, so a line up from the first
            // line stays there.
            --top_;
            break;
        case EventKind::ScrollLineDown:
            ++top_;
            break;
        case EventKind::ScrollPageUp:
            top_ -= rows;
            break;
        case EventKind::ScrollPageDown:
            top_ += rows;
            break;
        case EventKind::ScrollTop:
            top_ = 0;
            list.setChoice(1);
            break;
        case EventKind::ScrollBottom:
            top_ = lastTop(rows);
            list.setChoice(std::min(rows, lineCount()));
            break;
        case EventKind::ScrollDrag:
            top_ = event.value * lastTop(rows) / 100;
            break;
        default:
            return false;
        }
        show(list);
        return true;
    }

private:
    // The highest first line that still fills the list; 0 when the whole text fits.
    int lastTop(int rows) const { return std::max(0, lineCount() - rows); }

    std::vector<QString> lines_;
    int top_ = 0;
};

// The progress window in the middle of the viewer it reads for.
void centreOver(ui::Window& progress, const ui::Window& viewer) {
    QWidget* frame = progress.frameWidget();
    const QWidget* over = viewer.frameWidget();
    // geometry() is relative to the parent, so the two places can be compared only when both
    // windows share one. Otherwise the progress window stays where it opened.
    if (frame && over && frame->parentWidget() == over->parentWidget())
        frame->move(over->geometry().center() - QPoint(frame->width() / 2, frame->height() / 2));
}

class InformacionProcedure : public Procedure {
public:
    // Loads each document whose name differs from the one last loaded into its list.
    Task<> refreshDocuments() {
        for (std::size_t index = 0; index < documents.size(); ++index) {
            const QString name = QString::fromUtf8(documents[index].file);
            if (loaded_[index] == name)
                continue;
            // Recorded before the load is awaited, so a document that cannot be opened, is empty
            // or is cancelled is not tried again, and its message not repeated, at the next
            // refresh.
            loaded_[index] = name;
            co_await load(index);
        }
    }

    // A scroll request of one of the lists.
    bool scroll(const ui::Event& event) {
        for (std::size_t index = 0; index < documents.size(); ++index)
            if (event.control == documents[index].list)
                return pagers_[index].scroll(event, window().list(event.control));
        // False tells the event loop that the event is still to be handled.
        return false;
    }

protected:
    InformacionProcedure() : Procedure(QStringLiteral("Informacion"), informacionLayout()) {}

    Task<> firstRefresh() override { co_await refreshDocuments(); }
    // The text of the first tab, ready for the arrow and page keys.
    int firstControl() const override { return LicenceList; }
    // The lists show as many lines as fit them now (the window may have been resized).
    Task<> refresh() override {
        co_await refreshDocuments();
        // Showing again also corrects the top line after a resize: with 100 lines and a top of 80,
        // growing from 20 to 30 rows moves the top to 70.
        for (std::size_t index = 0; index < documents.size(); ++index)
            pagers_[index].show(window().list(documents[index].list));
    }

private:
    Task<> load(std::size_t index) {
        const QString name = QString::fromUtf8(documents[index].file);
        ui::ListControl& list = window().list(documents[index].list);
        LinePager& pager = pagers_[index];
        // The list is emptied before the file is opened, so a failed load leaves no earlier lines
        // in it.
        pager.clear();
        pager.show(list);
        list.setHidden(false);
        TextFileReader reader;
        const store::ErrorCode opened = reader.open(findTextFile(name));
        if (opened != store::ErrorCode::None) {
            list.setEnabled(false);
            // The error is made current before the message is shown, and the list stays disabled
            // because it has no lines.
            store::setCurrentError({.code = opened});
            co_await StandardMessage(26, name);
            co_return;
        }
        list.setEnabled(true);
        if (reader.size() == 0) {
            // Closed before the message, so that the file is not held open while the user answers.
            reader.close();
            list.setEnabled(false);
            co_await StandardMessage(28, name);
            co_return;
        }
        // The reader and pager are passed by reference, which holds because this coroutine waits
        // here and keeps them alive. After a cancel the lines already read stay in the list.
        co_await readWithProgress(reader, name, pager, list);
        reader.close();
    }

    // Reads the file a step per timer event of the progress window, until its end or until the
    // user confirms a cancel.
    static Task<> readWithProgress(TextFileReader& reader, QString name, LinePager& pager,
                                   ui::ListControl& list) {
        ui::Window progress(QStringLiteral("Progress"), progressLayout());
        progress.setCaption(QStringLiteral("Reading File"));
        progress.control(ProgressText).setText(QStringLiteral("0% Completed"));
        if (auto* bar = qobject_cast<QProgressBar*>(progress.control(ProgressBar).widget()))
            bar->setTextVisible(false); // the percentage is the text below it
        progress.open();
        centreOver(progress, list.window());
        // Each timer event reads one step, so a cancel can be handled between steps instead of
        // waiting for the end of the file.
        progress.setTimer(1);
        int shown = 0;
        for (;;) {
            const ui::Event event = co_await progress.nextEvent();
            if (event.is(EventKind::Timer)) {
                pager.append(reader.readStep(textStepBytes));
                pager.show(list);
                const int percent = reader.percentRead();
                // The bar and its text are touched only when the whole percentage changes, since
                // several steps may fall within one percent.
                if (percent != shown) {
                    shown = percent;
                    progress.control(ProgressBar).setValue(percent);
                    progress.control(ProgressText)
                        .setText(QString::number(percent) + QStringLiteral("% Completed"));
                }
                // Tested after the step has been appended and shown, so the last lines are not
                // lost.
                if (reader.atEnd())
                    break;
            } else if (event.is(EventKind::Accepted, ProgressCancelButton) ||
                       event.is(EventKind::CloseDown)) {
                // When the whole task is closing down, reading stops without a question. A
                // CloseDown of the progress window alone counts as a cancel.
                if (currentTask().closingDown())
                    break;
                // No step is read while the question is open, because this loop is what reads
                // them. An answer other than OK goes on from the same place.
                const std::int32_t answer = co_await StandardMessage(27, name);
                if (answer == ui::ButtonOk)
                    break;
            }
        }
    }

    std::array<LinePager, documents.size()> pagers_;
    // Empty at first, so the first refresh sees a difference from each file name and loads it.
    std::array<QString, documents.size()> loaded_;
};

} // namespace
} // namespace app

Proc Informacion() {
    using namespace app;
    Running<InformacionProcedure> procedure;
    co_await procedure.enter();
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        // This is the loop's one way out. The close button below calls close() and lets the loop
        // go on to wait for this event.
        if (event.is(EventKind::CloseDown))
            break;
        if (procedure.scroll(event))
            continue;
        // Documents already recorded as loaded are skipped, so changing tabs does not read them
        // again.
        if (event.control == InformacionSheet &&
            (event.is(EventKind::NewSelection) || event.is(EventKind::Accepted)))
            co_await procedure.refreshDocuments();
        else if (event.is(EventKind::Accepted, InformacionCloseButton))
            procedure.close();
    }
}

} // namespace orv
