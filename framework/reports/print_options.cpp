/*
 * Runs a print dialog as a coroutine and then prints what was chosen. Events change one
 * PrintChoice through handle(), and showChoice() writes it back to the controls, so the printed
 * pages are computed from that struct. After OK the caller's queue is replaced by the chosen
 * pages, the controls are disabled, and one synchronous call prints the queue while it moves the
 * progress bar. The queue may be replaced only after the event loop has ended, because the limits
 * of the page range come from its size.
 */
#include "framework/reports/print_options.h"

#include "framework/reports/page_selection.h"
#include "framework/requests.h"
#include "report/printing.h"
#include "ui/message.h"
#include "ui/wait_cursor.h"
#include "ui/window.h"

#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv::reports {

namespace {

using ui::ControlKind;

// Only the three options name the group as their parent. The From and To fields lie within the
// group's box (34 to 116 down) but are placed as controls of the window, so moving the group means
// moving them too.
ui::WindowLayout printLayout(int pageCount) {
    return ui::WindowLayout{
        .caption = QStringLiteral("Print"),
        .size = {236, 170},
        .resizable = false,
        .dialog = true,
        .controls = {
            {.number = PrinterNameText, .kind = ControlKind::String, .at = {10, 8, 216, 10}},
            {.number = PrinterPortText, .kind = ControlKind::String, .at = {10, 19, 216, 10}},
            {.number = RangeGroup,
             .kind = ControlKind::OptionGroup,
             .at = {8, 34, 108, 82},
             .text = QStringLiteral("Print Range")},
            {.number = AllPagesOption,
             .kind = ControlKind::Option,
             .at = {8, 12, 90, 11},
             .text = QStringLiteral("&All Pages"),
             .parent = RangeGroup},
            {.number = CurrentPageOption,
             .kind = ControlKind::Option,
             .at = {8, 25, 90, 11},
             .text = QStringLiteral("&Current Page"),
             .parent = RangeGroup},
            {.number = RangeOption,
             .kind = ControlKind::Option,
             .at = {8, 38, 90, 11},
             .text = QStringLiteral("&Range of Pages"),
             .parent = RangeGroup},
            {.number = FromPrompt,
             .kind = ControlKind::Prompt,
             .at = {18, 90, 22, 10},
             .text = QStringLiteral("&From:")},
            {.number = FromSpin,
             .kind = ControlKind::SpinBox,
             .at = {40, 88, 30, 13},
             .low = 1,
             .high = pageCount},
            {.number = ToPrompt,
             .kind = ControlKind::Prompt,
             .at = {74, 90, 12, 10},
             .text = QStringLiteral("&To:")},
            {.number = ToSpin,
             .kind = ControlKind::SpinBox,
             .at = {84, 88, 30, 13},
             .low = 1,
             .high = pageCount},
            {.number = CopiesPrompt,
             .kind = ControlKind::Prompt,
             .at = {126, 40, 50, 10},
             .text = QStringLiteral("Cop&ies:")},
            {.number = CopiesSpin,
             .kind = ControlKind::SpinBox,
             .at = {180, 38, 40, 13},
             .low = 1,
             .high = maximumCopies},
            {.number = CollateBox,
             .kind = ControlKind::CheckBox,
             .at = {126, 58, 50, 11},
             .text = QStringLiteral("Co&llate")},
            {.number = CollatePicturePanel, .kind = ControlKind::Panel, .at = {126, 72, 100, 44}},
            {.number = PrintToFileBox,
             .kind = ControlKind::CheckBox,
             .at = {10, 122, 100, 11},
             .text = QStringLiteral("Print to fil&e"),
             .disabled = true},
            {.number = PrintProgress, .kind = ControlKind::ProgressBar, .at = {10, 136, 216, 8}},
            {.number = PrintOkButton,
             .kind = ControlKind::Button,
             .at = {116, 150, 50, 14},
             .text = QStringLiteral("OK"),
             .tip = QStringLiteral("Start printing"),
             .isDefault = true},
            {.number = PrintCancelButton,
             .kind = ControlKind::Button,
             .at = {176, 150, 50, 14},
             .text = QStringLiteral("Cancel"),
             .tip = QStringLiteral("Return without printing"),
             .isCancel = true},
        }};
}

// Holds the dialog's state between events. Nothing here prints or changes the queue;
// PrintOptions() does both once handle() has answered true.
class PrintDialog {
public:
    // The members are built in the order of their declaration, and build() comes last because it
    // needs the window's controls and a filled choice_ to show.
    PrintDialog(report::PreviewQueue& queue, int currentPage)
        : queue_(queue), currentPage_(currentPage), choice_(defaultPrintChoice(int(queue.size()))),
          window_(printOptionsName, printLayout(int(queue.size()))) {
        build();
    }

