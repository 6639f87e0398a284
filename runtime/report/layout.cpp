/*
 * Turns the face name a layout is written with into the font family to ask Qt for, by a
 * case-insensitive search through a short fixed table.
 */
#include "report/layout.h"

namespace orv::report {

QString fontFamily(const QString& face) {
    struct Substitute {
        const char* face;
        const char* family;
    };
    // Metric-compatible stand-ins from Debian's fonts-liberation2 and fonts-dejavu-core.
    static const Substitute substitutes[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Verdana", "DejaVu Sans"},
        {"FixedSys", "Liberation Mono"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& substitute : substitutes) {
        if (face.compare(QLatin1String(substitute.face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(substitute.family);
    }
    // A face outside the table is returned with its spelling unchanged.
    return face;
}

} // namespace orv::report
