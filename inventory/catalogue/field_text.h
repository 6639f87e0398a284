#pragma once
// A record field's value as a CSV cell: checking, writing to and reading from the record buffer.

#include "store/layout.h"

#include <QString>

namespace orv::inventory::catalogue {

// Empty when the field takes the cell, else the reason it does not. A blank cell is a blank text
// or zero.
QString refusal(const store::FieldDecl& field, const QString& cell);
// Puts a cell refusal() accepted into the field of the buffer.
void writeCell(const store::FieldDecl& field, void* buffer, const QString& cell);
// The field of the buffer as a cell: texts without trailing blanks, decimals with a comma and
// all their places, whole numbers as they are.
QString readCell(const store::FieldDecl& field, const void* buffer);

} // namespace orv::inventory::catalogue
