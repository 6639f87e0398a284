#pragma once
// The code a new product gets when its code is left blank: from the first product at or after its
// description in description order, that product's code read as a number, plus 10, plus 20 and so
// on, the first such numeral that no product has as its code. Nothing is written: another station
// can take the same code before the product is added (the add then fails as a duplicate).

#include "store/store.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace orv::inventory {

// A code read as a number: units × 10^-places, the fraction without trailing zeros.
struct CodeNumber {
    std::int64_t units = 0;
    int places = 0;
    friend bool operator==(const CodeNumber&, const CodeNumber&) = default;
};

// The number formed by the code's leading digits after leading blanks, with an optional minus sign
// and a decimal fraction; 0 for a blank code and for one that does not start with a digit.
CodeNumber codeNumber(QStringView code);
// Plain decimal numeral: no leading zeros, a fraction only when there is one.
QString codeNumeral(CodeNumber number);

struct GeneratedCode {
    QString code;                // blank when none was found
    store::ErrorCode error = {}; // a read of `inventar` that failed (its error is the task's)
};

// The free code for a product described `description`, read from `inventar` (open in the task).
// The first product at or after the description counts as a blank code when there is none, so an
// empty file gives "10". Blank as well when the candidates outgrow the 12 characters of a code.
// The record buffer is left holding whatever was read last.
GeneratedCode freeCode(const QString& description);

// The product form's step: INV:CODIGO set to the free code for INV:DESCRIPCION. The rest of the
// record buffer (memo too) is given back as it was, so that a line or supplier primed for the new
// product stays; the buffer holds no current record afterwards.
store::ErrorCode generateCode();

} // namespace orv::inventory
