#pragma once
// Column layouts of the lists that keep theirs in the program's profile (quelta.INI): the layout
// as designed under an "ORIG" key and as the user left it under a "USER" key, in the section of
// the list's procedure. F8 switches an open list between the two.

#include <QString>

namespace orv::settings {

// The lists that keep their layout: Proveedores and Inventario (control 1) under the Browse keys;
// CajaTotal and SeleccionaInvVta (control 2) and verVentas (control 4) under the List keys.
enum class ListLayoutKeys {
    Browse, // "?Browse:1:ORIG" and "?Browse:1:USER"
    List,   // "?List:ORIG" and "?List:USER"
};

inline constexpr int ListFormatLength = 255;

// One opening of a list that keeps its layout.
class ListLayout {
public:
    // Reads both keys from `procedure`'s section, each defaulting to the list's designed format.
    ListLayout(const QString& procedure, ListLayoutKeys keys, const QString& designedFormat);

    // The "ORIG" value read at opening; written back unchanged at closing.
    const QString& original() const { return original_; }
    // The "USER" value read at opening: the format to give the list when it opens.
    const QString& user() const { return user_; }
    bool showingOriginal() const { return showingOriginal_; }

    // F8: the format the list is to show now, "ORIG" and the "USER" read at opening in turn.
    const QString& switchFormat();

    // At closing: "ORIG" gets the value read at opening, "USER" the list's format as it is now.
    void save(const QString& currentFormat) const;

private:
    QString procedure_;
    QString originalKey_;
    QString userKey_;
    QString original_;
    QString user_;
    bool showingOriginal_ = false;
};

} // namespace orv::settings
