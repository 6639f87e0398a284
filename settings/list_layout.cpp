/*
 * Reads a list's two column formats from the profile once, at construction, hands them out in turn
 * while the list is open, and writes both keys back on save.
 */
#include "settings/list_layout.h"

#include "profile/folders.h"

namespace orv::settings {
namespace {

QString keyPrefix(ListLayoutKeys keys) {
    return keys == ListLayoutKeys::Browse ? QStringLiteral("?Browse:1:") : QStringLiteral("?List:");
}

} // namespace

ListLayout::ListLayout(const QString& procedure, ListLayoutKeys keys, const QString& designedFormat)
    : procedure_(procedure), originalKey_(keyPrefix(keys) + QStringLiteral("ORIG")),
      userKey_(keyPrefix(keys) + QStringLiteral("USER")) {
    const ProfileFile profile = programProfile();
    original_ = profile.read(procedure_, originalKey_, designedFormat).left(ListFormatLength);
    user_ = profile.read(procedure_, userKey_, designedFormat).left(ListFormatLength);
}

const QString& ListLayout::switchFormat() {
    // Flipped before it is read: the flag starts false, so the first call returns the original
    // format and the second the user's.
    showingOriginal_ = !showingOriginal_;
    return showingOriginal_ ? original_ : user_;
}

void ListLayout::save(const QString& currentFormat) const {
    const ProfileFile profile = programProfile();
    profile.write(procedure_, originalKey_, original_);
    profile.write(procedure_, userKey_, currentFormat);
}

} // namespace orv::settings
