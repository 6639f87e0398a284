#pragma once
// What the program's tests add to the shared test environment (storage/testing): the data folder
// named in the system profile as a shop would name it, the declared files left to the start-up to
// prepare, and the program prepared as main() prepares it.

#include "storage/testing/storage_testing.h"
#include "store/layout.h"
#include "tasks/task_runner.h"

#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QWidget;

namespace orv::app::test {

using storage::testing::addRecord;
using storage::testing::forEachRecord;
using storage::testing::halts;
using storage::testing::waitForTaskEnd;

class AppEnvironment : public storage::testing::Environment {
public:
    AppEnvironment();
    ~AppEnvironment();

    // The files named and registered as the start-up does, for tests that run a procedure alone.
    void nameFilesAsStartUpDoes() const;
};

TaskId startProcedure(const QString& name, ProcedureFactory procedure);

// Starts the start-up sequence and the frame; waits for the main menu window. 0 on a timeout.
TaskId startProgram();
// Closes the frame as its close box does and waits until every task has ended.
bool closeProgram(TaskId program);
// The frame's menu item (or the menu bar's own item) with exactly this text; nullptr if none.
QAction* frameAction(const QString& text);

// Types `text` into the widget key by key; a character beyond ASCII arrives as the text of its key
// (QTest::keyClicks takes ASCII only).
void typeText(QWidget* widget, const QString& text);

// Answers the next message box (with this caption when given) and gives its text as shown; empty
// when none came.
QString answerMessage(int button, const QString& caption = {});

} // namespace orv::app::test
