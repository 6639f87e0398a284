#include "ui/testing/managed_display.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::ui::testing {
namespace {

constexpr int startTimeoutMs = 20000;

// Runs `arguments` in a child that ends when the test process does; -1 when it could not fork.
// `keepOpen` is a descriptor the child inherits; `display` its DISPLAY when not empty.
pid_t spawn(const std::vector<QByteArray>& arguments, int keepOpen, const QByteArray& display = {}) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        _exit(127);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    if (keepOpen >= 0)
        fcntl(keepOpen, F_SETFD, 0);
    if (!display.isEmpty())
        setenv("DISPLAY", display.constData(), 1);
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    execvp(argv.front(), argv.data());
    _exit(127);
}

// Reads what arrives on `fd` up to a new line, waiting at most the start timeout for it.
QByteArray readLine(int fd) {
    QByteArray line;
    char c = 0;
    while (!line.endsWith('\n')) {
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        if (poll(&ready, 1, startTimeoutMs) <= 0 || read(fd, &c, 1) != 1)
            return {};
        line.append(c);
    }
    return line.trimmed();
}

void end(pid_t& child) {
    if (child <= 0)
        return;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    child = -1;
}

} // namespace

ManagedDisplay::ManagedDisplay() {
    if (!startServer() || !startWindowManager()) {
        end(manager_);
        end(server_);
        return;
    }
    qputenv("DISPLAY", display_.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

ManagedDisplay::~ManagedDisplay() {
    end(manager_);
    end(server_);
}

// Xvfb picks a free display number itself and writes it to the pipe it is given.
bool ManagedDisplay::startServer() {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        failure_ = QStringLiteral("no pipe for the X server");
        return false;
    }
    server_ = spawn({"Xvfb", "-displayfd", QByteArray::number(channel[1]), "-screen", "0", "1280x800x24",
                     "-nolisten", "tcp"},
                    channel[1]);
    close(channel[1]);
    const QByteArray number = server_ > 0 ? readLine(channel[0]) : QByteArray();
    close(channel[0]);
    if (number.isEmpty()) {
        failure_ = QStringLiteral("no X server could be started (Xvfb, from the xvfb package)");
        return false;
    }
    display_ = u':' + QString::fromLatin1(number);
    return true;
}

// Openbox runs its start-up command once it manages the screen: that command reports it ready.
bool ManagedDisplay::startWindowManager() {
    QTemporaryDir folder;
    const QByteArray fifo = QDir(folder.path()).filePath(QStringLiteral("ready")).toLocal8Bit();
    if (!folder.isValid() || mkfifo(fifo.constData(), 0600) != 0) {
        failure_ = QStringLiteral("no folder for the window manager's start");
        return false;
    }
    // Read and write, so that the pipe never reads as ended before openbox writes to it.
    const int ready = open(fifo.constData(), O_RDWR | O_CLOEXEC);
    manager_ = spawn({"openbox", "--sm-disable", "--startup", "sh -c 'echo ready > " + fifo + "'"}, -1,
                     display_.toLocal8Bit());
    const bool started = ready >= 0 && manager_ > 0 && readLine(ready) == "ready";
    if (ready >= 0)
        close(ready);
    if (!started)
        failure_ = QStringLiteral("no window manager could be started (openbox, from the openbox package)");
    return started;
}

} // namespace orv::ui::testing
