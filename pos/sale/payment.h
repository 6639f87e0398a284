#pragma once
// The payment of a sale: `FormaDePago` shows the amount due (VTA.NETO to 2 decimals), takes the
// amount the customer hands over and shows the change. It records nothing.

#include "tasks/task.h"
#include "values/decimal.h"

namespace orv::pos {

// The payment values every task shares (2 decimals).
struct PaymentValues {
    Decimal neto;
    Decimal entrega;
    Decimal vuelto;
};
extern PaymentValues payment;

// The outcome is left in SharedRequest: 1 when OK was accepted (the change not negative), 2 when
// the payment was cancelled. SharedResponse is always ResponseCancelled.
Proc FormaDePago();

inline constexpr std::int32_t PaymentAccepted = 1, PaymentCancelled = 2;

namespace formadepago {
inline constexpr int Neto = 2, Entrega = 4, Vuelto = 6, OkButton = 7, CancelButton = 8;
}

} // namespace orv::pos
