#pragma once
// A profile file (the INI format of the Windows profile functions) over a path: read a key of a
// section with a default, write a key, remove a key or a whole section. The line rules are those
// of ProfileText; the file is Windows-1252 on disk.
//
// Failures are silent, as with the profile functions: a missing or unreadable file reads as
// defaults, and nothing is ever reported beyond the bool of an edit.
//
// Several processes (stations) and several windows edit the same file. Every edit takes the
// lock file "<path>.lock", reads the file afresh, changes only its own lines and replaces the
// file atomically (a crash leaves the old file or the new one, never half of one), so keys
// written by others in the meantime are kept. An edit that would change nothing writes nothing.
// An edit refuses (returns false, file untouched) when the lock cannot be had within a few
// seconds, when the file exists but cannot be read, when the folder does not exist or cannot be
// written, and when ProfileText::canStore refuses the names or the value.
//
// Reads are cheap: the parsed text of each path is cached and reused while the bytes on disk
// are unchanged, so every read sees the latest complete file.

#include <QString>
#include <QStringView>
#include <utility>

namespace orv {

class ProfileFile {
public:
    explicit ProfileFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    QString read(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    // Creates the file, the section and the key as needed.
    bool write(QStringView section, QStringView key, QStringView value) const;
    // Removing what is not there succeeds and leaves the file as it is (or absent).
    bool removeKey(QStringView section, QStringView key) const;
    bool removeSection(QStringView section) const;

private:
    template <class Edit> bool edit(Edit change) const;

    QString path_;
};

} // namespace orv
