#pragma once
// The program's entry: what a run sets up before its first task, the start-up sequence followed
// by the frame, and the event loop.

#include "tasks/task.h"

class QApplication;

namespace orv::app {

// Before the first task: Qt's own texts in Spanish, task-private record buffers, the standard
// messages of file opening, the program's icons, the keyboard mnemonics, failures of tasks
// reported in message boxes, the folder of printed PDF files, the window of the version check.
void prepareProgram(QApplication& application);

// The start-up sequence, then `Main`; returns when the frame has closed.
Proc StartUpAndMain();

// Prepares, runs StartUpAndMain on a task of its own and the event loop until the frame closes.
int runProgram(QApplication& application);

} // namespace orv::app
