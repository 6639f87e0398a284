/*
 * Turns the bytes of a CSV file into records, and lists of values back into CSV text. A reader
 * decodes the bytes, looks for the separator in the decoded text and splits at it, each step
 * needing the result of the one before. Splitter makes one pass, its methods sharing the position
 * and the line count, so a record knows its starting line even after quoted line breaks.
 * joinRecord quotes values in the form Splitter undoes.
 */
#include "inventory/catalogue/csv.h"

#include "values/cp1252.h"

#include <QStringDecoder>

namespace orv::inventory::catalogue::csv {

QString decode(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.mid(bom.size()));
    // The decoder remembers whether it met an invalid sequence. One is enough to read the whole
    // input as Windows-1252, so a text never mixes the two encodings.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QChar findSeparator(QStringView text) {
    bool quoted = false;
    for (QChar c : text) {
        // A doubled quote flips the state twice and leaves it as it was, so it needs no case of
        // its own.
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            return u';';
    }
    return u',';
}

namespace {

class Splitter {
public:
    Splitter(QStringView text, QChar separator) : text_(text), separator_(separator) {}

    std::vector<Record> records() {
        while (at_ < text_.size())
            readRecord();
        return std::move(records_);
    }

private:
    void readRecord() {
        Record record{line_, {}};
        bool more = true;
        while (more)
            more = readValue(record.values);
        // A blank line gives one blank value and is dropped, but ";" gives two and stays a record.
        const bool empty = record.values.size() == 1 && record.values.front().trimmed().isEmpty();
        if (!empty)
            records_.push_back(std::move(record));
    }

    // Reads one value; true when another value of the same record follows.
    bool readValue(QStringList& values) {
        QString value;
        bool quoted = false;
        while (at_ < text_.size()) {
            const QChar c = text_[at_++];
            if (quoted) {
                // Looks one character ahead: in "a""b" the second quote is followed by another, so
                // one quote is kept and the value goes on.
                if (c == u'"' && at_ < text_.size() && text_[at_] == u'"') {
                    value += c;
                    ++at_;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    countLine(c);
                    value += c;
                }
            } else if (c == u'"') {
                quoted = true;
            } else if (c == separator_) {
                values << value;
                return true;
            } else if (c == u'\r' || c == u'\n') {
                endLine(c);
                break;
            } else {
                value += c;
            }
        }
        values << value;
        return false;
    }

    void countLine(QChar c) {
        // Counting only the line feed makes a quoted CRLF one line, not two.
        if (c == u'\n')
            ++line_;
    }

    void endLine(QChar c) {
        if (c == u'\r' && at_ < text_.size() && text_[at_] == u'\n')
            ++at_;
        ++line_;
    }

    QStringView text_;
    QChar separator_;
    qsizetype at_ = 0;
    int line_ = 1;
    std::vector<Record> records_;
};

QString quoted(const QString& value, QChar separator) {
    const bool needsQuotes =
        value.contains(separator) || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r');
    if (!needsQuotes)
        return value;
    QString doubled = value;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

} // namespace

std::vector<Record> split(QStringView text, QChar separator) {
    return Splitter(text, separator).records();
}

QString joinRecord(const QStringList& values, QChar separator) {
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += separator;
        line += quoted(values[i], separator);
    }
    return line + QStringLiteral("\r\n");
}

} // namespace orv::inventory::catalogue::csv
