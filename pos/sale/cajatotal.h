#pragma once
// The day's register: the sales of the working date (`COM:FECHA`) with their count. "&Incorporar"
// sells a new sale (Caja) and shows the list on it; a double click shows a sale (VisualizaVenta);
// "&Imprimir" prints the day's sales report for the working date. One window at a time.

#include "tasks/task.h"

namespace orv::pos {

Proc CajaTotal();

namespace cajatotal {
inline constexpr int Caption = 1, List = 2, Fecha = 3, InsertButton = 4, Count = 5, CloseButton = 6,
                     PrintButton = 7;
}

} // namespace orv::pos
