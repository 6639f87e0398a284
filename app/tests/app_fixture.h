#pragma once
// What the program's tests share: a fresh data folder (named in the system profile as a shop
// would name it) and a fresh current folder per test, the program prepared as main() prepares it,
// halts counted instead of ending the test, and the records of a file read back through the store.

#include "store/layout.h"
#include "tasks/task_runner.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>

class QAction;
class QMainWindow;
class QWidget;

namespace orv::app::test {

class AppEnvironment {
public:
    AppEnvironment();
    ~AppEnvironment();
    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    QString dataDirectory() const { return data_.path(); }
    QString currentFolder() const { return current_.path(); }
    // The files named and registered as the start-up does, for tests that run a procedure alone.
    void nameFilesAsStartUpDoes() const;

private:
    QTemporaryDir data_;
    QTemporaryDir current_;
    QString previousFolder_;
};

// The "Halt" boxes answered since the environment was made.
int halts();

TaskId startProcedure(const QString& name, ProcedureFactory procedure);
bool waitForTaskEnd(TaskId id, int timeoutMs = 5000);

// Starts the start-up sequence and the frame; waits for the main menu window. 0 on a timeout.
TaskId startProgram();
// Closes the frame as its close box does and waits until every task has ended.
bool closeProgram(TaskId program);
// The frame's menu item (or the menu bar's own item) with exactly this text; nullptr if none.
QAction* frameAction(const QString& text);

// Visits every record of the file in file order, in the test's own context (the file is opened
// shared and closed again). Answers the number of records, -1 when the file does not open.
std::int64_t forEachRecord(const store::FileDecl& file, const std::function<void()>& visit = {});

// Creates the file with one record, made by `fill` in a cleared record buffer.
void addRecord(const store::FileDecl& file, const std::function<void()>& fill);

// Types `text` into the widget key by key; a character beyond ASCII arrives as the text of its key
// (QTest::keyClicks takes ASCII only).
void typeText(QWidget* widget, const QString& text);

// Answers the next message box (with this caption when given) and gives its text as shown; empty
// when none came.
QString answerMessage(int button, const QString& caption = {});

} // namespace orv::app::test
