/*
 * Runs a browse as a window procedure. A window class owns the browse and passes its refresh,
 * first-control and format-saving calls on to it. The coroutine prepares the files, opens the
 * window and prepares the browse, in that order, then feeds it events until CloseDown arrives.
 */
#include "framework/browse/browse.h"

#include "ui/window.h"

namespace orv::browse {
namespace {

// The select button answers Enter when it is enabled, that is when the browse selects.
ui::WindowLayout browseLayout(const BrowseProcedure& procedure) {
    ui::WindowLayout layout = procedure.window;
    for (ui::ControlLayout& control : layout.controls) {
        // Testing the number first keeps a browse without a select button (number 0) from making a
        // control numbered 0 the default.
        if (procedure.browse.buttons.select && control.number == procedure.browse.buttons.select)
            control.isDefault = true;
    }
    return layout;
}

class BrowseWindow : public Procedure {
public:
    Browse browse;

protected:
    explicit BrowseWindow(const BrowseProcedure& procedure)
        : Procedure(procedure.procedure, browseLayout(procedure), procedure.files),
          browse(*this, procedure.browse) {}

    Task<> firstRefresh() override { co_await browse.refreshWindow(); }
    Task<> refresh() override { co_await browse.refreshWindow(); }
    int firstControl() const override { return browse.settings().list; }
    void saveTypeSettings() override { browse.saveListFormats(); }
};

} // namespace

Proc runBrowse(const BrowseProcedure& procedure) {
    Running<BrowseWindow> frame(procedure);
    co_await frame.prepareFiles();
    frame.openWindow();
    frame.browse.prepare();
    for (;;) {
        const ui::Event event = co_await frame.nextEvent();
        if (event.is(ui::EventKind::CloseDown))
            break;
        co_await frame.browse.handle(event);
    }
}

} // namespace orv::browse
