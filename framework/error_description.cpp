/*
 * Turns a file error report into a single line of text, preferring the kept error over the current
 * one.
 */
#include "framework/error_description.h"

namespace orv {

FileErrorReport keptFileError;

namespace {

QString describe(const FileErrorReport& error) {
    const bool fromDriver = error.code == FileSystemError;
    const QString text = fromDriver ? error.driverText : error.text;
    const std::int32_t code = fromDriver ? error.driverCode : error.code;
    return clipped(text) + QStringLiteral(" (") + QString::number(code) + QLatin1Char(')');
}

} // namespace

QString clipped(const QString& text) {
    qsizetype length = text.size();
    while (length > 0 && text[length - 1] == QLatin1Char(' '))
        --length;
    return text.left(length);
}

QString composeErrorDescription(const FileErrorReport& kept, const FileErrorReport& current) {
    const QString description = describe(kept.empty() ? current : kept);
    // Clipped again after the cut, which may fall just behind a blank. A text of 150 characters or
    // more loses its code here.
    return clipped(description.left(ErrorDescriptionLength));
}

} // namespace orv
