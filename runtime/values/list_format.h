#pragma once
// List format strings: the column description of a list, as designed and as the user leaves it.
//
// Grammar (one column after the other, nothing between them):
//   column  = width align [flags] [ "~" header "~" [align] ] "@" picture "@"
//   width   = decimal digits (list units)
//   align   = ("L" | "R" | "C" | "D") [ "(" digits ")" ]    left, right, centred, on the decimal
//             mark; the number in brackets is the indent (for D: the decimal mark's distance
//             from the right edge)
//   flags   = any characters except "~" and "@": '|' a separator line at the right edge,
//             'M' the user may resize the column, '_' underlined, and at most one
//             "#" number "#" (the number as a width is written): the column's designed place
//             (1-based), written for a column the user moved away from it
//   header  = any characters except "~"; the align after it is the header's own, otherwise the
//             header follows the column's alignment and indent
//   picture = any characters except "@" (see values/picture.h)
// Example: "44L(2)|_M~Número~@s10@64R(2)|_M~Fecha~C(0)@d5@", and the same list after the user
// dragged Fecha to the front: "64R(2)|_M#2#~Fecha~C(0)@d5@44L(2)|_M#1#~Número~@s10@".
// A column without a designed place is at its designed place, so a list whose columns are where
// they were designed writes no "#n#" at all. The designed places of all columns must name each
// column of the list once (1 .. the number of columns).
// parse() accepts exactly this grammar and toString() writes it back byte for byte, keeping
// whether each indent was written; a string that does not parse gives std::nullopt (a stored
// user layout that is damaged or cut should fall back to the designed one). Columns edited in
// code (width changed, moved, removed) write the string the list would store; their designed
// places change only through setSourceColumn().

#include "values/picture.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace orv {

enum class ColumnAlign : char { Left = 'L', Right = 'R', Center = 'C', Decimal = 'D' };

struct ColumnPlacement {
    ColumnAlign align = ColumnAlign::Left;
    std::optional<int> indent; // as written; absent: no brackets
    friend bool operator==(const ColumnPlacement&, const ColumnPlacement&) = default;
};

struct ListColumn {
    int width = 0;
    ColumnPlacement placement;
    QString flags;
    bool hasHeader = false;
    QString header;
    std::optional<ColumnPlacement> headerPlacement; // absent: as the column
    Picture picture;

    bool hasFlag(QChar flag) const { return flags.contains(flag); }
    bool rightBorder() const { return hasFlag(u'|'); }
    bool resizable() const { return hasFlag(u'M'); }
    bool underlined() const { return hasFlag(u'_'); }
    int indent() const { return placement.indent.value_or(0); }
    // The designed place (1-based) written in the flags; absent: the column is where it was
    // designed. setSourceColumn() replaces or removes it, keeping the other flags.
    std::optional<int> sourceColumn() const;
    void setSourceColumn(std::optional<int> column);
    ColumnPlacement effectiveHeaderPlacement() const { return headerPlacement.value_or(placement); }
    friend bool operator==(const ListColumn&, const ListColumn&) = default;
};

struct ListFormat {
    std::vector<ListColumn> columns;

    // A text outside the grammar, or whose designed places are out of range or repeated, gives
    // std::nullopt.
    static std::optional<ListFormat> parse(QStringView text);
    // The designed place (1-based) of the column at `place` (0-based): the number it carries,
    // otherwise place + 1.
    int sourceColumnAt(std::size_t place) const;
    // Whether any column carries a designed place.
    bool hasSourceColumns() const;
    QString toString() const;
    friend bool operator==(const ListFormat&, const ListFormat&) = default;
};

} // namespace orv
