#pragma once
// Windows-1252 text, the encoding of every text stored in a record or a profile file.
//
// fromCp1252 maps every byte; the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control code points of the same value, so every byte string survives a
// round trip. toCp1252 writes '?' for each code point the code page cannot hold.
//
// upper1252 is the one upper-case mapping of the system (keys and UPPER()): a-z, à-þ except ÷,
// š, œ, ž and ÿ get their capitals; ß and µ have none in Windows-1252 and stay as they are; every
// other byte is unchanged. QString::toUpper must not be used where stored texts are compared.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace orv {

QString fromCp1252(std::string_view bytes);
std::string toCp1252(QStringView text);

// True when every character of `text` has a Windows-1252 byte (nothing would become '?').
bool fitsCp1252(QStringView text);

char upper1252(char byte);
std::string upper1252(std::string_view bytes);
// Upper-cases the characters Windows-1252 can hold through the byte table; any other character
// is left as it is.
QString upper1252(QStringView text);

} // namespace orv
