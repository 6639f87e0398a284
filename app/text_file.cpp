/*
 * Finds a document by name and turns it into display lines a portion at a time, so that a caller
 * can report progress between portions. After a successful open, readStep is called until atEnd;
 * it passes each raw line through decodeTextLine and adds its bytes to the count that percentRead
 * sets against the size taken at opening.
 */
#include "app/text_file.h"

#include "values/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace orv::app {

QString findTextFile(const QString& name) {
    for (const QString& folder : {QDir::currentPath(), QCoreApplication::applicationDirPath()}) {
        const QFileInfo candidate(QDir(folder), name);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("orvanel/") + name);
}

store::ErrorCode TextFileReader::open(const QString& path) {
    // Closing first lets one reader serve several files and leaves both counters at 0 if this open
    // fails.
    close();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return store::ErrorCode::FileNotFound;
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly))
        return store::ErrorCode::AccessDenied;
    size_ = file_.size();
    return store::ErrorCode::None;
}

void TextFileReader::close() {
    if (file_.isOpen())
        file_.close();
    size_ = 0;
    bytesRead_ = 0;
}

bool TextFileReader::atEnd() const {
    return !file_.isOpen() || file_.atEnd();
}

QStringList TextFileReader::readStep(std::int64_t bytes) {
    QStringList lines;
    std::int64_t step = 0;
    while (step < bytes && !atEnd()) {
        const QByteArray line = file_.readLine();
        // Counts raw bytes, line end included, so the total is comparable with the file size.
        // Lines are never split: with a step of 20000 and lines of 300 bytes, 67 lines or 20100
        // bytes are read.
        step += line.size();
        lines.append(decodeTextLine(line));
    }
    bytesRead_ += step;
    return lines;
}

int TextFileReader::percentRead() const {
    // An empty file counts as fully read, which also avoids dividing by zero.
    if (size_ <= 0)
        return 100;
    return static_cast<int>(std::min<std::int64_t>(100, bytesRead_ * 100 / size_));
}

QString decodeTextLine(QByteArray bytes) {
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    // Stateless makes a sequence cut off at the end of the line an error too, instead of being
    // held for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = fromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // Cut after decoding, so the limit counts QString units and not bytes.
    return text.left(textLineLength);
}

} // namespace orv::app
