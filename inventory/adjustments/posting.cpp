/*
 * Writes the new stock and price to the product and adds the adjustment record in one transaction,
 * so neither is stored without the other. The product is first reread by id and compared with what
 * the form showed. If it differs, INV keeps the stored version for the caller; after a failed read
 * or write it gets the shown bytes back.
 */
#include "inventory/adjustments/posting.h"

#include "data/ajustes.h"
#include "data/inventar.h"
#include "framework/form/framed.h"

#include <cstring>

namespace orv::inventory {
namespace {

using data::AJU;
using data::INV;
using store::ErrorCode;

bool productIsAsShown(const QByteArray& shown) {
    // The size is checked first, so memcmp cannot read past a shorter copy.
    return shown.size() == static_cast<qsizetype>(sizeof INV) &&
           std::memcmp(shown.constData(), &INV, sizeof INV) == 0;
}

// The adjustment record from the product as it is before the adjustment.
void fillAdjustment(const Adjustment& adjustment) {
    store::clear(data::ajustesFile);
    AJU.CODIGO = INV.CODIGO.text();
    AJU.DESCRIPCION = INV.DESCRIPCION.text();
    AJU.FECHA = adjustment.date;
    AJU.HORA = adjustment.time;
    AJU.PVPID = 1;
    // The old stock has to be taken now: writeProductAndAdjustment overwrites INV next.
    AJU.EXIANT = INV.EXISTENCIA;
    AJU.CANTIDAD = adjustment.stock;
    AJU.PVP = adjustment.price;
    AJU.BSPVPANT = INV.BSPVP.value();
    AJU.BSCTOANT = INV.BSCTO.value();
    AJU.CTO = INV.CTO.value();
}

ErrorCode writeProductAndAdjustment(const Adjustment& adjustment) {
    INV.EXISTENCIA = adjustment.stock;
    INV.PVP = adjustment.price;
    if (store::put(data::inventarFile) != ErrorCode::None)
        return store::errorCode();
    const std::int64_t adjustments = store::records(data::ajustesFile);
    if (adjustments < 0)
        return store::errorCode();
    // With 12 adjustments stored, the new one gets 13. A negative count is an error and was
    // returned above.
    AJU.NUMERO = static_cast<std::int32_t>(adjustments + 1);
    if (store::add(data::ajustesFile) != ErrorCode::None)
        return store::errorCode();
    return store::commit();
}

// Rolls the frame back keeping the error that made it fail as the task's.
void rollBackKeepingError() {
    // Saved first, because the rollback may replace the current error.
    const store::StoreError error = store::currentError();
    store::rollback();
    store::setCurrentError(error);
}

} // namespace

PostingResult postAdjustment(const Adjustment& adjustment) {
    if (store::beginTransaction({&data::inventarFile, &data::ajustesFile}, form::FrameWaitSeconds) !=
        ErrorCode::None)
        return PostingResult::FrameFailed;
    if (store::get(data::inventarFile, adjustment.product) != ErrorCode::None) {
        const bool gone = store::errorCode() == ErrorCode::RecordNotFound;
        rollBackKeepingError();
        std::memcpy(&INV, adjustment.shown.constData(), sizeof INV);
        return gone ? PostingResult::Gone : PostingResult::Failed;
    }
    if (!productIsAsShown(adjustment.shown)) {
        store::rollback();
        return PostingResult::Changed;
    }
    fillAdjustment(adjustment);
    if (writeProductAndAdjustment(adjustment) != ErrorCode::None) {
        // The failed step may have ended the transaction already, so it is rolled back only if
        // still open.
        if (store::inTransaction())
            rollBackKeepingError();
        std::memcpy(&INV, adjustment.shown.constData(), sizeof INV);
        return PostingResult::Failed;
    }
    return PostingResult::Posted;
}

} // namespace orv::inventory
