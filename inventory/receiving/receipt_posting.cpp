/*
 * Posts a received invoice to stock inside one transaction. postReceipt opens the frame and
 * writeReceipt runs the steps in order: header, purchase record, lines read into memory, then for
 * each line the product, its movement and its shortage, and last the commit. The steps share the
 * record buffers: writeHeader leaves the posted header in FAC and postLine leaves the product in
 * INV, and later steps copy from both. A failing step returns a Failure, on which postReceipt
 * rolls back and restores FAC.
 */
#include "inventory/receiving/receipt_posting.h"

#include "data/compras.h"
#include "data/facitems.h"
#include "data/fallasdi.h"
#include "data/inventar.h"
#include "data/transa.h"
#include "framework/form/framed.h"
#include "store/store.h"
#include "values/picture.h"

#include <limits>
#include <optional>
#include <vector>

namespace orv::inventory {
namespace {

using data::FAC;
using data::FFD;
using data::INV;
using store::ErrorCode;

struct Failure {
    ReceiptResult result;
    QString product;
};

QString monthAndYear(int date) {
    return Picture::parse(u"d13").formatDate(date);
}

bool sameNumber(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The header as posted: added when the invoice is new, rewritten over the unprocessed one found.
std::optional<Failure> writeHeader(const Receipt& receipt) {
    FAC.NUMERO = receipt.header.NUMERO.text();
    // Read inside the transaction, so an invoice processed by another station in the meantime is
    // caught here. The read fills FAC, which is why the typed header is assigned only afterwards.
    const ErrorCode found = store::get(data::FacturasRecord::NUMKEY);
    if (found != ErrorCode::None && found != ErrorCode::RecordNotFound)
        return Failure{ReceiptResult::Failed, {}};
    if (found == ErrorCode::None && FAC.PROCESADA.text() == QLatin1String("S"))
        return Failure{ReceiptResult::AlreadyProcessed, {}};
    FAC = receipt.header;
    FAC.GRAVADO = receipt.totals.taxed;
    FAC.EXENTO = receipt.totals.exempt;
    FAC.IMPONIBLE = receipt.totals.taxable;
    FAC.IMPUESTO = receipt.totals.tax;
    FAC.SALDO = FAC.MONTO.value();
    FAC.PROCESADA = QStringLiteral("S");
    FAC.RECIBIDA = receipt.receiver;
    const ErrorCode written = found == ErrorCode::None ? store::put(data::facturasFile) : store::add(data::facturasFile);
    if (written != ErrorCode::None)
        return Failure{ReceiptResult::Failed, {}};
    return std::nullopt;
}

// Relies on FAC as writeHeader left it, totals included, so it must run after it. Clearing the
// buffer first keeps fields not set here from carrying over from an earlier record.
ErrorCode addPurchase(const Receipt& receipt) {
    using data::CPR;
    store::clear(data::comprasFile);
    CPR.FECHA = receipt.date;
    CPR.FACTURA = FAC.NUMERO.text();
    CPR.MES = monthAndYear(receipt.date);
    CPR.PROVEEDOR = FAC.PROVEEDOR.text();
    CPR.NOMBRE = FAC.NOMBRE.text();
    CPR.MONTO = FAC.MONTO.value();
    CPR.IMPUESTO = FAC.IMPUESTO.value();
    CPR.IMPONIBLE = FAC.IMPONIBLE.value();
    CPR.GRAVADO = FAC.GRAVADO.value();
    CPR.EXENTO = FAC.EXENTO.value();
    return store::add(data::comprasFile);
}

// The invoice's lines in their key order; nothing on a read error.
std::optional<std::vector<data::FacitemsRecord>> readLines(const QString& number) {
    std::vector<data::FacitemsRecord> lines;
    store::clear(data::facitemsFile);
    FFD.NUMERO = number;
    if (store::setToValue(data::FacitemsRecord::NUMKEY) != ErrorCode::None)
        return std::nullopt;
    // Reaching another invoice's number or the end of the file are both a normal end, so an
    // invoice without lines gives an empty list, not a failure.
    for (;;) {
        const ErrorCode read = store::next(data::facitemsFile);
        if (read == ErrorCode::RecordNotAvailable)
            return lines;
        if (read != ErrorCode::None)
            return std::nullopt;
        if (!sameNumber(FFD.NUMERO.text(), number))
            return lines;
        lines.push_back(FFD);
    }
}

QString productName() {
    return INV.CODIGO.text().trimmed() + QStringLiteral(" ") + INV.DESCRIPCION.text().trimmed();
}

// `number` is the count of movements before this one.
ErrorCode addMovement(const Receipt& receipt, const data::FacitemsRecord& line, std::int16_t previous,
                      std::int64_t number) {
    using data::TRA;
    store::clear(data::transaFile);
    TRA.MESANO = monthAndYear(receipt.date) + INV.CODIGO.text().trimmed();
    TRA.CODIGO = INV.CODIGO.text();
    TRA.DESCRIPCION = INV.DESCRIPCION.text();
    TRA.FECHA = receipt.date;
    TRA.OPERACION = QStringLiteral("Compra");
    TRA.DOCUMENTO = FAC.NUMERO.text();
    TRA.QUIEN = receipt.receiver;
    TRA.HORA = receipt.time;
    // INV already holds the raised stock by now, so the earlier figure has to be passed in. A
    // stock of 10 receiving 5 is recorded as 10, 5 and 15.
    TRA.ANTERIOR = previous;
    TRA.CANTIDAD = line.CANTIDAD;
    TRA.ACTUAL = INV.EXISTENCIA;
    TRA.CTO = line.CTO.value();
    TRA.PVP = line.PVP.value();
    TRA.CONSECUTIVO = static_cast<std::int32_t>(number);
    return store::add(data::transaFile);
}

// No shortage record counts as success. That also covers a product on two lines, whose record the
// first line already deleted.
ErrorCode removeShortage() {
    data::FAL.CODIGO = INV.CODIGO.text();
    const ErrorCode found = store::get(data::FallasdiRecord::CODKEY);
    if (found == ErrorCode::RecordNotFound)
        return ErrorCode::None;
    if (found != ErrorCode::None)
        return found;
    return store::remove(data::fallasdiFile);
}

// The receipt's change applied to the product as it is on file now; `movement` numbers its
// movement.
std::optional<Failure> postLine(const Receipt& receipt, const data::FacitemsRecord& line, std::int64_t movement) {
    INV.CODIGO = line.CODIGO.text();
    // Read again for each line, so a product listed twice adds to the stock its first line wrote.
    const ErrorCode found = store::get(data::InventarRecord::CODKEY);
    if (found == ErrorCode::RecordNotFound)
        return Failure{ReceiptResult::ProductGone, line.CODIGO.text().trimmed()};
    if (found != ErrorCode::None)
        return Failure{ReceiptResult::Failed, {}};
    const std::int16_t previous = INV.EXISTENCIA;
    // Added as int and checked before narrowing: 32760 plus 10 is 32770, which does not fit the
    // 16-bit stock field.
    const int stock = previous + line.CANTIDAD;
    if (stock > std::numeric_limits<std::int16_t>::max() || stock < std::numeric_limits<std::int16_t>::min())
        return Failure{ReceiptResult::StockTooLarge, productName()};
    INV.EXISTENCIA = static_cast<std::int16_t>(stock);
    const Decimal units = Decimal::fromUnits(stock, 0);
    INV.PVP = line.PVP.value();
    // The whole stock is revalued at this line's price and cost, not just the units received: 10
    // on hand plus 5 at cost 2.00 makes BSCTO 30.00.
    INV.BSPVP = (units * line.PVP.value()).rounded(2);
    INV.CTO = line.CTO.value();
    INV.BSCTO = (units * INV.CTO.value()).rounded(2);
    INV.ULTCOMPRA = receipt.date;
    INV.PROVEEDOR = FAC.PROVEEDOR.text();
    if (store::put(data::inventarFile) != ErrorCode::None ||
        addMovement(receipt, line, previous, movement) != ErrorCode::None ||
        removeShortage() != ErrorCode::None)
        return Failure{ReceiptResult::Failed, {}};
    return std::nullopt;
}

std::optional<Failure> writeReceipt(const Receipt& receipt) {
    if (std::optional<Failure> failed = writeHeader(receipt))
        return failed;
    if (addPurchase(receipt) != ErrorCode::None)
        return Failure{ReceiptResult::Failed, {}};
    const std::optional<std::vector<data::FacitemsRecord>> lines = readLines(FAC.NUMERO.text());
    if (!lines)
        return Failure{ReceiptResult::Failed, {}};
    // Counted once: inside the frame no other station adds movements, so each line's number is the
    // count before the posting plus the movements it added already.
    std::int64_t movements = store::records(data::transaFile);
    if (movements < 0)
        return Failure{ReceiptResult::Failed, {}};
    for (const data::FacitemsRecord& line : *lines) {
        // The post-increment passes the count before this movement: with 500 on file the first
        // line gets 500 and the second 501.
        if (std::optional<Failure> failed = postLine(receipt, line, movements++))
            return failed;
        // Runs before the commit, so a full progress bar does not yet mean the receipt was kept.
        if (receipt.lineDone)
            receipt.lineDone();
    }
    if (store::commit() != ErrorCode::None)
        return Failure{ReceiptResult::Failed, {}};
    return std::nullopt;
}

} // namespace

ReceiptOutcome postReceipt(const Receipt& receipt) {
    // The frame names each file the steps below read or write; a step that starts using another
    // file needs it added here.
    if (store::beginTransaction({&data::facturasFile, &data::facitemsFile, &data::inventarFile, &data::comprasFile,
                                 &data::transaFile, &data::fallasdiFile},
                                form::FrameWaitSeconds) != ErrorCode::None)
        return {ReceiptResult::FrameFailed, {}};
    const std::optional<Failure> failed = writeReceipt(receipt);
    if (!failed)
        return {};
    // The failure may come from the commit itself, so the frame is checked before rolling back.
    // The error is held across the rollback so that the caller still finds the original cause.
    if (store::inTransaction()) {
        const store::StoreError error = store::currentError();
        store::rollback();
        store::setCurrentError(error);
    }
    // writeHeader may have left the stored record or the posted values in FAC; the form gets back
    // what was typed.
    FAC = receipt.header;
    return {failed->result, failed->product};
}

} // namespace orv::inventory
