#pragma once
// The functions a filter expression may call; names compare without regard to case.
//   UPPER(text)               the text upper-cased through the Windows-1252 table (ß, µ stay)
//   CLIP(text)                the text without its trailing blanks
//   LEFT(text)                the text left-justified: leading blanks moved to its end
//   SUB(text, start, length)  `length` characters from the 1-based `start`; what lies outside
//                             the text is left out
// A number given for a text is written out; a text given for a number is read as one (0 when it
// is no number).

#include "expr/value.h"

#include <QStringView>
#include <span>

namespace orv::expr {

struct Function {
    const char* name; // upper case
    int arguments;
    Value (*apply)(std::span<const Value> arguments);
};

const Function* findFunction(QStringView name);

} // namespace orv::expr
