/*
 * Splits a list format string into columns and joins them back into the same text.
 * ListFormat::parse runs one Reader over the whole string; readColumn takes a column's parts in
 * grammar order, and the first mismatch abandons the parse, so a partly read list is never
 * returned. The designed place stays inside the flags text and findSourceMark extracts it anew for
 * each question, so there is no second copy that could disagree. The check that the places form a
 * full set has to wait until the column count is known.
 */
#include "values/list_format.h"

#include <algorithm>

namespace orv {
namespace {

// Reads a list format string from left to right; every read either consumes what it expects
// or reports failure.
class Reader {
public:
    explicit Reader(QStringView text) : text_(text) {}

    bool atEnd() const { return position_ >= text_.size(); }
    // Past the end this is a null QChar, which matches no grammar character, so take() fails there
    // without a bounds check of its own.
    QChar peek() const { return atEnd() ? QChar() : text_[position_]; }

    bool take(QChar expected) {
        if (peek() != expected)
            return false;
        ++position_;
        return true;
    }

    // Decimal digits without leading zeros (so that writing the number gives the same text).
    std::optional<int> number() {
        const qsizetype start = position_;
        while (!atEnd() && peek() >= u'0' && peek() <= u'9')
            ++position_;
        const QStringView digits = text_.sliced(start, position_ - start);
        // Six digits keep toInt() within int. "0" passes but "07" does not, since it would be
        // written back as "7".
        if (digits.isEmpty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == u'0'))
            return std::nullopt;
        return digits.toInt();
    }

    // Everything up to (not including) the first of `stops`, or to the end.
    QString until(QStringView stops) {
        const qsizetype start = position_;
        while (!atEnd() && !stops.contains(peek()))
            ++position_;
        return text_.sliced(start, position_ - start).toString();
    }

private:
    QStringView text_;
    qsizetype position_ = 0;
};

// Where the "#n#" of a column's flags is.
struct SourceMark {
    bool wellFormed = true; // no '#' at all, or exactly one "#n#"
    std::optional<int> column;
    qsizetype start = 0;
    qsizetype length = 0;
};

SourceMark findSourceMark(QStringView flags) {
    const qsizetype start = flags.indexOf(u'#');
    if (start < 0)
        return {};
    const qsizetype end = flags.indexOf(u'#', start + 1);
    // A lone '#' or a third one is malformed: "#2" and "#1##2#" both fail.
    if (end < 0 || flags.indexOf(u'#', end + 1) >= 0)
        return {.wellFormed = false};
    Reader digits(flags.sliced(start + 1, end - start - 1));
    const std::optional<int> column = digits.number();
    if (!column || !digits.atEnd())
        return {.wellFormed = false};
    return {.column = column, .start = start, .length = end - start + 1};
}

// The designed places of the columns are 1 .. the number of columns, each once.
bool namesEachColumnOnce(const ListFormat& format) {
    std::vector<bool> named(format.columns.size(), false);
    for (std::size_t place = 0; place < format.columns.size(); ++place) {
        const int source = format.sourceColumnAt(place);
        // As many distinct numbers as columns, all within range, must cover 1 to n. With two
        // columns where only the first carries "#2#", the second defaults to 2 and the repeat is
        // refused.
        if (source < 1 || static_cast<std::size_t>(source) > named.size() ||
            named[static_cast<std::size_t>(source - 1)])
            return false;
        named[static_cast<std::size_t>(source - 1)] = true;
    }
    return true;
}

bool isAlignLetter(QChar c) {
    return c == u'L' || c == u'R' || c == u'C' || c == u'D';
}

std::optional<ColumnPlacement> readPlacement(Reader& reader) {
    const QChar letter = reader.peek();
    if (!isAlignLetter(letter))
        return std::nullopt;
    reader.take(letter);
    // The enum's values are the letters themselves, so the cast needs no table; isAlignLetter must
    // accept only letters that are enum values.
    ColumnPlacement placement{static_cast<ColumnAlign>(letter.toLatin1()), std::nullopt};
    if (reader.take(u'(')) {
        placement.indent = reader.number();
        if (!placement.indent || !reader.take(u')'))
            return std::nullopt;
    }
    return placement;
}

std::optional<ListColumn> readColumn(Reader& reader) {
    ListColumn column;
    const auto width = reader.number();
    const auto placement = readPlacement(reader);
    if (!width || !placement)
        return std::nullopt;
    column.width = *width;
    column.placement = *placement;
    column.flags = reader.until(u"~@");
    if (!findSourceMark(column.flags).wellFormed)
        return std::nullopt;
    if (reader.take(u'~')) {
        column.hasHeader = true;
        column.header = reader.until(u"~");
        if (!reader.take(u'~'))
            return std::nullopt;
        // After the header only an alignment or the picture's '@' may follow; any other character
        // fails at the next take.
        if (isAlignLetter(reader.peek())) {
            column.headerPlacement = readPlacement(reader);
            if (!column.headerPlacement)
                return std::nullopt;
        }
    }
    if (!reader.take(u'@'))
        return std::nullopt;
    column.picture = Picture::parse(reader.until(u"@"));
    if (!reader.take(u'@'))
        return std::nullopt;
    return column;
}

QString placementText(const ColumnPlacement& placement) {
    QString text(QChar::fromLatin1(static_cast<char>(placement.align)));
    if (placement.indent)
        text += u'(' + QString::number(*placement.indent) + u')';
    return text;
}

} // namespace

std::optional<int> ListColumn::sourceColumn() const {
    return findSourceMark(flags).column;
}

void ListColumn::setSourceColumn(std::optional<int> column) {
    const SourceMark mark = findSourceMark(flags);
    // The old mark goes first so that the flags do not end up with two; the new one is appended,
    // so "|#2#_M" set to 3 becomes "|_M#3#".
    if (mark.column)
        flags.remove(mark.start, mark.length);
    if (column)
        flags += u'#' + QString::number(*column) + u'#';
}

int ListFormat::sourceColumnAt(std::size_t place) const {
    return columns[place].sourceColumn().value_or(static_cast<int>(place) + 1);
}

bool ListFormat::hasSourceColumns() const {
    return std::any_of(columns.begin(), columns.end(),
                       [](const ListColumn& column) { return column.sourceColumn().has_value(); });
}

std::optional<ListFormat> ListFormat::parse(QStringView text) {
    Reader reader(text);
    ListFormat format;
    // Each successful readColumn consumes at least one width digit, so the loop ends.
    while (!reader.atEnd()) {
        auto column = readColumn(reader);
        if (!column)
            return std::nullopt;
        format.columns.push_back(std::move(*column));
    }
    // An empty text skips the loop and is refused here.
    if (format.columns.empty() || !namesEachColumnOnce(format))
        return std::nullopt;
    return format;
}

QString ListFormat::toString() const {
    QString text;
    for (const ListColumn& column : columns) {
        text += QString::number(column.width) + placementText(column.placement) + column.flags;
        if (column.hasHeader) {
            text += u'~' + column.header + u'~';
            // Written whenever it was given, even if it equals the column's own placement, so that
            // the text comes back identical.
            if (column.headerPlacement)
                text += placementText(*column.headerPlacement);
        }
        text += u'@' + column.picture.text() + u'@';
    }
    return text;
}

} // namespace orv
