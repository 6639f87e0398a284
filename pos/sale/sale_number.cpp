#include "pos/sale/sale_number.h"

#include "data/compania.h"
#include "data/venta.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace orv::pos {
namespace {

using data::COM;
using data::VentaRecord;
using data::VTA;
using store::ErrorCode;

// Whether a sale on file has `number` as its operation or running number; nothing when the file
// cannot tell (the task's error says why). Asked while the number is held, so that no other
// station can add such a sale meanwhile.
std::optional<bool> saleOnFile(std::int32_t number) {
    const VentaRecord header = VTA;
    store::clear(data::ventaFile);
    VTA.OPERACION = number;
    VTA.CONSECUTIVO = number;
    bool taken = store::duplicate(VentaRecord::OPERKEY);
    if (!taken && store::errorCode() == ErrorCode::None)
        taken = store::duplicate(VentaRecord::CONKEY);
    VTA = header;
    if (store::errorCode() != ErrorCode::None)
        return std::nullopt;
    return taken;
}

} // namespace

ErrorCode takeSaleNumber(store::NumberHold& hold) {
    const std::int64_t sales = store::records(data::ventaFile);
    if (sales < 0)
        return store::errorCode();
    for (std::int64_t number = std::max<std::int64_t>(COM.OPERACION, sales + 1);
         number <= std::numeric_limits<std::int32_t>::max(); ++number) {
        const ErrorCode taken = store::holdNumber(data::ventaFile, static_cast<std::int32_t>(number), hold);
        if (taken == ErrorCode::FileLocked)
            continue;
        if (taken != ErrorCode::None)
            return taken;
        const std::optional<bool> onFile = saleOnFile(hold.number());
        if (!onFile) {
            hold.release();
            return store::errorCode();
        }
        if (*onFile)
            continue;
        COM.OPERACION = hold.number();
        VTA.OPERACION = hold.number();
        VTA.CONSECUTIVO = hold.number();
        return ErrorCode::None;
    }
    hold.release();
    store::setCurrentError({ErrorCode::FileLocked});
    return ErrorCode::FileLocked;
}

} // namespace orv::pos
