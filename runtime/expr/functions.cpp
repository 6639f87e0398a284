/*
 * Implements the functions callable by name and the table tying each name to its argument count
 * and code. The parser finds an entry with findFunction() and checks the count; Call later runs it
 * through the apply pointer. Because of that check, the functions index their arguments without
 * testing the span.
 */
#include "expr/functions.h"

#include "values/cp1252.h"

#include <algorithm>
#include <array>

namespace orv::expr {
namespace {

qsizetype blanksAtEnd(QStringView text) {
    qsizetype count = 0;
    while (count < text.size() && text[text.size() - 1 - count] == u' ')
        ++count;
    return count;
}

qsizetype blanksAtStart(QStringView text) {
    qsizetype count = 0;
    while (count < text.size() && text[count] == u' ')
        ++count;
    return count;
}

qsizetype wholeNumberOf(const Value& value) {
    const Decimal number = value.numeric().value_or(Decimal(0)).rounded(0);
    constexpr std::int64_t limit = 1 << 30; // far beyond any text, and safe to add to
    return qsizetype(std::clamp(number.isValid() ? number.units() : 0, -limit, limit));
}

Value upper(std::span<const Value> arguments) {
    return Value::text(upper1252(arguments[0].toText()));
}

Value clip(std::span<const Value> arguments) {
    QString text = arguments[0].toText();
    text.chop(blanksAtEnd(text));
    return Value::text(std::move(text));
}

Value left(std::span<const Value> arguments) {
    const QString text = arguments[0].toText();
    const qsizetype leading = blanksAtStart(text);
    return Value::text(text.sliced(leading) + QString(leading, u' '));
}

Value sub(std::span<const Value> arguments) {
    const QString text = arguments[0].toText();
    const qsizetype size = text.size();
    // With "abcdef", start 0 and length 3, `from` is clamped from -1 to 0 and `to` is -1 + 3 = 2,
    // giving "ab": places before the text use up length. A negative length gives an empty text, as
    // `to` cannot fall below `from`.
    const qsizetype from = std::clamp(wholeNumberOf(arguments[1]) - 1, qsizetype(0), size);
    const qsizetype to =
        std::clamp(wholeNumberOf(arguments[1]) - 1 + wholeNumberOf(arguments[2]), from, size);
    return Value::text(text.sliced(from, to - from));
}

constexpr std::array<Function, 4> functions = {{
    {"UPPER", 1, upper},
    {"CLIP", 1, clip},
    {"LEFT", 1, left},
    {"SUB", 3, sub},
}};

} // namespace

// The result points into a static table, so Call can keep a reference to it.
const Function* findFunction(QStringView name) {
    for (const Function& function : functions) {
        if (name.compare(QLatin1String(function.name), Qt::CaseInsensitive) == 0)
            return &function;
    }
    return nullptr;
}

} // namespace orv::expr
