#include "pos/opening/business_day.h"

namespace orv {

int workingDateDisplay = 0;

} // namespace orv
