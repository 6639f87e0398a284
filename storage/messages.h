#pragma once
// The messages of file opening.
//
// Standard messages 1 to 5 and 30 belong to the layer above (its StandardMessage, which builds
// the error description from the task's current error and ends the program where the catalogue
// says so). Storage reaches them through a handler that layer installs at start-up.
//
// Handler contract:
// - It shows standard message `id` with `text1` (the record file's name) and the error
//   description of the task's current error, which storage leaves as the failing operation set it.
// - For a stop (ids 1, 3, 4 and 5, and 2 answered No) it ends the program and never returns.
// - Otherwise it returns the button code pressed (ButtonYes 2, ButtonNo 4 for id 2; ButtonOk 1).
// - A handler that does return after a stop (tests) gets the failure back from the storage call
//   that raised it: the file is then not open and nothing else is tried.
// Message 30 is not a stop of its own: after it storage ends the program with the "Halt" box
// "Disk Error" (ui::halt).
//
// Messages U1 to U3 of the version check are storage's own: caption "File Upgrade Error",
// information icon, OK, shown through the window layer.

#include "tasks/task.h"

#include <QString>
#include <QStringList>

namespace orv::storage {

enum StandardMessageId : int {
    InvalidFileMessage = 1,       // "Invalid File": the declared layout cannot be brought in
    InvalidKeyMessage = 2,        // "Invalid Key": Yes rebuilds the keys, No ends the program
    KeyRebuildErrorMessage = 3,   // "Key Rebuild Error"
    FileCreationErrorMessage = 4, // "File Creation Error": creating failed
    CreatedFileOpenMessage = 5,   // "File Creation Error": opening the created file failed
    FileAccessErrorMessage = 30,  // "File Access Error": followed by the "Disk Error" stop
};

inline constexpr const char* diskErrorStopText = "Disk Error";
inline constexpr const char* upgradeErrorCaption = "File Upgrade Error";

// A coroutine function: a plain function or a captureless lambda.
using MessageHandler = Task<int> (*)(int id, QString text1);

// Installs the handler; nullptr removes it. Raising a message with none installed throws
// std::logic_error (which the task reports).
void setMessageHandler(MessageHandler handler);
MessageHandler messageHandler();

Task<int> standardMessage(int id, QString text1);

// Texts of U1, U2 and U3; `name` is the file name in upper case.
QString upgradeImpossibleText(const QString& name, int errorCode);
QString noFileNameText();
QString noVersionInformationText(const QString& name);

// Shows a U message and waits for OK.
Task<> upgradeErrorMessage(QString text);

inline constexpr const char* keptRecordsCaption = "Records Kept As Found";
// Tells what an open or a key rebuild of the file named `name` kept as it found it (the store's
// findings: records sharing a unique key's value, records holding values their fields cannot
// hold) and waits for OK; shows nothing when there is nothing to tell.
Task<> keptRecordsMessage(QString name, QStringList findings);

} // namespace orv::storage
