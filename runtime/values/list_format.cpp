#include "values/list_format.h"

namespace orv {
namespace {

// Reads a list format string from left to right; every read either consumes what it expects
// or reports failure.
class Reader {
public:
    explicit Reader(QStringView text) : text_(text) {}

    bool atEnd() const { return position_ >= text_.size(); }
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

bool isAlignLetter(QChar c) {
    return c == u'L' || c == u'R' || c == u'C' || c == u'D';
}

std::optional<ColumnPlacement> readPlacement(Reader& reader) {
    const QChar letter = reader.peek();
    if (!isAlignLetter(letter))
        return std::nullopt;
    reader.take(letter);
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
    if (reader.take(u'~')) {
        column.hasHeader = true;
        column.header = reader.until(u"~");
        if (!reader.take(u'~'))
            return std::nullopt;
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

std::optional<ListFormat> ListFormat::parse(QStringView text) {
    Reader reader(text);
    ListFormat format;
    while (!reader.atEnd()) {
        auto column = readColumn(reader);
        if (!column)
            return std::nullopt;
        format.columns.push_back(std::move(*column));
    }
    if (format.columns.empty())
        return std::nullopt;
    return format;
}

QString ListFormat::toString() const {
    QString text;
    for (const ListColumn& column : columns) {
        text += QString::number(column.width) + placementText(column.placement) + column.flags;
        if (column.hasHeader) {
            text += u'~' + column.header + u'~';
            if (column.headerPlacement)
                text += placementText(*column.headerPlacement);
        }
        text += u'@' + column.picture.text() + u'@';
    }
    return text;
}

} // namespace orv
