#include "inventory/products/code_generation.h"

#include "data/inventar.h"
#include <QByteArray>

#include <cstring>
#include <optional>
#include <string_view>

namespace orv::inventory {
namespace {

using data::INV;
using store::ErrorCode;

constexpr qsizetype CodeWidth = sizeof(INV.CODIGO);
constexpr std::int64_t Step = 10;
// The code key is read on past at most this many other codes to reach the next candidate before
// it is read afresh from the candidate: in a run of generated codes the next candidate lies a few
// codes further on, where reading from it again costs as much as many codes read on.
constexpr int ReadOnLimit = 64;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

std::int64_t powerOfTen(int places) {
    std::int64_t power = 1;
    while (places-- > 0)
        power *= 10;
    return power;
}

// The candidates number + 10, + 20, … walked along INV:CODKEY's stored values: each candidate is
// taken when the key holds it. Candidates mostly come in key order, so one reading of the key
// serves a run of them; one that lies behind the values read, or too far ahead, is read from
// afresh.
class CandidateWalk {
public:
    explicit CandidateWalk(CodeNumber start) : number_(start) { advance(); }

    // Reads the key from the current candidate on. `ended`: the current candidate is free or the
    // candidates outgrew the code; otherwise the key is to be read again from the candidate.
    store::ErrorCode readKey(bool& ended) {
        INV.CODIGO = candidate_;
        restart_ = false;
        readOn_ = 0;
        const store::ErrorCode read = store::scanKeyValues(
            data::InventarRecord::CODKEY, [this](std::string_view value) { return visit(value); });
        ended = !restart_; // at the key's end the candidate is free
        return read;
    }
    bool outgrown() const { return outgrown_; }
    // The free code; blank when the candidates outgrew the code's width.
    QString code() const { return outgrown_ ? QString() : candidate_; }

private:
    bool visit(std::string_view value) {
        if (value < candidateKey_) {
            restart_ = ++readOn_ > ReadOnLimit;
            return !restart_;
        }
        if (value > candidateKey_)
            return false; // free
        advance();
        if (outgrown_)
            return false;
        readOn_ = 0;
        restart_ = candidateKey_ < value;
        return !restart_;
    }

    void advance() {
        number_.units += Step * powerOfTen(number_.places);
        candidate_ = codeNumeral(number_);
        outgrown_ = candidate_.size() > CodeWidth;
        INV.CODIGO = candidate_;
        candidateKey_ = store::keyValue(data::InventarRecord::CODKEY).value_or(store::KeyValue());
    }

    CodeNumber number_;
    QString candidate_;
    store::KeyValue candidateKey_;
    bool outgrown_ = false;
    bool restart_ = false;
    int readOn_ = 0;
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
    CandidateWalk walk(codeNumber(*start));
    for (bool ended = walk.outgrown(); !ended;) {
        if (walk.readKey(ended) != ErrorCode::None)
            return {{}, store::errorCode()};
    }
    return {walk.code()};
}

store::ErrorCode generateCode() {
    const QByteArray typed(reinterpret_cast<const char*>(&INV), sizeof INV);
    const GeneratedCode generated = freeCode(INV.DESCRIPCION.text());
    store::clear(data::inventarFile);
    std::memcpy(&INV, typed.constData(), sizeof INV);
    INV.CODIGO = generated.code;
    return generated.error;
}

} // namespace orv::inventory
