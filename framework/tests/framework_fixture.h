#pragma once
// What the framework's tests share: fresh data and current folders (the version registry lives in
// the current one), every declared file named after the data folder and registered with the
// upgrade kit as start-up does, the supplier file created empty, the framework installed, the
// "Halt" action counted instead of ending the test, task windows inside a document area, and
// procedures run as tasks.

#include "tasks/task_runner.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QMdiArea;
class QMessageBox;

namespace orv::framework::testing {

class Environment {
public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    QString dataDirectory() const { return data_.path(); }

private:
    QTemporaryDir data_;
    QTemporaryDir current_; // the program's current folder: the version registry lives there
    QString previousFolder_;
    std::unique_ptr<QMdiArea> area_;
};

// The halts the "Halt" box would have ended the program with, since the environment was made.
int halts();

// Runs `procedure` as a task and waits until it ends; false on a timeout.
bool runTask(const QString& name, ProcedureFactory procedure, int timeoutMs = 5000);
bool waitForTaskEnd(TaskId id, int timeoutMs = 5000);

// Waits for the next message box (with that caption when given), answers it and returns what it
// showed before the answer; a null box when none came.
struct AnsweredBox {
    QString caption;
    QString text;
    int buttons = 0;
    int focusedButton = 0;
    int icon = 0; // QMessageBox::Icon
    bool shown = false;
};
AnsweredBox answerMessage(int answer, const QString& caption = {});

// Runs the event loop as the program does (QTest's waits sleep 10 ms between turns, which would
// hold back a report's timer) until `condition` holds; false after `limitMs`. For benchmarks.
bool runEventLoopUntil(const std::function<bool()>& condition, int limitMs);

} // namespace orv::framework::testing
