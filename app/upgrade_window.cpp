/*
 * Shows the progress of a file upgrade in a small dialog, behind the display interface of the
 * storage code. The layout gives each control a number, and the overridden methods use those
 * numbers to find the control they fill. The caller holds only the interface, and the window lives
 * exactly as long as that object.
 */
#include "app/upgrade_window.h"

#include "ui/window.h"

namespace orv::app {
namespace {

// These numbers tie the layout to the setters below, so a control must carry the same one in both.
// Prompts 1 and 3 have no name here because their text stays fixed.
enum ProcessControl : int {
    StoredVersionControl = 2,
    CurrentVersionControl = 4,
    TextLineControl = 5,
    ProgressControl = 6,
};

const ui::WindowLayout& processLayout() {
    using ui::ControlKind;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ui::WindowLayout layout{
        .caption = QStringLiteral("File Upgrade"),
        .size = {200, 58},
        .dialog = true,
        .controls = {
            {.number = 1,
             .kind = ControlKind::Prompt,
             .at = {6, 6, 104, 10},
             .text = QStringLiteral("Upgrading File From Version:")},
            {.number = StoredVersionControl, .kind = ControlKind::String, .at = {112, 6, 16, 10}},
            {.number = 3,
             .kind = ControlKind::Prompt,
             .at = {132, 6, 44, 10},
             .text = QStringLiteral("To Version:")},
            {.number = CurrentVersionControl, .kind = ControlKind::String, .at = {178, 6, 16, 10}},
            {.number = TextLineControl, .kind = ControlKind::String, .at = {6, 22, 188, 10}},
            {.number = ProgressControl, .kind = ControlKind::ProgressBar, .at = {6, 38, 188, 12}},
        }};
    return layout;
}

class UpgradeWindow final : public storage::UpgradeDisplay {
public:
    // The window is opened during construction, so the show methods can be called at once.
    UpgradeWindow() : window_(QStringLiteral("UpgradeProgress"), processLayout()) { window_.open(); }
    void showText(const QString& text) override { window_.control(TextLineControl).setText(text); }
    void showVersions(int stored, int current) override {
        window_.control(StoredVersionControl).setText(QString::number(stored));
        window_.control(CurrentVersionControl).setText(QString::number(current));
    }
    void showProgress(int percent) override { window_.control(ProgressControl).setValue(percent); }

private:
    ui::Window window_;
};

} // namespace

std::unique_ptr<storage::UpgradeDisplay> openUpgradeWindow() {
    return std::make_unique<UpgradeWindow>();
}

} // namespace orv::app
