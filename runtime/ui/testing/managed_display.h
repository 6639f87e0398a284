#pragma once
// A display of a test's own with a window manager on it, as on any Linux desktop: an X server
// (Xvfb) and openbox, started before the application object exists so that the test's windows
// are real X windows the manager decorates and places. Both end with the object (and with the
// test process, should it die).
//
//   int main(int argc, char** argv) {
//       orv::ui::testing::ManagedDisplay display;
//       QApplication application(argc, argv);
//       ...
//   }
//
// Where no X server or window manager can be started, nothing changes (the test keeps its
// platform) and failure() says why, for the test to skip with.

#include <QString>

#include <sys/types.h>

namespace orv::ui::testing {

class ManagedDisplay {
public:
    // On success DISPLAY names the new display and QT_QPA_PLATFORM is "xcb".
    ManagedDisplay();
    ~ManagedDisplay();
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;

    bool running() const { return failure_.isEmpty(); }
    QString failure() const { return failure_; }

private:
    bool startServer();
    bool startWindowManager();

    pid_t server_ = -1;
    pid_t manager_ = -1;
    QString display_;
    QString failure_;
};

} // namespace orv::ui::testing