    ui::Window& window() { return window_; }
    // Handles one event; answers whether the dialog ends, and then `confirmed` says how.
    bool handle(const ui::Event& event);
    bool confirmed() const { return confirmed_; }
    const PrintChoice& choice() const { return choice_; }
    QProgressBar* progressBar() const {
        return qobject_cast<QProgressBar*>(window_.control(PrintProgress).widget());
    }
    void printing();

private:
    void build();
    void showChoice();
    void rangeEntered(bool from);
    int pageCount() const { return int(queue_.size()); }

    // A reference to the caller's queue, so pageCount() follows it: once PrintOptions() has stored
    // the pages to print there, it no longer gives the number of pages offered.
    report::PreviewQueue& queue_;
    int currentPage_;
    // The choice as the events so far have left it. A control that is changed without an update
    // here loses its change at the next showChoice().
    PrintChoice choice_;
    ui::Window window_;
    // Owned by the panel through Qt's parent relation, so it is not deleted here.
    CollatePicture* picture_ = nullptr;
    // Set by OK alone; Cancel and closing the window leave it false.
    bool confirmed_ = false;
};

void PrintDialog::build() {
    const report::PrinterDescription printer = report::currentPrinter();
    window_.control(PrinterNameText).setText(printer.name);
    window_.control(PrinterPortText).setText(QStringLiteral("on ") + printer.port);
    // Qt's default puts the previous value back when an unfinished entry is out of range. With
    // this mode the nearest limit is taken: a 0 left in From becomes 1.
    for (int spin : {FromSpin, ToSpin, CopiesSpin}) {
        if (auto* box = qobject_cast<QSpinBox*>(window_.control(spin).widget()))
            box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    }
    // A layout range whose ends are equal is an open one to the window layer: a one-page queue's
    // fields are held to its page here.
    for (int spin : {FromSpin, ToSpin})
        window_.control(spin).setRange(1, pageCount());
    QWidget* panel = window_.control(CollatePicturePanel).widget();
    auto* fill = new QVBoxLayout(panel);
    fill->setContentsMargins(2, 2, 2, 2);
    picture_ = new CollatePicture(panel);
    fill->addWidget(picture_);
    // Page 0 means that there is no current page, so that option cannot be chosen.
    window_.control(CurrentPageOption).setEnabled(currentPage_ > 0);
    showChoice();
}

void PrintDialog::showChoice() {
    // The PageChoice value itself serves as the group's choice number and handle() casts it back,
    // so the enum and the option group must keep the same numbering.
    window_.control(RangeGroup).setChoice(int(choice_.pages));
    const bool range = choice_.pages == PageChoice::Range;
    for (int control : {FromPrompt, FromSpin, ToPrompt, ToSpin})
        window_.control(control).setEnabled(range);
    window_.control(FromSpin).setValue(choice_.from);
    window_.control(ToSpin).setValue(choice_.to);
    window_.control(CopiesSpin).setValue(choice_.copies);
    window_.control(CollateBox).setValue(choice_.collate ? 1 : 0);
    // Collation matters from two copies on. With one copy the box is disabled but keeps its tick,
    // so going from 2 copies to 1 and back loses nothing.
    window_.control(CollateBox).setEnabled(choice_.copies >= 2);
    picture_->setCollated(choice_.collate);
}

// Takes both fields into choice_ and lets the check for the end that was entered judge them. The
// beep reports a broken range, and showChoice() then makes both fields agree with choice_ as it
// stands after the check.
void PrintDialog::rangeEntered(bool from) {
    choice_.from = window_.control(FromSpin).value();
    choice_.to = window_.control(ToSpin).value();
    const bool broken = from ? fromEntered(choice_, pageCount()) : toEntered(choice_, pageCount());
    if (broken)
        ui::beep();
    showChoice();
}

bool PrintDialog::handle(const ui::Event& event) {
    if (event.is(ui::EventKind::CloseDown) || event.is(ui::EventKind::Accepted, PrintCancelButton))
        return true;
    if (event.is(ui::EventKind::Accepted, PrintOkButton)) {
        // The number fields are read once more, so a value typed but not yet reported by an event
        // still counts. The page choice and the collation are already in choice_ from earlier
        // events.
        choice_.from = window_.control(FromSpin).value();
        choice_.to = window_.control(ToSpin).value();
        choice_.copies = window_.control(CopiesSpin).value();
        confirmed_ = true;
        return true;
    }
    if (event.is(ui::EventKind::Accepted, RangeGroup)) {
        choice_.pages = PageChoice(window_.control(RangeGroup).choice());
        showChoice();
    } else if (event.is(ui::EventKind::Accepted, FromSpin)) {
        rangeEntered(true);
    } else if (event.is(ui::EventKind::Accepted, ToSpin)) {
        rangeEntered(false);
    } else if (event.is(ui::EventKind::Accepted, CopiesSpin) ||
               event.is(ui::EventKind::NewSelection, CopiesSpin)) {
        // Only the collate box is refreshed here. A full showChoice() would also write to the
        // copies field while the user is changing it.
        choice_.copies = window_.control(CopiesSpin).value();
        window_.control(CollateBox).setEnabled(choice_.copies >= 2);
    } else if (event.is(ui::EventKind::Accepted, CollateBox)) {
        choice_.collate = window_.control(CollateBox).value() != 0;
        picture_->setCollated(choice_.collate);
    }
    return false;
}

// While the pages print nothing else of the dialog can be used.
void PrintDialog::printing() {
    // No control is enabled again afterwards, since the procedure ends once the printing and a
    // possible failure message are over.
    for (int control : window_.controlNumbers()) {
        if (control != PrintProgress)
            window_.control(control).setEnabled(false);
    }
}

// The white fill covers the sheet painted before it where the two overlap, which makes the stack
// look solid; sheets must therefore be drawn from back to front.
void drawSheet(QPainter& painter, const QRectF& sheet, int page) {
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.drawText(sheet.adjusted(0, 1, -2, 0), Qt::AlignRight | Qt::AlignTop, QString::number(page));
}

} // namespace

