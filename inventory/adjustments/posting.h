#pragma once
// A stock adjustment as one posting: inside one transaction frame over `inventar` and `ajustes`
// the product is read again, its stock and sale price replaced, and the adjustment record added;
// all of it is kept, or none of it.

#include "store/store.h"
#include "values/packed.h"

#include <QByteArray>

#include <cstdint>

namespace orv::inventory {

struct Adjustment {
    store::RecordId product = 0;
    // The product record (memo included) as the user saw it when typing the new values: a product
    // that differs from it now was changed elsewhere and is not overwritten.
    QByteArray shown;
    std::int16_t stock = 0; // the new stock
    Packed<11, 2> price{};  // the new sale price
    int date = 0;           // day number
    int time = 0;           // clock value
};

enum class PostingResult {
    Posted,      // INV holds the product as written, AJU the adjustment as added
    Changed,     // nothing written; INV holds the product as it is now
    FrameFailed, // nothing written; the frame could not be had (the task's error says why)
    Gone,        // nothing written; the product was deleted meanwhile (the task's error is 35)
    Failed,      // nothing written; INV holds the product as shown, the task's error says why
};

// `inventar` and `ajustes` open in the task. AJU:NUMERO is the number of adjustments plus 1, counted
// inside the frame; AJU:EXIANT the stock the adjustment replaced.
PostingResult postAdjustment(const Adjustment& adjustment);

} // namespace orv::inventory
