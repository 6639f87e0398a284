#pragma once
// Report layouts as declarations: plain data that a Report lays out into pages.
//
// Units: every position and size is in thousandths of an inch (mils). Horizontal positions are
// measured from the page's left margin, vertical positions from the top of the item's band.
// Font sizes are in points (1/72 inch).
//
// A page is: the page header at the top margin, then the bands in the order they are printed,
// and the page footer at the bottom margin. A band that does not fit above the page footer
// goes to the next page; a band taller than the whole body is placed at the top of a page and
// cut at its bottom.

#include <QString>
#include <variant>
#include <vector>

namespace orv::report {

using Mils = int;
inline constexpr Mils milsPerInch = 1000;

// Face names as layouts write them; fontFamily() gives the installed family that stands in.
struct Font {
    QString face = QStringLiteral("Times New Roman");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// "Times New Roman" -> "Liberation Serif", "Verdana" -> "DejaVu Sans", "FixedSys" and
// "Courier New" -> "Liberation Mono" (case-insensitive); any other face is used as written.
QString fontFamily(const QString& face);

// Horizontal placement of a text in its box [x, x + width]. With width 0, x is the anchor: the
// left end (Left), the right end (Right) or the middle (Center) of the text.
enum class Align { Left, Right, Center };

struct Text {
    Mils x = 0;
    Mils y = 0;
    Mils width = 0;
    QString text;
    Font font;
    Align align = Align::Left;
};

// A value named `name`, resolved when the band prints: an accumulator of the layout when one has
// that name, otherwise the caller's value. Shown through `picture` ("n-15.2", "@s40", "d5"; empty:
// the value's plain text) with the blanks at both ends removed, then aligned like a Text.
struct Field {
    Mils x = 0;
    Mils y = 0;
    Mils width = 0;
    QString name;
    QString picture;
    Font font;
    Align align = Align::Left;
};

// A figure whose text ends at `right`, as the columns of amounts are set.
inline Field rightAligned(Mils right, Mils y, const QString& name, const QString& picture, const Font& font) {
    return Field{.x = right, .y = y, .name = name, .picture = picture, .font = font, .align = Align::Right};
}

// A horizontal line whose top edge is at y. Length 0 runs to the right margin.
struct Rule {
    Mils x = 0;
    Mils y = 0;
    Mils length = 0;
    Mils thickness = 10;
};

// An unfilled rectangle; the line is drawn inside the rectangle's edges.
struct Box {
    Mils x = 0;
    Mils y = 0;
    Mils width = 0;
    Mils height = 0;
    Mils thickness = 10;
};

// A text naming the page: in `pattern`, "%1" stands for the page's number and "%2" for the
// number of pages of the report. Placed and aligned like a Text. The page count is known only
// at the end, when the page footers are drawn: it belongs there (other bands show 0 for it).
struct PageNumber {
    Mils x = 0;
    Mils y = 0;
    Mils width = 0;
    QString pattern;
    Font font;
    Align align = Align::Left;
};

using Item = std::variant<Text, Field, Rule, Box, PageNumber>;

struct Band {
    Mils height = 0;
    std::vector<Item> items;
};

// A group break: when `breakField` changes from one detail to the next, the footer closes the
// group that ended and the header opens the new one. Values compare as the keys of the views
// that feed reports order them: texts without regard to case (through the Windows-1252 table)
// or trailing blanks, numbers by value (1.5 equals 1.50). The first detail opens every group and
// the end of the report closes every group.
struct Group {
    QString breakField;
    Band header;
    Band footer;
};

// A running value over the details: the sum of `field` (numbers; other values add nothing) or
// the number of details. restartGroup is the index of the group whose break starts it again at
// zero (breaks of outer groups restart it too); -1 keeps it over the whole report.
struct Accumulator {
    enum class Kind { Sum, Count };
    QString name;
    Kind kind = Kind::Sum;
    QString field;
    int restartGroup = -1;
};

struct Layout {
    // Names the print job and its PDF file ("Existencias").
    QString name;
    Mils pageWidth = 8500;
    Mils pageHeight = 11000;
    Mils leftMargin = 500;
    Mils topMargin = 500;
    Mils rightMargin = 500;
    Mils bottomMargin = 500;
    Band pageHeader;
    Band pageFooter;
    // Outermost first.
    std::vector<Group> groups;
    // Detail bands; each detail prints one of them, chosen by the caller (a receipt prints a
    // one-row or a two-row line).
    std::vector<Band> details;
    // Printed once at the end, after the closing group footers.
    Band totals;
    std::vector<Accumulator> accumulators;
};

} // namespace orv::report
