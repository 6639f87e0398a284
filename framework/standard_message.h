#pragma once
// Standard messages and the kept file error.
//
//   if (co_await StandardMessage(32) != ButtonOk) ...          // "Confirm Delete"
//   KeepFileError();                                           // after a failed framed write
//   co_await StandardMessage(34, "Update", "proveedo");        // shows the kept error
//
// Every call first builds the error description ({error}) from the kept file error, or when that
// is empty from the task's current error of the record store, and then empties the kept file
// error. The texts are clipped of trailing blanks. The ids that stop (1, 3, 4, 5, and 2 answered
// No) show the "Halt" box with their stop text after the message and end the program: the call
// never returns.

#include "framework/error_description.h"
#include "framework/message_catalogue.h"
#include "tasks/task.h"

#include <QString>

#include <cstdint>

namespace orv {

// The button pressed. Throws std::out_of_range for an id not in the catalogue.
Task<std::int32_t> StandardMessage(int id, QString text1 = {}, QString text2 = {});

// The task's current error of the record store, as messages report it.
FileErrorReport currentFileError();

// Copies the current error into the kept file error, then rolls back the task's open transaction
// frame (when it has one).
void KeepFileError();

namespace framework {

// Connects the framework to the layers below it: the file opening's standard messages and the
// window that shows a long first open (open_progress.h). Called once at start-up, before the
// first file is opened.
void install();

} // namespace framework
} // namespace orv
