#pragma once
// Fields of a record buffer read and written by their declarations: the page queue's copies, the
// key fields the locators and ranges set, the texts the list shows.

#include "expr/value.h"
#include "store/layout.h"
#include "values/picture.h"

#include <QString>

#include <cstddef>
#include <string_view>

namespace orv::browse {

// Where the field lies in the file's record buffer, and its bytes there (all elements).
char* fieldData(const store::FileDecl& file, const store::FieldDecl& field);
std::size_t fieldBytes(const store::FieldDecl& field);

bool isTextField(const store::FieldDecl& field);

// Stores a value as an assignment would: texts cut or blank-padded, numbers rounded to the
// field's places (whole fields: half away from zero).
void writeField(const store::FieldDecl& field, char* data, const expr::Value& value);
// The field as the list shows it under `picture`.
QString formatField(const store::FieldDecl& field, const char* data, const Picture& picture);

// The lowest or highest value a key component can hold, so that a key value with its leading
// field set bounds every record of that leading value from below or above. Texts of a
// case-insensitive key are bounded by the highest byte the upper-case mapping can yield.
void setLowest(const store::FieldDecl& field, char* data);
void setHighest(const store::FieldDecl& field, char* data, bool caseInsensitive);

} // namespace orv::browse
