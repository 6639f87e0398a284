#pragma once
// The cash register: one call sells one cash sale. Its header comes from the company record, its
// lines are kept in `detven` under the sale's operation number and edited through RenglonesVta;
// "&Procesar" takes the payment, prints the receipt as the defaults say and posts the sale in one
// transaction (sale_posting.h). Served for RequestInsert only; one window at a time.

#include "store/store.h"
#include "tasks/task.h"

namespace orv::pos {

Proc Caja();

// One sale (the `venta` buffer) with its lines and totals, shown only.
Proc VisualizaVenta();

// VTA:SUBTOTAL, VTA:DESCUENTO and VTA:NETO from the lines of the sale VTA:OPERACION in `detven`,
// accumulated as doubles and each stored to the field's places; DVT is kept.
store::ErrorCode computeTotals();

// The first record of `file` in file order into its buffer (open in the task); the buffer cleared
// when the file has none.
void readFirst(const store::FileDecl& file);

namespace caja {
inline constexpr int VendeNum = 3, VendeNom = 4, Fecha = 6, Cliente = 8, Operacion = 10, Lines = 12, SubTotal = 14,
                     Descuento = 15, Neto = 17, InsertLine = 19, ChangeLine = 20, DeleteLine = 21, Process = 22,
                     CancelButton = 23, ActionText = 24;
}

inline constexpr const char* ReceiptQuestion = "Desea Imprimir Comprobante de la Venta?";

} // namespace orv::pos
