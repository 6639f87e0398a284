#include "framework/field_ref.h"

#include <stdexcept>

namespace orv {

// Every member of a record type has its row in the file's field table (the tables are derived
// from the structs), so a miss means the table and the struct were declared apart.
const store::FieldDecl& FieldRef::declarationAt(const store::FileDecl& file, std::size_t offset) {
    for (const store::FieldDecl& field : file.fields) {
        if (field.offset == offset)
            return field;
    }
    throw std::logic_error(std::string("the field table of ") + file.label + " lacks a member");
}

char* FieldRef::data() const {
    return static_cast<char*>(file_->buffer) + declaration_->offset;
}

} // namespace orv
