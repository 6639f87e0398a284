#pragma once
// The plain-text documents the information viewer shows, read line by line in steps.

#include "store/store.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orv::app {

inline constexpr int textLineLength = 255;  // characters kept of a line
inline constexpr int textStepBytes = 20000; // bytes read per step of the progress window

// Where a document named without a folder is found: the current folder, else the folder of the
// program's executable (as in the build folder), else "orvanel" in the data folders of the
// system (where the package installs them: /usr/share/orvanel). Empty when none has it.
QString findTextFile(const QString& name);

// Reads a text file one line at a time: line ends removed, each line cut to textLineLength
// characters. A line is UTF-8 when it is valid UTF-8 and Windows-1252 otherwise.
class TextFileReader {
public:
    // 0 when open; 2 when there is no such file, 5 when it cannot be read.
    store::ErrorCode open(const QString& path);
    void close();
    std::int64_t size() const { return size_; }
    std::int64_t bytesRead() const { return bytesRead_; }
    bool atEnd() const;
    // Reads whole lines until at least `bytes` bytes were read in this step or the file ends.
    QStringList readStep(std::int64_t bytes);
    // bytesRead() against size() in whole percent, at most 100.
    int percentRead() const;

private:
    QFile file_;
    std::int64_t size_ = 0;
    std::int64_t bytesRead_ = 0;
};

// One line of a text file as shown: line end removed, decoded, cut.
QString decodeTextLine(QByteArray bytes);

} // namespace orv::app
