/*
 * Builds the framework around a single test, takes it down again, and drives message boxes and the
 * event loop for it. The constructor connects the framework, gives task windows a document area
 * and creates the supplier file; the destructor ends the tasks while that area still exists.
 */
#include "framework_fixture.h"

#include "data/proveedo.h"
#include "framework/standard_message.h"
#include "store/store.h"
#include "ui/frame.h"
#include "ui/testing/ui_testing.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace orv::framework::testing {

Environment::Environment() : area_(std::make_unique<QMdiArea>()) {
    install();
    area_->resize(1400, 1000);
    area_->show();
    ui::setDocumentArea(area_.get());
    // The supplier file exists, as after a first run: the skeleton's tests are about counting and
    // releasing it, not about creating it.
    if (store::create(data::proveedoFile) != store::ErrorCode::None)
        throw std::runtime_error("the supplier file cannot be created");
    // Clears what the set-up left as current error, since a message with no kept error would
    // report it.
    store::setCurrentError({});
}

Environment::~Environment() {
    // The tasks go first, because ending them still saves window placements and releases files,
    // which needs the area and the base environment.
    destroyAllTasks();
    keptFileError = {};
    ui::setDocumentArea(nullptr);
}

AnsweredBox answerMessage(int answer, const QString& caption) {
    QMessageBox* box = ui::testing::waitForMessage(caption);
    if (!box)
        return {};
    // Everything is read before the answer, which may close the box.
    AnsweredBox shown{.caption = box->windowTitle(),
                      .text = ui::testing::messageBoxText(box),
                      .buttons = ui::testing::messageBoxButtons(box),
                      .focusedButton = ui::testing::messageBoxFocusedButton(box),
                      .icon = int(box->icon()),
                      .shown = true};
    ui::testing::answerMessage(box, answer);
    return shown;
}

bool runEventLoopUntil(const std::function<bool()>& condition, int limitMs) {
    QEventLoop loop;
    QTimer check;
    QElapsedTimer waited;
    waited.start();
    bool met = condition();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        met = condition();
        // The condition is tested again before the time is looked at, so one met on the last turn
        // still counts.
        if (met || waited.elapsed() > limitMs)
            loop.quit();
    });
    if (!met) {
        check.start(1);
        loop.exec();
    }
    return met;
}

} // namespace orv::framework::testing
