#include "settings/list_layout.h"

#include "profile/folders.h"

#include <algorithm>
#include <array>

namespace orv::settings {
namespace {

const std::array keptLayouts{
    KeptListLayout{"Proveedores", 1, ListLayoutKeys::Browse},
    KeptListLayout{"Inventario", 1, ListLayoutKeys::Browse},
    KeptListLayout{"CajaTotal", 2, ListLayoutKeys::List},
    KeptListLayout{"SeleccionaInvVta", 2, ListLayoutKeys::List},
    KeptListLayout{"verVentas", 4, ListLayoutKeys::List},
};

QString keyPrefix(ListLayoutKeys keys) {
    return keys == ListLayoutKeys::Browse ? QStringLiteral("?Browse:1:") : QStringLiteral("?List:");
}

} // namespace

const KeptListLayout* keptListLayout(QStringView procedure) {
    const auto* found = std::find_if(keptLayouts.begin(), keptLayouts.end(), [procedure](const auto& kept) {
        return procedure.compare(QLatin1String(kept.procedure), Qt::CaseInsensitive) == 0;
    });
    return found == keptLayouts.end() ? nullptr : found;
}

ListLayout::ListLayout(const QString& procedure, ListLayoutKeys keys, const QString& designedFormat)
    : procedure_(procedure), originalKey_(keyPrefix(keys) + QStringLiteral("ORIG")),
      userKey_(keyPrefix(keys) + QStringLiteral("USER")) {
    const ProfileFile profile = programProfile();
    original_ = profile.read(procedure_, originalKey_, designedFormat).left(ListFormatLength);
    user_ = profile.read(procedure_, userKey_, designedFormat).left(ListFormatLength);
}

const QString& ListLayout::switchFormat() {
    showingOriginal_ = !showingOriginal_;
    return showingOriginal_ ? original_ : user_;
}

void ListLayout::save(const QString& currentFormat) const {
    const ProfileFile profile = programProfile();
    profile.write(procedure_, originalKey_, original_);
    profile.write(procedure_, userKey_, currentFormat);
}

} // namespace orv::settings
