#pragma once
// A business day's cash count as it stands on file, and its acceptance. A day is accepted exactly
// when the file `cierres` holds its date; the acceptance adds that record and writes the count into
// the day's `cuadreve` record in one transaction, so every station sees both or neither, and a
// second acceptance of the day fails on the unique key whichever station tries it.

#include "store/store.h"
#include "values/decimal.h"

#include <QString>

namespace orv::pos {

// What the closing shows of a day: the figures of its `cuadreve` record and whether its count was
// accepted. Amounts have 2 places.
struct DayCount {
    int date = 0;          // 0: no day shown
    Decimal venta;         // CVV.VENTA, the day's sales
    Decimal cierre;        // CVV.CIERRE, the cash counted
    Decimal diferencia;    // CVV.DIFERENCIA
    QString observaciones; // CVV.OBSERVACIONE
    bool accepted = false;
};

// Counted cash minus the day's sales, rounded to 2 places: positive is surplus, negative shortfall.
Decimal differenceOf(const Decimal& cierre, const Decimal& venta);

// Reads the day of `date` into `day` (cuadreve and cierres must be open in the task). 35 when the
// day was never opened; other codes are read failures. The record buffers are overwritten.
store::ErrorCode readDay(int date, DayCount& day);

enum class CountResult : int {
    Accepted = 0,        // the count is stored and the day is closed
    AlreadyAccepted = 1, // the day was closed before (by this or another station): nothing written
    SalesChanged = 2,    // CVV.VENTA on file is not the figure shown: nothing written
    NoOpening = 3,       // the day has no cash record: nothing written
    Failed = 4,          // a read or write failed (the task's current error says why): nothing written
};

// Accepts the count `shown` as the cashier saw it: venta the sales figure shown, cierre and
// observaciones as typed. Inside one transaction over cuadreve and cierres: the day's closing
// record is added, the day's cash record is read again, and only CVV.CIERRE, CVV.DIFERENCIA
// (differenceOf the figures shown) and CVV.OBSERVACIONE are changed on it, and only while its
// CVV.VENTA still is the figure shown. On SalesChanged, `salesOnFile` gets the figure on file.
CountResult acceptCount(const DayCount& shown, Decimal* salesOnFile = nullptr);

} // namespace orv::pos
