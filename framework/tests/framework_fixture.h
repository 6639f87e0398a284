#pragma once
// What the framework's tests add to the shared test environment (storage/testing): the framework
// installed, the supplier file created empty, task windows inside a document area, and message
// boxes answered.

#include "storage/testing/storage_testing.h"
#include "tasks/task_runner.h"

#include <QString>

#include <functional>
#include <memory>

class QMdiArea;
class QMessageBox;

namespace orv::framework::testing {

using storage::testing::halts;
using storage::testing::runTask;
using storage::testing::waitForTaskEnd;

class Environment : public storage::testing::Environment {
public:
    Environment();
    ~Environment();

private:
    std::unique_ptr<QMdiArea> area_;
};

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
