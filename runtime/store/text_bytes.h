#pragma once
// Byte-level conversion between the Windows-1252 texts of record buffers and the UTF-8 texts of
// the table columns, without going through QString (this runs for every text of every row).
// The mapping itself is the value layer's (fromCp1252 / toCp1252); this only tabulates it.

#include <cstddef>
#include <string>
#include <string_view>

namespace orv::store {

// Appends the UTF-8 form of `bytes` to `out`.
void appendUtf8(std::string_view bytes, std::string& out);
// Writes the Windows-1252 form of UTF-8 `text` into `field` of `size` bytes and returns how many
// bytes it wrote (at most `size`; what does not fit is cut). Characters the code page cannot hold,
// and malformed UTF-8, become '?'.
std::size_t writeCp1252(std::string_view text, char* field, std::size_t size);
// The Windows-1252 upper case of a byte (the value layer's table).
char upperByte(char byte);

} // namespace orv::store
