#pragma once
// `Recepcion`, the receiving form: the header of a supplier invoice typed by the user, the list of
// its lines (each saved at once in `facitems` through `actrengfac`), their totals, and "&Procesar",
// which checks the invoice amount against the lines, asks who received the goods and posts the
// invoice to stock as one transaction (receipt_posting.h), then offers the receiving report.
// Started from the main menu in a window of its own; it never writes its record through the form
// engine.

#include "framework/form/record_form.h"
#include "tasks/task.h"

namespace orv::inventory {

Proc Recepcion();

// The instance's settings, for tests.
const form::FormSettings& recepcionForm();

inline constexpr const char* processedInvoiceText = "Factura ya fue Procesada...|Revise o Utilice otro Número";
inline constexpr const char* amountMismatchText =
    "Monto de la Factura no cuadra con |Suma de montos parciales|Probable error en los datos|Revise por Favor....";

namespace recepcionControls {
inline constexpr int Factura = 3, Nombre = 4, Proveedor = 6, Fecha = 8, Vence = 10, Monto = 12, Lines = 14,
                     InsertLine = 15, ChangeLine = 16, DeleteLine = 17, LineCostTotal = 18, Progress = 20,
                     Procesar = 21, Cancelar = 22, ActionText = 23;
} // namespace recepcionControls

} // namespace orv::inventory
