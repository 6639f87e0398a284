#pragma once
// A field of a record file named by its record type's member: &data::ProveedoRecord::CODIGO.
// A name the record does not declare does not compile, nor does a record type of no used file;
// window settings list their columns, keys, ranges and form fields this way.
//
//   .columns = {&data::FacturasRecord::NUMERO, &data::FacturasRecord::FECHA},

#include "data/record.h"
#include "store/layout.h"

#include <cstddef>

namespace orv {

class FieldRef {
public:
    // Implicit, so that settings list the members themselves.
    template <class Record, class T>
    FieldRef(T Record::*member) // NOLINT(google-explicit-constructor)
        : file_(&data::RecordFile<Record>::file), declaration_(&declarationAt(*file_, offsetOf(member))) {}

    const store::FileDecl& file() const { return *file_; }
    const store::FieldDecl& declaration() const { return *declaration_; }
    // The name without the prefix: "CODIGO" for PRO:CODIGO.
    const char* name() const { return declaration_->name; }
    // Where the field lies in its file's record buffer.
    char* data() const;

    friend bool operator==(const FieldRef&, const FieldRef&) = default;

private:
    // The member's byte offset, taken on the file's own record buffer (a `Record`).
    template <class Record, class T> std::size_t offsetOf(T Record::*member) const {
        const auto* record = static_cast<const Record*>(file_->buffer);
        return static_cast<std::size_t>(reinterpret_cast<const char*>(&(record->*member)) -
                                        reinterpret_cast<const char*>(record));
    }
    static const store::FieldDecl& declarationAt(const store::FileDecl& file, std::size_t offset);

    const store::FileDecl* file_;
    const store::FieldDecl* declaration_;
};

} // namespace orv
