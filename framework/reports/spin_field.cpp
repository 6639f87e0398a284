/*
 * Lets up to nine digits be typed whatever the range and moves the number into the range when the
 * text is turned into a value.
 */
#include "framework/reports/spin_field.h"

#include "framework/reports/preview_display.h"

namespace orv::reports {

namespace {
// Nine digits always fit an int: 999999999 is below 2147483647.
constexpr int longestEntry = 9;
}

QValidator::State SpinField::validate(QString& input, int&) const {
    const QString digits = input.trimmed();
    if (digits.isEmpty())
        return QValidator::Intermediate;
    if (digits.size() > longestEntry)
        return QValidator::Invalid;
    for (const QChar c : digits) {
        if (!c.isDigit())
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

int SpinField::valueFromText(const QString& text) const {
    return clampToRange(text.trimmed().toInt(), minimum(), maximum());
}

void SpinField::fixup(QString& input) const {
    input = QString::number(valueFromText(input));
}

} // namespace orv::reports
