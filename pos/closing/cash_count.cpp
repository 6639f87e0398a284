/*
 * Reads a day's cash count from two files keyed by date, and accepts a count inside one
 * transaction. Reads and writes go through the shared buffers CVV and CIE, so their contents are
 * replaced by each call. acceptCount opens the frame, writeCount does the work in it, and rollBack
 * undoes it when writeCount returns anything but Accepted.
 */
#include "pos/closing/cash_count.h"

#include "data/cierres.h"
#include "data/cuadreve.h"
#include "values/daynumber.h"

namespace orv::pos {
namespace {

using data::CIE;
using data::CVV;
using store::ErrorCode;

constexpr int WaitSeconds = 2;

ErrorCode readCashRecord(int date) {
    store::clear(data::cuadreveFile);
    // The date is the search key, so it is set after the clear and before the get.
    CVV.FECHA = date;
    return store::get(data::CuadreveRecord::FECKEY);
}

// 35 when the day has no closing record.
ErrorCode readClosingRecord(int date) {
    store::clear(data::cierresFile);
    CIE.FECHA = date;
    return store::get(data::CierresRecord::FECKEY);
}

ErrorCode addClosingRecord(int date) {
    store::clear(data::cierresFile);
    CIE.FECHA = date;
    CIE.HORA = clockNow();
    return store::add(data::cierresFile);
}

CountResult resultOf(ErrorCode code) {
    switch (code) {
    case ErrorCode::DuplicateKey:
        return CountResult::AlreadyAccepted;
    case ErrorCode::RecordNotFound:
        return CountResult::NoOpening;
    default:
        return CountResult::Failed;
    }
}

CountResult rollBack(CountResult result) {
    // Declared ahead of the rollback so that the error behind the failure outlives it for the
    // caller's message.
    const store::KeptError failure;
    store::rollback();
    return result;
}

// The frame's writes; the caller opened the frame and ends it.
CountResult writeCount(const DayCount& shown, Decimal* salesOnFile) {
    // Adding first lets the unique key stop a second acceptance before the cash record is touched.
    ErrorCode code = addClosingRecord(shown.date);
    if (code == ErrorCode::None)
        code = readCashRecord(shown.date);
    if (code != ErrorCode::None)
        return resultOf(code);
    const Decimal sales = CVV.VENTA.value();
    if (sales != shown.venta) {
        if (salesOnFile)
            *salesOnFile = sales;
        return CountResult::SalesChanged;
    }
    // The buffer holds the record just read, so the put keeps its other fields as they are on
    // file.
    CVV.CIERRE = shown.cierre;
    CVV.DIFERENCIA = differenceOf(shown.cierre, shown.venta);
    CVV.OBSERVACIONE = shown.observaciones;
    code = store::put(data::cuadreveFile);
    return code == ErrorCode::None ? CountResult::Accepted : resultOf(code);
}

} // namespace

// Cash of 1180.00 against sales of 1200.50 gives -20.50.
Decimal differenceOf(const Decimal& cierre, const Decimal& venta) {
    return (cierre - venta).rounded(2);
}

ErrorCode readDay(int date, DayCount& day) {
    ErrorCode code = readCashRecord(date);
    if (code != ErrorCode::None)
        return code;
    day = {.date = date,
           .venta = CVV.VENTA.value(),
           .cierre = CVV.CIERRE.value(),
           .diferencia = CVV.DIFERENCIA.value(),
           .observaciones = CVV.OBSERVACIONE.text()};
    code = readClosingRecord(date);
    day.accepted = code == ErrorCode::None;
    // A missing closing record is the normal state of an open day, so it counts as a successful
    // read.
    return code == ErrorCode::RecordNotFound ? ErrorCode::None : code;
}

CountResult acceptCount(const DayCount& shown, Decimal* salesOnFile) {
    if (store::beginTransaction({&data::cuadreveFile, &data::cierresFile}, WaitSeconds) != ErrorCode::None)
        return CountResult::Failed;
    const CountResult result = writeCount(shown, salesOnFile);
    if (result != CountResult::Accepted)
        return rollBack(result);
    return store::commit() == ErrorCode::None ? CountResult::Accepted : CountResult::Failed;
}

} // namespace orv::pos
