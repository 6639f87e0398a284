#pragma once
// Splits an expression text into tokens.
//
// Names start with a letter or "_" and go on with letters, digits, "_" and ":", so prefixed
// fields ("inv:LINEA") and bound names with colons ("BRW6::Sort1:Reset:pro:CODIGO") are one
// token each. Numbers are digits with an optional decimal point ("12", "0.5", ".5"). Texts are
// in single quotes, a doubled quote standing for one ('it''s'). Operators: = <> ~= < > <= >=
// =< => + - * / & ~ and the parentheses and comma; AND, OR and NOT are names the parser knows.

#include "expr/error.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace orv::expr {

enum class TokenKind { Number, Text, Name, Operator, LeftParen, RightParen, Comma, End };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;     // the name, the number, the text without quotes, or the operator
    int position = 0; // 1-based
};

// The tokens, always ending with an End token; throws Failure for a character that starts no
// token and for a text without its closing quote.
std::vector<Token> tokenize(QStringView text);

} // namespace orv::expr
