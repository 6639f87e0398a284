/*
 * Converts between dialog units and pixels, using two base sizes measured once from a font in the
 * constructor. Both directions run through scaled with the ratio turned round, so a value
 * converted and converted back can differ by rounding.
 */
#include "ui/units.h"

#include <QApplication>
#include <QFontMetrics>

namespace orv::ui {
namespace {

int scaled(int value, int numerator, int denominator) {
    // Rounded to the nearest, halves away from zero, as the platform's own conversion does.
    long long product = static_cast<long long>(value) * numerator;
    // Integer division cuts toward zero, so the half takes the sign of the product: 6 units at
    // base width 7 give 42, (42 + 2) / 4 = 11, and -6 units give -11.
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    const QString widest = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const int advance = metrics.horizontalAdvance(widest);
    // At least 1, because toUnitsX and toUnitsY divide by the bases.
    baseWidth_ = std::max(1, static_cast<int>((advance + widest.size() - 1) / widest.size()));
    baseHeight_ = std::max(1, metrics.height());
}

DialogUnits DialogUnits::standard() {
    return DialogUnits(QApplication::font());
}

int DialogUnits::toPixelsX(int units) const {
    return scaled(units, baseWidth_, 4);
}
int DialogUnits::toPixelsY(int units) const {
    return scaled(units, baseHeight_, 8);
}
int DialogUnits::toUnitsX(int pixels) const {
    return scaled(pixels, 4, baseWidth_);
}
int DialogUnits::toUnitsY(int pixels) const {
    return scaled(pixels, 8, baseHeight_);
}

QRect DialogUnits::toPixels(const DialogRect& rect) const {
    return {toPixelsX(rect.x), toPixelsY(rect.y), toPixelsX(rect.width), toPixelsY(rect.height)};
}

QSize DialogUnits::toPixels(const DialogSize& size) const {
    return {toPixelsX(size.width), toPixelsY(size.height)};
}

DialogRect DialogUnits::toUnits(const QRect& rect) const {
    return {toUnitsX(rect.x()), toUnitsY(rect.y()), toUnitsX(rect.width()), toUnitsY(rect.height())};
}

} // namespace orv::ui
