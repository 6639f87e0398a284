#pragma once
// `Avanzada`: a look at the menu of the advanced edition. Its menu items do nothing; "&Retornar"
// closes the window. It touches no file.

#include "tasks/task.h"

namespace orv {

Proc Avanzada();

namespace app {

enum AvanzadaControl : int {
    AvanzadaHeading = 1,
    AvanzadaFirstLine = 2, // 2 to 4: what the advanced edition adds
    AvanzadaReturnButton = 10,
};

} // namespace app
} // namespace orv
