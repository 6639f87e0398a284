/*
 * Cuts an expression text into tokens in one pass from left to right. The run() loop skips blanks
 * and lets next() choose a reader by the first character; each reader moves at_ past what it
 * consumed, and that is what ends the loop. Tokens own copies of their text, so they do not depend
 * on the view once made.
 */
#include "expr/lexer.h"

#include <array>

namespace orv::expr {
namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
// Only ASCII letters count: an accented letter outside quotes is reported as an unexpected
// character.
bool startsName(QChar c) {
    return isAsciiLetter(c) || c == u'_';
}
bool continuesName(QChar c) {
    return startsName(c) || isDigit(c) || c == u':';
}

constexpr std::array<const char16_t*, 6> pairedOperators = {u"<>", u"~=", u"<=", u">=", u"=<", u"=>"};

class Lexer {
public:
    explicit Lexer(QStringView text) : text_(text) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        for (skipBlanks(); at_ < text_.size(); skipBlanks())
            tokens.push_back(next());
        // The end mark sits one past the last character, so "a =" reports a missing operand at
        // position 4. An empty text yields this token alone.
        tokens.push_back({TokenKind::End, {}, int(text_.size()) + 1});
        return tokens;
    }

private:
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }

    Token next() {
        const QChar c = text_[at_];
        if (startsName(c))
            return name();
        // A point starts a number only when a digit follows; otherwise it reaches punctuation()
        // and is refused.
        if (isDigit(c) || (c == u'.' && at_ + 1 < text_.size() && isDigit(text_[at_ + 1])))
            return number();
        if (c == u'\'')
            return quotedText();
        return punctuation();
    }

    void skipWhile(bool (*belongs)(QChar)) {
        while (at_ < text_.size() && belongs(text_[at_]))
            ++at_;
    }

    Token tokenFrom(TokenKind kind, qsizetype start) const {
        return {kind, text_.sliced(start, at_ - start).toString(), int(start) + 1};
    }

    Token name() {
        const qsizetype start = at_;
        skipWhile(continuesName);
        return tokenFrom(TokenKind::Name, start);
    }

    Token number() {
        const qsizetype start = at_;
        skipWhile(isDigit);
        // One point at most is taken, so "1.2.3" becomes "1.2" and ".3", which the parser then
        // refuses as two operands in a row.
        if (at_ < text_.size() && text_[at_] == u'.') {
            ++at_;
            skipWhile(isDigit);
        }
        return tokenFrom(TokenKind::Number, start);
    }

    Token quotedText() {
        const qsizetype start = at_++;
        QString content;
        while (at_ < text_.size()) {
            const QChar c = text_[at_++];
            if (c != u'\'') {
                // For 'it''s' the first inner quote sees another quote behind it, adds one to the
                // content and skips the second; the last quote has none behind it and closes the
                // text.
                content += c;
            } else if (at_ < text_.size() && text_[at_] == u'\'') {
                content += c;
                ++at_;
            } else {
                return {TokenKind::Text, content, int(start) + 1};
            }
        }
        // The position is that of the opening quote, not the end of the text where the search
        // stopped.
        throw Failure{{int(start) + 1, QStringLiteral("text without its closing quote")}};
    }

    Token punctuation() {
        const int position = int(at_) + 1;
        // Pairs are tried before single characters, otherwise "<=" would come out as "<" and "=".
        for (const char16_t* pair : pairedOperators) {
            if (text_.sliced(at_).startsWith(QStringView(pair))) {
                at_ += 2;
                return {TokenKind::Operator, QString::fromUtf16(pair), position};
            }
        }
        const QChar c = text_[at_++];
        switch (c.unicode()) {
        case u'(':
            return {TokenKind::LeftParen, c, position};
        case u')':
            return {TokenKind::RightParen, c, position};
        case u',':
            return {TokenKind::Comma, c, position};
        case u'=':
        case u'<':
        case u'>':
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'&':
        case u'~':
            return {TokenKind::Operator, c, position};
        default:
            throw Failure{{position, QStringLiteral("unexpected character \"%1\"").arg(c)}};
        }
    }

    QStringView text_;
    qsizetype at_ = 0;
};

} // namespace

std::vector<Token> tokenize(QStringView text) {
    return Lexer(text).run();
}

} // namespace orv::expr
