#pragma once
// A cash sale posted as one transaction frame over every file it touches: each product is read
// again and only the sale's quantity and values are taken off it, a stock movement is logged per
// line, the company's operation counter is moved past the sale, the day's cash record gains the
// sale, and the `venta` record is added. All of it is kept, or none of it, so posting the same sale
// again after a failure posts it once.

#include "store/store.h"

#include <QString>

namespace orv::pos {

enum class SalePosting {
    Posted,         // everything written; VTA holds the sale as added, COM the company as written
    FrameFailed,    // nothing written; the frame could not be had (the task's error says why)
    ProductMissing, // nothing written; `detail` is the code of the line's product that is gone
    StockOverflow,  // nothing written; `detail` is the code whose stock would leave its range
    DuplicateKey,   // nothing written; `detail` names the sale's key already taken ("vta:OPERKEY")
    Failed,         // nothing written; the task's error says why
};

struct SalePostingResult {
    SalePosting outcome = SalePosting::Failed;
    QString detail;
};

// `compania`, `cuadreve`, `detven`, `inventar`, `transa` and `venta` open in the task; VTA holds
// the sale's header with its totals, COM the company as the sale read it. The lines posted are
// those of `detven` under VTA:OPERACION, in DVT:OPERKEY order. `time` is stamped on the sale and on
// every movement. On any outcome but Posted, VTA and COM are as they were on the call.
SalePostingResult postSale(int time);

} // namespace orv::pos
