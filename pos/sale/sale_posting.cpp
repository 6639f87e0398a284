/*
 * Posts a finished sale to the files in one transaction, so that either all of it is stored or
 * none. postSale saves the VTA and COM buffers, opens the frame and runs postInFrame, which takes
 * the lines out of stock, moves the company's counter, adds to the day's cash record, adds the
 * sale and commits. A step that cannot go on throws a Stop carrying the result; postSale catches
 * it, rolls back and restores both buffers. The steps share the record buffers, so their order
 * matters.
 */
#include "pos/sale/sale_posting.h"

#include "data/compania.h"
#include "data/cuadreve.h"
#include "data/detven.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "data/venta.h"
#include "framework/form/framed.h"
#include "framework/form/record_form.h"
#include "values/picture.h"

#include <QByteArray>

#include <cstring>
#include <limits>

namespace orv::pos {
namespace {

using data::COM;
using data::CVV;
using data::DVT;
using data::INV;
using data::TRA;
using data::VTA;
using store::ErrorCode;

// Copies the record byte for byte, which is valid only for trivially copyable record types.
// restore() must be given bytes taken from the same type, as it copies sizeof record without
// checking the length.
template <class Record> QByteArray bytesOf(const Record& record) {
    return {reinterpret_cast<const char*>(&record), static_cast<qsizetype>(sizeof record)};
}

template <class Record> void restore(Record& record, const QByteArray& bytes) {
    std::memcpy(&record, bytes.constData(), sizeof record);
}

// Thrown inside the frame to leave it with what stopped the posting.
struct Stop {
    SalePostingResult result;
};

// Turns a store error into a Stop without text. The cause stays in the store's current error,
// which postSale keeps for the caller.
void check(ErrorCode code) {
    if (code != ErrorCode::None)
        throw Stop{{SalePosting::Failed, {}}};
}

// Expects INV as postLine leaves it, with the stock already reduced, and DVT still on the line.
// The earlier stock has to be passed in because the buffer no longer has it.
void logMovement(int date, std::int32_t operation, std::int16_t before, int time) {
    store::clear(data::transaFile);
    TRA.CODIGO = INV.CODIGO.text();
    TRA.DESCRIPCION = INV.DESCRIPCION.text();
    TRA.FECHA = date;
    TRA.MESANO = Picture::parse(u"d13").formatDate(date).trimmed() + INV.CODIGO.text().trimmed();
    TRA.OPERACION = QStringLiteral("Venta");
    TRA.DOCUMENTO = QString::number(operation);
    TRA.QUIEN = QStringLiteral("Vendedor 1");
    TRA.HORA = time;
    TRA.ANTERIOR = before;
    TRA.CANTIDAD = DVT.CANTIDAD;
    TRA.ACTUAL = INV.EXISTENCIA;
    TRA.CTO = INV.CTO.value();
    // A line of quantity 0 moves nothing: its unit price is recorded as 0.
    TRA.PVP = DVT.CANTIDAD == 0 ? Decimal::fromUnits(0, 2)
                                : DVT.NETO.value().divided(Decimal::fromUnits(DVT.CANTIDAD, 0), 2);
    TRA.CONSECUTIVO = operation;
    TRA.INSTALACION = COM.FIA;
    check(store::add(data::transaFile));
}

// The line's product as it is now, less the line.
void postLine(int date, std::int32_t operation, int time) {
    store::clear(data::inventarFile);
    INV.CODIGO = DVT.CODIGO.text();
    const ErrorCode read = store::get(data::InventarRecord::CODKEY);
    // A missing product gets its own result with the code, so the caller can name it; other read
    // errors go through check().
    if (read == ErrorCode::RecordNotAvailable || read == ErrorCode::RecordNotFound)
        throw Stop{{SalePosting::ProductMissing, DVT.CODIGO.text().trimmed()}};
    check(read);
    const std::int16_t before = INV.EXISTENCIA;
    // Computed as int so that the range can be tested before narrowing: a stock of -32760 less 10
    // gives -32770, which does not fit and stops the posting. A result such as 2 - 3 = -1 fits and
    // is stored.
    const int after = before - DVT.CANTIDAD;
    if (after < std::numeric_limits<std::int16_t>::min() || after > std::numeric_limits<std::int16_t>::max())
        throw Stop{{SalePosting::StockOverflow, DVT.CODIGO.text().trimmed()}};
    INV.EXISTENCIA = static_cast<std::int16_t>(after);
    INV.ULTVENTA = date;
    // The stock's value at sale price falls by the line's subtotal, before discount, and its value
    // at cost by quantity times unit cost: 3 units at 8.50 take off 25.50.
    INV.BSPVP = (INV.BSPVP.value() - DVT.TOTITM.value()).rounded(2);
    INV.BSCTO = (INV.BSCTO.value() - Decimal::fromUnits(DVT.CANTIDAD, 0) * INV.CTO.value()).rounded(2);
    check(store::put(data::inventarFile));
    logMovement(date, operation, before, time);
}

void postLines(int date, std::int32_t operation, int time) {
    store::clear(data::detvenFile);
    DVT.OPERACION = operation;
    check(store::setToValue(data::DetvenRecord::OPERKEY));
    for (;;) {
        const ErrorCode read = store::next(data::detvenFile);
        // The lines end at the first record with another operation number or at the end of the
        // file. A sale without lines returns here at once, without error.
        if (read == ErrorCode::RecordNotAvailable || (read == ErrorCode::None && DVT.OPERACION != operation))
            return;
        check(read);
        postLine(date, operation, time);
    }
}

// Only the counter of the company record is the sale's: the rest is kept as it is stored now.
void moveCounter(std::int32_t operation) {
    check(store::setToStart(data::companiaFile));
    check(store::next(data::companiaFile));
    // Another station may have moved the counter further. For sale 120 a stored 120 becomes 121,
    // while a stored 125 stays.
    if (COM.OPERACION <= operation)
        COM.OPERACION = operation + 1;
    check(store::put(data::companiaFile));
}

// A day without an opening has no cash record: nothing to add to.
void addToCashRecord() {
    store::clear(data::cuadreveFile);
    CVV.FECHA = VTA.FECHA;
    const ErrorCode read = store::get(data::CuadreveRecord::FECKEY);
    if (read == ErrorCode::RecordNotAvailable || read == ErrorCode::RecordNotFound)
        return;
    check(read);
    CVV.VENTA = (CVV.VENTA.value() + VTA.NETO.value()).rounded(2);
    CVV.DESCUENTO = (CVV.DESCUENTO.value() + VTA.DESCUENTO.value()).rounded(2);
    CVV.OPERACIONES = static_cast<std::int16_t>(CVV.OPERACIONES + 1);
    CVV.CONTADO = (CVV.CONTADO.value() + VTA.NETO.value()).rounded(2);
    check(store::put(data::cuadreveFile));
}

// The first of the sale's unique keys that another sale already holds, as message 24 names it.
QString duplicatedKey() {
    // The order decides which key is reported when several are taken.
    for (const store::KeyDecl* key : {&data::VentaRecord::FECKEY, &data::VentaRecord::OPERKEY,
                                      &data::VentaRecord::CONKEY, &data::VentaRecord::VENKEY})
        if (store::duplicate(*key))
            return form::keyName(*key);
    return {};
}

void addSale(int time) {
    VTA.HORA = time;
    VTA.VENDENOM = QStringLiteral("General");
    // Checked before the add so that the key can be named in the result. The time and seller name
    // set above are undone by postSale if this stops.
    const QString duplicated = duplicatedKey();
    if (!duplicated.isEmpty())
        throw Stop{{SalePosting::DuplicateKey, duplicated}};
    check(store::add(data::ventaFile));
}

void postInFrame(int time) {
    // The lines go first, while COM is still the caller's, because moveCounter reads the company
    // record over it. The commit is checked like the other steps, so its failure also ends in the
    // catch block of postSale.
    const std::int32_t operation = VTA.OPERACION;
    postLines(VTA.FECHA, operation, time);
    moveCounter(operation);
    addToCashRecord();
    addSale(time);
    check(store::commit());
}

} // namespace

SalePostingResult postSale(int time) {
    // Taken before the frame opens, since posting writes to both buffers. After a failure the
    // caller finds the sale as it was and can try again.
    const QByteArray sale = bytesOf(VTA);
    const QByteArray company = bytesOf(COM);
    if (store::beginTransaction({&data::inventarFile, &data::transaFile, &data::companiaFile, &data::cuadreveFile,
                                 &data::ventaFile, &data::detvenFile},
                                form::FrameWaitSeconds) != ErrorCode::None)
        return {SalePosting::FrameFailed, {}};
    try {
        postInFrame(time);
        return {SalePosting::Posted, {}};
    } catch (const Stop& stop) {
        if (store::inTransaction()) {
            // The error is saved around the rollback, so the caller reads what stopped the posting
            // and not what the rollback left.
            const store::StoreError error = store::currentError();
            store::rollback();
            store::setCurrentError(error);
        }
        restore(VTA, sale);
        restore(COM, company);
        return stop.result;
    }
}

} // namespace orv::pos
