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
//             'M' the user may resize the column, '_' underlined
//   header  = any characters except "~"; the align after it is the header's own, otherwise the
//             header follows the column's alignment and indent
//   picture = any characters except "@" (see values/picture.h)
// Example: "44L(2)|_M~Número~@s10@64R(2)|_M~Fecha~C(0)@d5@".
// parse() accepts exactly this grammar and toString() writes it back byte for byte, keeping
// whether each indent was written; a string that does not parse gives std::nullopt (a stored
// user layout that is damaged or cut should fall back to the designed one). Columns edited in
// code (width changed, moved, removed) write the string the list would store.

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
    ColumnPlacement effectiveHeaderPlacement() const { return headerPlacement.value_or(placement); }
    friend bool operator==(const ListColumn&, const ListColumn&) = default;
};

struct ListFormat {
    std::vector<ListColumn> columns;

    static std::optional<ListFormat> parse(QStringView text);
    QString toString() const;
    friend bool operator==(const ListFormat&, const ListFormat&) = default;
};

} // namespace orv
