/*
 * Shows the catalogue's message boxes and keeps a copy of a file error for the next one.
 * KeepFileError stores the store's error and then rolls back; StandardMessage composes its text
 * from that copy or from the current error, empties the copy, waits for the answer and halts for
 * entries that stop. install gives the file opening access to the same messages.
 */
#include "framework/standard_message.h"

#include "framework/open_progress.h"
#include "storage/messages.h"
#include "store/store.h"
#include "ui/message.h"

namespace orv {
namespace {

// The handler is passed as a function pointer, and default arguments are not part of a function's
// type, so this wrapper supplies the empty text2.
Task<int> fileOpeningMessage(int id, QString text1) {
    const std::int32_t answer = co_await StandardMessage(id, std::move(text1));
    co_return answer;
}

ui::MessageSpec boxFor(const StandardMessageEntry& entry, const QString& text) {
    return {.caption = QString::fromUtf8(entry.caption),
            .text = text,
            .icon = entry.icon,
            .buttons = entry.buttons,
            .defaultButton = entry.defaultButton};
}

} // namespace

FileErrorReport currentFileError() {
    const store::StoreError& error = store::currentError();
    return {.code = static_cast<std::int32_t>(error.code),
            .text = store::errorText(error.code),
            .driverCode = error.systemCode,
            .driverText = error.systemText};
}

void KeepFileError() {
    // Copied before the rollback, so the kept report describes the failed write whatever the
    // rollback does to the current error.
    keptFileError = currentFileError();
    keptFileError.text.truncate(FileErrorTextLength);
    keptFileError.driverText.truncate(FileErrorTextLength);
    if (store::inTransaction())
        store::rollback();
}

Task<std::int32_t> StandardMessage(int id, QString text1, QString text2) {
    const StandardMessageEntry& entry = standardMessageEntry(id);
    const QString error = composeErrorDescription(keptFileError, currentFileError());
    keptFileError = {};
    const QString text = composeStandardMessageText(entry, error, clipped(text1), clipped(text2));
    const std::int32_t answer = co_await ui::message(boxFor(entry, text));
    if (stopsAfter(entry, answer))
        co_await ui::halt(QString::fromUtf8(entry.stopText));
    co_return answer;
}

namespace framework {

void install() {
    storage::setMessageHandler(&fileOpeningMessage);
    installOpenProgress();
}

} // namespace framework
} // namespace orv
