/*
 * Lays out the customer record once, as a macro list, and derives the rest from it. The list gives
 * the struct its members and the layout check its offsets, and clientes.cpp expands it again into
 * the store's field table, so one edit here reaches all three. The buffer, the file declaration
 * and the key references are declared here and defined in clientes.cpp.
 */
#pragma once
// Record buffer of the file `clientes` (prefix CLI), which no procedure reads or writes: its keys are
// fixed, blank texts (RESERVADO1, ...) fill the rest of the declared record.

#include "data/record.h"

namespace orv::data {

// An entry gives name, byte offset and type. An offset is the previous offset plus the previous
// size: NOMBRE at 10 with 40 bytes puts PERTENECE at 50. The notes use the block form because a
// line comment would run on through the backslashes and swallow the entries after it. MEMO goes
// unused, as this record has no memo.
#define ORV_CLIENTES_FIELDS(FIELD, MEMO)                                                                     \
    FIELD(CODIGO, 0, Str<10>)     /* code */                                                                 \
    FIELD(NOMBRE, 10, Str<40>)    /* name */                                                                 \
    FIELD(PERTENECE, 50, Str<10>) /* code of the customer it belongs to */                                   \
    FIELD(TIPO, 60, Str<10>)      /* kind */                                                                 \
    FIELD(RESERVADO1, 70, Str<11>)                                                                           \
    FIELD(RESERVADO2, 81, Str<11>)                                                                           \
    FIELD(RESERVADO3, 92, Str<10>)                                                                           \
    FIELD(RESERVADO4, 102, Str<10>)                                                                          \
    FIELD(RESERVADO5, 112, Str<10>)                                                                          \
    FIELD(RESERVADO6, 122, Str<10>)                                                                          \
    FIELD(RESERVADO7, 132, Str<10>)                                                                          \
    FIELD(RESERVADO8, 142, Str<10>)                                                                          \
    FIELD(RESERVADO9, 152, Str<10>)                                                                          \
    FIELD(RESERVADO10, 162, Str<10>)                                                                         \
    FIELD(RESERVADO11, 172, Str<10>)                                                                         \
    FIELD(RESERVADO12, 182, Str<10>)                                                                         \
    FIELD(RESERVADO13, 192, Str<10>)                                                                         \
    FIELD(RESERVADO14, 202, Str<10>)                                                                         \
    FIELD(RESERVADO15, 212, Str<10>)                                                                         \
    FIELD(RESERVADO16, 222, Str<10>)                                                                         \
    FIELD(RESERVADO17, 232, Str<10>)                                                                         \
    FIELD(RESERVADO18, 242, Str<10>)                                                                         \
    FIELD(RESERVADO19, 252, Str<10>)                                                                         \
    FIELD(RESERVADO20, 262, Str<10>)                                                                         \
    FIELD(RESERVADO21, 272, Str<10>)                                                                         \
    FIELD(RESERVADO22, 282, Str<10>)

#pragma pack(push, 1)
struct ClientesRecord {
    // Expands the list into the data members; the static references below take no room in the
    // record.
    ORV_RECORD_MEMBERS(ORV_CLIENTES_FIELDS)

    static const store::KeyDecl& CODKEY;   // CODIGO; unique
    static const store::KeyDecl& NOMKEY;   // NOMBRE; duplicates
    // Not unique, since several customers can belong to the same one and even bear the same name.
    static const store::KeyDecl& PERTEKEY; // PERTENECE, NOMBRE; duplicates
    static const store::KeyDecl& TIPOKEY;  // TIPO, NOMBRE; duplicates
};
#pragma pack(pop)

// 292 is the end of the last entry: offset 282 plus 10 bytes.
ORV_CHECK_RECORD(ClientesRecord, ORV_CLIENTES_FIELDS, 292)

extern ClientesRecord CLI;
// Declared ahead of its definition because the key list in clientes.cpp already names the file.
extern const store::FileDecl clientesFile;

} // namespace orv::data
