#pragma once
// Declared structure of a record file: the exact byte layout of its record buffer, its keys and
// its memo. The record-file driver stores and reads records from these declarations alone.

#include <cstdint>
#include <span>

namespace orv::store {

enum class FieldType : std::uint8_t {
    Byte,    // unsigned 8-bit
    Short,   // signed 16-bit, little-endian
    Long,    // signed 32-bit, little-endian (also dates and times)
    String,  // Windows-1252, blank-padded, no terminator
    CString, // Windows-1252, zero-terminated, at most size-1 characters
    Decimal, // packed decimal of `digits` digits, `places` of them decimals
    Memo,    // variable text of at most `size` bytes, kept in the buffer after the fixed record
};

struct FieldDecl {
    const char* name;     // without the prefix: "CODIGO" for INV:CODIGO
    std::uint32_t offset; // byte offset in the record buffer
    FieldType type;
    std::uint16_t size;         // bytes of one element
    std::uint8_t digits = 0;    // Decimal only
    std::uint8_t places = 0;    // Decimal only
    std::uint16_t elements = 1; // 32 for the array fields, element 1 first
};

struct KeyComponent {
    std::uint16_t field; // index into FileDecl::fields
    bool descending = false;
};

struct FileDecl;

struct KeyDecl {
    const char* name; // without the prefix: "CODKEY" for INV:CODKEY
    std::span<const KeyComponent> components;
    bool unique = false;
    bool caseInsensitive = true;
    bool optional = false; // records whose components are all blank or zero are left out
    const FileDecl* file = nullptr;
};

struct FileDecl {
    const char* label;        // "inventar"
    const char* prefix;       // "INV"
    std::uint32_t recordSize; // the fixed record, memo excluded
    std::span<const FieldDecl> fields;
    std::span<const KeyDecl> keys;
    void* buffer;             // this file's record buffer (task-private)
    std::uint32_t bufferSize; // recordSize plus the memo's size when the file has one
};

} // namespace orv::store
