#include "inventory/products/code_generation.h"

#include "data/inventar.h"
#include "values/cp1252.h"

#include <optional>
#include <string>

namespace orv::inventory {
namespace {

using data::INV;
using store::ErrorCode;

constexpr qsizetype CodeWidth = sizeof(INV.CODIGO);
constexpr std::int64_t Step = 10;
// A cursor on INV:CODKEY reads on at most this many codes to reach the next candidate before it is
// positioned afresh: in a run of generated codes the next candidate lies a few codes further on,
// where a new positioning would cost as much as several reads.
constexpr int ReadOnLimit = 24;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

std::int64_t powerOfTen(int places) {
    std::int64_t power = 1;
    while (places-- > 0)
        power *= 10;
    return power;
}

CodeNumber nextCandidate(CodeNumber number) {
    number.units += Step * powerOfTen(number.places);
    return number;
}

// The code as INV:CODKEY orders it: upper-cased Windows-1252, blank-padded to the field.
std::string keyText(QStringView code) {
    std::string key = upper1252(toCp1252(code));
    key.resize(CodeWidth, ' ');
    return key;
}

// Reads INV:CODKEY in key order to tell which candidate codes are taken. Candidates mostly come in
// key order, so each is found by reading on from the last one; one that lies behind the cursor or
// too far ahead of it is found by positioning the key at it.
class CodeKeyCursor {
public:
    CodeKeyCursor() { store::sendOption(data::inventarFile, QStringLiteral("QUICKSCAN=on")); }
    ~CodeKeyCursor() { store::sendOption(data::inventarFile, QStringLiteral("QUICKSCAN=off")); }
    CodeKeyCursor(const CodeKeyCursor&) = delete;
    CodeKeyCursor& operator=(const CodeKeyCursor&) = delete;

    // Whether a product has the code; nullopt when a read failed.
    std::optional<bool> holds(const QString& code) {
        const std::string key = keyText(code);
        if (!positioned_ || key < current_ || !readOnTo(key)) {
            if (!seek(code))
                return std::nullopt;
        }
        return !atEnd_ && current_ == key;
    }

private:
    // Reads on while the cursor is below `key`; false when the limit was reached first.
    bool readOnTo(const std::string& key) {
        for (int read = 0; !atEnd_ && current_ < key; ++read) {
            if (read == ReadOnLimit || !readNext())
                return false;
        }
        return true;
    }

    bool seek(const QString& code) {
        INV.CODIGO = code;
        positioned_ = store::setToValue(data::InventarRecord::CODKEY) == ErrorCode::None && readNext();
        return positioned_;
    }

    bool readNext() {
        const ErrorCode read = store::next(data::inventarFile);
        atEnd_ = read == ErrorCode::RecordNotAvailable;
        if (read == ErrorCode::None)
            current_ = upper1252(INV.CODIGO.raw());
        return read == ErrorCode::None || atEnd_;
    }

    bool positioned_ = false;
    bool atEnd_ = false;
    std::string current_;
};

// The first product at or after the description in INV:DESKEY order; a blank code when there is
// none.
std::optional<QString> startingCode(const QString& description) {
    store::clear(data::inventarFile);
    INV.DESCRIPCION = description;
    if (store::setToValue(data::InventarRecord::DESKEY) != ErrorCode::None)
        return std::nullopt;
    const ErrorCode read = store::next(data::inventarFile);
    if (read == ErrorCode::RecordNotAvailable)
        return QString();
    if (read != ErrorCode::None)
        return std::nullopt;
    return INV.CODIGO.text();
}

} // namespace

CodeNumber codeNumber(QStringView code) {
    qsizetype at = 0;
    while (at < code.size() && code[at] == u' ')
        ++at;
    const bool negative = at < code.size() && code[at] == u'-';
    if (negative)
        ++at;
    CodeNumber number;
    const qsizetype digitsFrom = at;
    for (; at < code.size() && isDigit(code[at]); ++at)
        number.units = number.units * 10 + (code[at].unicode() - u'0');
    if (at > digitsFrom && at + 1 < code.size() && code[at] == u'.' && isDigit(code[at + 1])) {
        for (++at; at < code.size() && isDigit(code[at]); ++at, ++number.places)
            number.units = number.units * 10 + (code[at].unicode() - u'0');
    }
    for (; number.places > 0 && number.units % 10 == 0; --number.places)
        number.units /= 10;
    if (negative)
        number.units = -number.units;
    return number;
}

QString codeNumeral(CodeNumber number) {
    const std::int64_t magnitude = number.units < 0 ? -number.units : number.units;
    const std::int64_t scale = powerOfTen(number.places);
    QString numeral = number.units < 0 ? QStringLiteral("-") : QString();
    numeral += QString::number(magnitude / scale);
    if (number.places > 0)
        numeral += u'.' + QStringLiteral("%1").arg(magnitude % scale, number.places, 10, QLatin1Char('0'));
    return numeral;
}

GeneratedCode freeCode(const QString& description) {
    const std::optional<QString> start = startingCode(description);
    if (!start)
        return {{}, store::errorCode()};
    CodeKeyCursor cursor;
    for (CodeNumber number = nextCandidate(codeNumber(*start));; number = nextCandidate(number)) {
        const QString code = codeNumeral(number);
        if (code.size() > CodeWidth)
            return {};
        const std::optional<bool> taken = cursor.holds(code);
        if (!taken)
            return {{}, store::errorCode()};
        if (!*taken)
            return {code};
    }
}

store::ErrorCode generateCode() {
    const QString description = INV.DESCRIPCION.text();
    const GeneratedCode generated = freeCode(description);
    store::clear(data::inventarFile);
    INV.CODIGO = generated.code;
    INV.DESCRIPCION = description;
    return generated.error;
}

} // namespace orv::inventory
