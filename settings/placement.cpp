/*
 * Carries a window's place from one opening to the next through the profile section named after
 * its procedure. The Window overloads only fetch the section name and the current placement and
 * pass them to the overloads that do the work. Restoring works out a complete placement first and
 * touches the window only when that differs from what it has.
 */
#include "settings/placement.h"

#include "profile/folders.h"

namespace orv::settings {
namespace {

const QString XKey = QStringLiteral("XPosit");
const QString YKey = QStringLiteral("YPosit");
const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");
const QString MaximizeKey = QStringLiteral("Maximize");
const QString Yes = QStringLiteral("Yes");
const QString No = QStringLiteral("No");
constexpr int MaximizeLength = 20;

// Whole numbers as the profile functions read them: empty or not a number counts as 0.
int readNumber(const ProfileFile& profile, const QString& section, const QString& key) {
    bool ok = false;
    const int value = profile.read(section, key).trimmed().toInt(&ok);
    return ok ? value : 0;
}

bool readMaximize(const ProfileFile& profile, const QString& section) {
    QString value = profile.read(section, MaximizeKey).left(MaximizeLength);
    // Only blanks at the end are dropped and the comparison is exact: "Yes  " maximises, while "
    // Yes" and "yes" do not.
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return value == Yes;
}

} // namespace

void savePlacement(const QString& section, const ui::Placement& current) {
    // Leaving before the first write keeps the values of an earlier closing.
    if (current.minimised)
        return;
    const ProfileFile profile = programProfile();
    profile.write(section, MaximizeKey, current.maximised ? Yes : No);
    profile.write(section, XKey, QString::number(current.normal.x));
    profile.write(section, YKey, QString::number(current.normal.y));
    profile.write(section, WidthKey, QString::number(current.normal.width));
    profile.write(section, HeightKey, QString::number(current.normal.height));
}

void savePlacement(const ui::Window& window) {
    savePlacement(window.procedure(), window.placement());
}

std::optional<ui::Placement> restoredPlacement(const QString& section, const ui::Placement& current,
                                               bool resizable) {
    const ProfileFile profile = programProfile();
    if (readNumber(profile, section, XKey) == 0)
        return std::nullopt;
    // Starts from the current placement, so whatever the profile does not supply stays as it is.
    ui::Placement placement = current;
    if (!current.maximised) {
        const int x = readNumber(profile, section, XKey);
        const int y = readNumber(profile, section, YKey);
        if (x != 0 && y != 0) {
            const int width = resizable ? readNumber(profile, section, WidthKey) : 0;
            const int height = resizable ? readNumber(profile, section, HeightKey) : 0;
            if (!resizable)
                placement.normal = {x, y, current.normal.width, current.normal.height};
            else if (width != 0 && height != 0)
                placement.normal = {x, y, width, height};
        }
    }
    // Stands outside the position block, so XPosit=30, YPosit=0 and Maximize=Yes still maximise
    // the window where it is.
    if (readMaximize(profile, section))
        placement.maximised = true;
    // Lets the caller skip setPlacement when nothing would change.
    if (placement == current)
        return std::nullopt;
    return placement;
}

void restorePlacement(ui::Window& window) {
    if (const auto placement = restoredPlacement(window.procedure(), window.placement(), window.resizable()))
        window.setPlacement(*placement);
}

} // namespace orv::settings
