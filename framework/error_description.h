#pragma once
// The error description that standard messages show as {error}, and the `kept file error`.

#include <QString>

#include <cstdint>

namespace orv {

// One failed file operation as the messages report it. Empty when `code` is 0.
struct FileErrorReport {
    std::int32_t code = 0;
    QString text;                // the runtime's text for `code`, at most 255 characters
    std::int32_t driverCode = 0; // the file driver's (operating system's) own code, for error 90
    QString driverText;          // the file driver's own text, at most 255 characters

    bool empty() const { return code == 0; }
};

// The `kept file error`: one instance shared by every task, filled by KeepFileError after a failed
// operation inside a transaction frame and emptied by the next standard message.
extern FileErrorReport keptFileError;

constexpr int ErrorDescriptionLength = 150;
constexpr int FileErrorTextLength = 255;
constexpr std::int32_t FileSystemError = 90;

// "<text> (<code>)" of `kept` when it holds an error, otherwise of `current`; for error 90 the
// driver's own text and code. Cut to ErrorDescriptionLength characters, trailing blanks clipped.
QString composeErrorDescription(const FileErrorReport& kept, const FileErrorReport& current);

// `text` without trailing blanks.
QString clipped(const QString& text);

} // namespace orv