// `queue` and `procedureResponse` are references used after each suspension, so the caller must
// keep both alive until the procedure ends. `jobName` is taken by value and lives in the coroutine
// itself.
Proc PrintOptions(report::PreviewQueue& queue, int currentPage, QString jobName,
                  std::int32_t& procedureResponse) {
    PrintDialog dialog(queue, currentPage);
    dialog.window().open();
    for (;;) {
        const ui::Event event = co_await dialog.window().nextEvent();
        if (dialog.handle(event))
            break;
    }
    if (dialog.confirmed()) {
        queue = pagesToPrint(queue, dialog.choice(), currentPage);
        procedureResponse = ResponseCompleted;
        dialog.printing();
        QProgressBar* bar = dialog.progressBar();
        // The range is set after the queue was replaced, so it counts what is really printed: a
        // new queue of 6 entries runs the bar from 0 to 6, however many pages were offered.
        bar->setRange(0, int(queue.size()));
        bar->setValue(0);
        report::PrintResult printed;
        {
            // The inner block ends the wait cursor before a failure message can ask for the user's
            // attention.
            const ui::WaitCursor waiting;
            printed = report::print(queue, jobName, {}, [bar](int done, int) {
                bar->setValue(done);
                // Printing does not return to the event loop between pages, so the bar is painted
                // at once instead of waiting for a scheduled paint.
                bar->repaint();
            });
        }
        if (!printed.ok) {
            const ui::MessageSpec failure{.caption = QStringLiteral("Print"), .text = printed.error};
            co_await ui::message(failure);
        }
    }
    // Reached on every way out, after a failure message as well, so ResponseCompleted stands only
    // while the printing and that message last.
    procedureResponse = ResponseCancelled;
}

CollatePicture::CollatePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("collatePicture"));
}

void CollatePicture::setCollated(bool collated) {
    if (collated_ == collated)
        return;
    collated_ = collated;
    update();
}

// Three stacks of three sheets each, the front sheet last; a collated stack holds pages 3, 2, 1
// (1 in front), a stack that is not collated three times the same page.
void CollatePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont small = font();
    // A 12 point font gives 9 and a 6 point font gives 5 instead of 4.5. A font sized in pixels
    // reports -1 points and also ends at 5.
    small.setPointSizeF(std::max(5.0, small.pointSizeF() * 0.75));
    painter.setFont(small);
    painter.setPen(QColor(32, 32, 32));
    const qreal stackWidth = width() / 3.0;
    const QSizeF sheet(stackWidth * 0.55, height() * 0.6);
    // The smaller share keeps the stack inside its third in both directions. At 300 by 80 a sheet
    // is 55 by 48 and the step is min(12, 9.6) = 9.6, so the front sheet ends at 84.2 of 100
    // across and 73.6 of 80 down.
    const qreal step = std::min(stackWidth * 0.12, height() * 0.12);
    for (int stack = 0; stack < 3; ++stack) {
        const QPointF origin(stack * stackWidth + stackWidth * 0.1, height() * 0.08);
        for (int sheetIndex = 0; sheetIndex < 3; ++sheetIndex) {
            // Collated, sheet indexes 0, 1, 2 give pages 3, 2, 1 in each stack; otherwise the
            // middle stack (index 1) gives 2, 2, 2.
            const int page = collated_ ? 3 - sheetIndex : stack + 1;
            const QPointF corner = origin + QPointF(sheetIndex * step, sheetIndex * step);
            drawSheet(painter, QRectF(corner, sheet), page);
        }
    }
}

} // namespace orv::reports
