/*
 * Defines alternative declarations of `lineas`, with which tests write a file that the current
 * declaration then has to open. Two of them share the old record layout and its buffer oldLIN and
 * differ in the letter case rule of their key; the third borrows the current layout and buffer and
 * leaves out keys. A test gives one of them the current file's name before creating records.
 */
#include "old_layouts.h"

#include "data/lineas.h"

#include <cstddef>

namespace orv::storage::test {

// One buffer serves both old declarations, so a fill function writes here whichever of them is
// being created.
OldLineasRecord oldLIN{};

namespace {

using store::FieldType;

// Offsets are taken from the packed struct but lengths are written out, so a changed member needs
// its length changed here too.
constexpr store::FieldDecl oldFields[] = {
    {"LINEA", offsetof(OldLineasRecord, LINEA), FieldType::String, 10},
    {"MARGEN", offsetof(OldLineasRecord, MARGEN), FieldType::Long, 4},
    {"DESCRIPCION", offsetof(OldLineasRecord, DESCRIPCION), FieldType::String, 30},
    {"RETIRADO", offsetof(OldLineasRecord, RETIRADO), FieldType::String, 8},
};

constexpr store::KeyComponent oldCodeParts[] = {{0}};
// Each key points back to its file, so the two files need key tables of their own although the key
// parts are shared.
const store::KeyDecl oldKeys[] = {
    {.name = "LINKEY", .components = oldCodeParts, .unique = true, .file = &oldLineasFile},
};
const store::KeyDecl caseSensitiveKeys[] = {
    {.name = "LINKEY",
     .components = oldCodeParts,
     .unique = true,
     .caseInsensitive = false,
     .file = &caseSensitiveOldLineasFile},
};

} // namespace

const store::FileDecl oldLineasFile{"lineas", "LIN",   sizeof(OldLineasRecord), oldFields,
                                    oldKeys,  &oldLIN, sizeof(OldLineasRecord)};

const store::FileDecl caseSensitiveOldLineasFile{
    "lineas", "LIN", sizeof(OldLineasRecord), oldFields, caseSensitiveKeys, &oldLIN, sizeof(OldLineasRecord)};

// Everything but the keys is taken from data::lineasFile, so the records match the current layout
// and an open finds only the keys different.
const store::FileDecl fewerKeysLineasFile{"lineas",
                                          "LIN",
                                          data::lineasFile.recordSize,
                                          data::lineasFile.fields,
                                          data::lineasFile.keys.first(1),
                                          &data::LIN,
                                          data::lineasFile.bufferSize};

} // namespace orv::storage::test
