#pragma once
// CSV text as spreadsheets write it: the module's own reader and writer of records.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace orv::inventory::catalogue::csv {

// UTF-8 after a byte-order mark or when the bytes are valid UTF-8; Windows-1252 otherwise.
QString decode(const QByteArray& bytes);

struct Record {
    int line = 0; // the line the record starts on, from 1
    QStringList values;
};

// ';' when the first line holds one outside quotes, ',' otherwise.
QChar findSeparator(QStringView text);
// Records split at the separator; quoted values may hold separators, doubled quotes and line
// breaks. Lines that hold nothing are left out.
std::vector<Record> split(QStringView text, QChar separator);

// One record, values quoted where they hold the separator, a quote or a line break; ends in CRLF.
QString joinRecord(const QStringList& values, QChar separator);

} // namespace orv::inventory::catalogue::csv
