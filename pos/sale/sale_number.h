#pragma once
// The operation number of a new cash sale. One station alone takes COM:OPERACION, never below the
// number of sales plus one, as it always did; when other sales are open at once each takes the
// next number that no open sale holds, so every open sale keeps its lines under a number of its
// own. A number a sale on file already has is never taken.

#include "store/store.h"

namespace orv::pos {

// `compania` read into COM, `venta` open in the task. Holds the number taken in `hold` (released
// when the sale is posted or given up, or its process ends) and primes VTA:OPERACION,
// VTA:CONSECUTIVO and COM:OPERACION with it. The store's error when no number can be held.
store::ErrorCode takeSaleNumber(store::NumberHold& hold);

} // namespace orv::pos
