#pragma once
// Why an expression could not be parsed or evaluated.

#include <QString>

namespace orv::expr {

struct Error {
    int position = 0; // 1-based character of the text where the fault is; 0 when none applies
    QString message;

    // "unknown name "foo" at position 5"
    QString toString() const {
        if (position <= 0)
            return message;
        return QStringLiteral("%1 at position %2").arg(message).arg(position);
    }
};

// Thrown inside the evaluator only; Expression turns it into an Error for its callers.
struct Failure {
    Error error;
};

} // namespace orv::expr
