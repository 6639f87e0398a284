/*
 * Asks for one or more numbers in a small dialog and hands them to the awaiting coroutine, or
 * nothing when the user backs out. Each public question fills a SpinDialogSpec and goes through
 * oneValue or twoValues, which await spinDialog and unpack its vector. The layout numbers its
 * controls in the order they are pushed, while okControl and cancelControl work those numbers out
 * again from the count of spins, so the push order and these functions must change together.
 */
#include "framework/reports/preview_dialogs.h"

#include <QSpinBox>

namespace orv::reports {

namespace {

// Distance between the tops of two rows in layout units; a spin field is 13 high, which leaves 5
// between fields.
constexpr int rowHeight = 18;
constexpr int dialogWidth = 170;

// Stacks the rows, then the buttons, and takes the height from where they end. Two spins in a
// titled frame: top is 20, the rows start at 20 and 38, rowsBottom is 56, the buttons start at 68
// and the height is 90. One spin without a frame: the row is at 10, the buttons at 34 and the
// height is 56.
ui::WindowLayout spinDialogLayout(const SpinDialogSpec& spec) {
    const bool framed = !spec.groupTitle.isEmpty();
    const int top = framed ? 20 : 10;
    ui::WindowLayout layout{.caption = spec.caption, .resizable = false, .dialog = true};
    int number = 1;
    for (std::size_t i = 0; i < spec.spins.size(); ++i) {
        const SpinSpec& spin = spec.spins[i];
        const int y = top + int(i) * rowHeight;
        // Set 2 lower than its field, so that the 10 high text sits near the middle of the 13 high
        // field.
        layout.controls.push_back({.number = number++,
                                   .kind = ui::ControlKind::Prompt,
                                   .at = {16, y + 2, 70, 10},
                                   .text = spin.prompt});
        layout.controls.push_back({.number = number++,
                                   .kind = ui::ControlKind::SpinBox,
                                   .at = {90, y, 50, 13},
                                   .tip = spin.tip,
                                   .low = spin.low,
                                   .high = spin.high});
    }
    const int rowsBottom = top + int(spec.spins.size()) * rowHeight;
    const int buttonsTop = rowsBottom + (framed ? 12 : 6);
    layout.controls.push_back({.number = number++,
                               .kind = ui::ControlKind::Button,
                               .at = {30, buttonsTop, 50, 14},
                               .text = QStringLiteral("OK"),
                               .tip = spec.okTip,
                               .isDefault = true});
    layout.controls.push_back({.number = number++,
                               .kind = ui::ControlKind::Button,
                               .at = {90, buttonsTop, 50, 14},
                               .text = QStringLiteral("Cancel"),
                               .tip = spec.cancelTip,
                               .isCancel = true});
    // The frame and its title are pushed last so that they take the numbers after Cancel. Pushed
    // earlier, they would shift the numbers by which spinDialog finds the spins and buttons.
    if (framed) {
        layout.controls.push_back({.number = number++,
                                   .kind = ui::ControlKind::Panel,
                                   .at = {8, 6, dialogWidth - 16, rowsBottom - 2}});
        layout.controls.push_back({.number = number++,
                                   .kind = ui::ControlKind::Prompt,
                                   .at = {14, 8, 100, 10},
                                   .text = spec.groupTitle});
    }
    layout.size = {dialogWidth, buttonsTop + 22};
    return layout;
}

// The frames of a preview and its dialogs are children of one document area (or top-level
// windows both): their geometries share one coordinate system.
void centreOn(ui::Window& dialog, const ui::Window& over) {
    QWidget* frame = dialog.frameWidget();
    // Frame geometry is used on both sides because move() places the outer frame, title bar
    // included.
    QRect place = frame->frameGeometry();
    place.moveCenter(over.frameWidget()->frameGeometry().center());
    frame->move(place.topLeft());
}

// For specs with one spin; front() needs at least one entry, and spinDialog answers one value for
// each spin.
Task<std::optional<int>> oneValue(SpinDialogSpec spec) {
    const std::optional<std::vector<int>> values = co_await spinDialog(std::move(spec));
    if (!values)
        co_return std::nullopt;
    co_return values->front();
}

// For specs with two spins; the pair keeps their order in the spec, so across comes before down
// for the callers here.
Task<std::optional<std::pair<int, int>>> twoValues(SpinDialogSpec spec) {
    const std::optional<std::vector<int>> values = co_await spinDialog(std::move(spec));
    if (!values)
        co_return std::nullopt;
    co_return std::make_pair((*values)[0], (*values)[1]);
}

} // namespace

// Each spin takes two numbers, its prompt's and its own. With two spins these are 1 to 4, so OK is
// 5 and Cancel is 6.
int okControl(const SpinDialogSpec& spec) {
    return int(spec.spins.size()) * 2 + 1;
}

int cancelControl(const SpinDialogSpec& spec) {
    return okControl(spec) + 1;
}

// The spec is taken by value so that it lives in the coroutine across each wait; a reference to a
// caller's temporary could dangle. Its over pointer is still borrowed, so that window must exist
// until the dialog has opened and been centred.
Task<std::optional<std::vector<int>>> spinDialog(SpinDialogSpec spec) {
    ui::Window dialog(spec.procedure, spinDialogLayout(spec));
    for (std::size_t i = 0; i < spec.spins.size(); ++i) {
        ui::Control& spin = dialog.control(firstSpinControl + 2 * int(i));
        // Unacceptable text left in the field becomes the nearest bound; Qt's default would bring
        // back the previous value.
        if (auto* box = qobject_cast<QSpinBox*>(spin.widget()))
            box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        spin.setValue(spec.spins[i].value);
    }
    dialog.open();
    // Done after opening, so that the centring uses the frame of the opened dialog.
    if (spec.over)
        centreOn(dialog, *spec.over);
    // Events other than close, Cancel and OK are dropped and the wait goes on. Leaving the loop
    // ends the coroutine, which also destroys the dialog window.
    for (;;) {
        const ui::Event event = co_await dialog.nextEvent();
        if (event.is(ui::EventKind::CloseDown) || event.is(ui::EventKind::Accepted, cancelControl(spec)))
            co_return std::nullopt;
        if (event.is(ui::EventKind::Accepted, okControl(spec))) {
            std::vector<int> values;
            // Read only on OK, in the order of spec.spins.
            for (std::size_t i = 0; i < spec.spins.size(); ++i)
                values.push_back(dialog.control(firstSpinControl + 2 * int(i)).value());
            co_return values;
        }
    }
}

Task<std::optional<int>> jumpToReportPage(const ui::Window& over, int current, int pageCount) {
    return oneValue({.procedure = QStringLiteral("JumpReportPage"),
                     .caption = QStringLiteral("Jump to a Report Page"),
                     .spins = {{.prompt = QStringLiteral("&Page:"),
                                .tip = QStringLiteral("Enter a page number from 1 to %1").arg(pageCount),
                                .high = pageCount,
                                .value = current}},
                     .okTip = QStringLiteral("Jump to the selected page"),
                     .cancelTip = QStringLiteral("Cancel this selection"),
                     .over = &over});
}

// The group title selects the framed layout. The limits of 10 equal the default maxAcross and
// maxDown of PreviewDisplay.
Task<std::optional<std::pair<int, int>>> changeReportDisplay(const ui::Window& over, int across, int down) {
    return twoValues({.procedure = QStringLiteral("ChangeReportDisplay"),
                      .caption = QStringLiteral("Change the Report Display"),
                      .groupTitle = QStringLiteral("Pages Displayed"),
                      .spins = {{.prompt = QStringLiteral("&Across:"), .high = 10, .value = across},
                                {.prompt = QStringLiteral("&Down:"), .high = 10, .value = down}},
                      .over = &over});
}

Task<std::optional<int>> jumpToPageNumber(const ui::Window& over, int current, int pageCount) {
    return oneValue({.procedure = QStringLiteral("JumpPageNumber"),
                     .caption = QStringLiteral("Jump to page number"),
                     .spins = {{.prompt = QStringLiteral("&Page:"),
                                .tip = QStringLiteral("Select page 1 to %1").arg(pageCount),
                                .high = pageCount,
                                .value = current}},
                     .over = &over});
}

// PreviewDisplay::setGrid clamps to maxAcross, which is 10 by default, so an answer of 11 to 14
// takes full effect only in a display with a larger maxAcross.
Task<std::optional<std::pair<int, int>>> pagesToShow(const ui::Window& over, int across, int down) {
    return twoValues({.procedure = QStringLiteral("PagesToShow"),
                      .caption = QStringLiteral("Number of pages to show"),
                      .spins = {{.prompt = QStringLiteral("horizontal"),
                                 .tip = QStringLiteral("Select from 1 to 14 pages"),
                                 .high = 14,
                                 .value = across},
                                {.prompt = QStringLiteral("Vertical"),
                                 .tip = QStringLiteral("Select from 1 to 6 pages"),
                                 .high = 6,
                                 .value = down}},
                      .over = &over});
}

} // namespace orv::reports
