#pragma once
// The entry controls of a record form and the record-buffer fields they edit in place: each
// control shows its field as the buffer holds it and, when the user completes it, puts the value
// back into the buffer.

#include "framework/field_ref.h"
#include "store/layout.h"

#include <QByteArray>
#include <QString>

namespace orv::ui {
class Window;
}

namespace orv::form {

struct FormField {
    int control = 0;
    FieldRef field; // &data::ProveedoRecord::CODIGO; a memo member is edited as a text
    // Shown only: displayed from the buffer, never taken back, not part of the validate-all pass.
    bool display = false;
    // A check box on a text field: the texts stored for checked and unchecked. A check box on a
    // number field stores 1 and 0.
    const char* checked = nullptr;
    const char* unchecked = nullptr;
};

// A FormField resolved against its file's declaration.
class BoundField {
public:
    // Throws std::invalid_argument when the field is not one of `file`'s, or is an array.
    BoundField(const store::FileDecl& file, const FormField& field);

    const FormField& settings() const { return settings_; }
    int control() const { return settings_.control; }
    const store::FieldDecl& declaration() const { return *declaration_; }

    // Buffer to control, and control to buffer (a value the field cannot hold leaves it as it was).
    void show(ui::Window& window) const;
    void take(const ui::Window& window) const;
    // Copies this field's bytes from a whole-record image (the ditto buffer) into the buffer.
    void copyFrom(const char* record) const;

private:
    char* at() const;

    const store::FileDecl* file_;
    const store::FieldDecl* declaration_;
    FormField settings_;
};

// A record image of `file` with every field blank: texts blank, numbers and dates zero.
QByteArray blankRecord(const store::FileDecl& file);

} // namespace orv::form
