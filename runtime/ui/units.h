#pragma once
// Dialog units: the unit of every position and size in window layouts, and of the window
// placement kept in the profile. A horizontal unit is a quarter of the average width of the
// characters fields hold at their widest, capitals and digits (the advance of "A".."Z" and
// "0".."9" divided by 36, rounded up), so that a field of n characters fits the 4n units (and the
// few more for its frame) it was designed with, as it did where the layouts were drawn; a
// vertical unit is an eighth of the line height. A layout keeps its proportions to its text
// whatever font it is shown in.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace orv::ui {

// A rectangle in dialog units. A width or height of 0 means the control's natural size.
struct DialogRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

struct DialogSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const DialogSize&, const DialogSize&) = default;
};

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    // The units of the application font (the frame and windows without a font of their own).
    static DialogUnits standard();

    int baseWidth() const { return baseWidth_; }   // pixels per 4 horizontal units
    int baseHeight() const { return baseHeight_; } // pixels per 8 vertical units

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    int toUnitsX(int pixels) const;
    int toUnitsY(int pixels) const;
    QRect toPixels(const DialogRect& rect) const;
    QSize toPixels(const DialogSize& size) const;
    QPoint toPixels(int x, int y) const { return {toPixelsX(x), toPixelsY(y)}; }
    DialogRect toUnits(const QRect& rect) const;

private:
    int baseWidth_ = 6;
    int baseHeight_ = 13;
};

} // namespace orv::ui
