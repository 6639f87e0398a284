/*
 * Moves values between the controls of a form and the fields of the file's record buffer. Each
 * field is checked once, when it is bound; after that show() and take() choose a conversion by
 * control kind first, then field type, then the control's picture. The two must make the same
 * choices, or a value would come back in another form than it was shown. The helpers write
 * straight into the buffer and leave the old bytes alone when a number does not fit.
 */
#include "framework/form/form_fields.h"

#include "framework/browse/field_values.h"
#include "framework/field_bindings.h"
#include "ui/window.h"
#include "values/fixed_text.h"
#include "values/packed.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace orv::form {
namespace {

using store::FieldType;

const store::FieldDecl& singleField(const store::FileDecl& file, FieldRef field) {
    // Files are compared by address, so the field must belong to this very declaration object.
    if (&field.file() != &file || field.declaration().elements != 1)
        throw std::invalid_argument(std::string("no single field ") + field.name() + " in " + file.label);
    return field.declaration();
}

bool isText(FieldType type) {
    return type == FieldType::String || type == FieldType::CString || type == FieldType::Memo;
}

// The field's value as the buffer holds it; a whole field's number has no decimal places.
expr::Value stored(const store::FieldDecl& field, const char* at) {
    return fieldValue(field, at);
}

Decimal storedNumber(const store::FieldDecl& field, const char* at) {
    return stored(field, at).numeric().value_or(Decimal());
}

int storedWhole(const store::FieldDecl& field, const char* at) {
    // Rounding to no decimal places first makes units() the whole number itself.
    return static_cast<int>(storedNumber(field, at).rounded(0).units());
}

void writeWhole(const store::FieldDecl& field, char* at, std::int64_t whole) {
    switch (field.type) {
    case FieldType::Byte: {
        // Checked before the cast, which would wrap: 300 would be stored as 44. Out of range, the
        // byte keeps its value.
        if (whole >= 0 && whole <= 255)
            *at = static_cast<char>(whole);
        return;
    }
    case FieldType::Short: {
        if (whole < INT16_MIN || whole > INT16_MAX)
            return;
        const auto value = static_cast<std::int16_t>(whole);
        std::memcpy(at, &value, sizeof value);
        return;
    }
    default: {
        if (whole < INT32_MIN || whole > INT32_MAX)
            return;
        const auto value = static_cast<std::int32_t>(whole);
        std::memcpy(at, &value, sizeof value);
        return;
    }
    }
}

void writeText(const store::FieldDecl& field, char* at, const QString& text) {
    if (field.type == FieldType::CString)
        writeCString(at, field.size, text);
    else
        writeString(at, field.size, text);
}

void writeDecimal(const store::FieldDecl& field, char* at, const Decimal& value) {
    if (!value.isValid())
        return;
    if (field.type == FieldType::Decimal) {
        encodePacked(reinterpret_cast<unsigned char*>(at), field.digits, field.places, value);
        return;
    }
    const Decimal whole = value.rounded(0);
    // Checked again because the rounded number is a new value that may itself be invalid.
    if (whole.isValid())
        writeWhole(field, at, whole.units());
}

} // namespace

// Only pointers to the file and its field declaration are kept, so both must outlive this object.
BoundField::BoundField(const store::FileDecl& file, const FormField& field)
    : file_(&file), declaration_(&singleField(file, field.field)), settings_(field) {}

char* BoundField::at() const {
    return static_cast<char*>(file_->buffer) + declaration_->offset;
}

void BoundField::show(ui::Window& window) const {
    ui::Control& control = window.control(settings_.control);
    const store::FieldDecl& field = *declaration_;
    const char* value = at();
    if (control.kind() == ui::ControlKind::CheckBox) {
        // On a text field only an exact match with the checked text ticks the box; any other text,
        // or no checked text set, shows it clear. On a number field anything but zero ticks it.
        const bool checked = isText(field.type)
                                 ? settings_.checked && stored(field, value).toText() == settings_.checked
                                 : !storedNumber(field, value).isZero();
        control.setValue(checked ? 1 : 0);
        return;
    }
    if (control.kind() == ui::ControlKind::TextBox) {
        control.setText(stored(field, value).toText());
        return;
    }
    if (isText(field.type)) {
        control.setTextValue(stored(field, value).toText());
        return;
    }
    switch (control.picture().kind()) {
    case Picture::Kind::Date:
        control.setDay(storedWhole(field, value));
        return;
    case Picture::Kind::Time:
        control.setClock(storedWhole(field, value));
        return;
    default:
        control.setDecimal(storedNumber(field, value));
        return;
    }
}

void BoundField::take(const ui::Window& window) const {
    if (settings_.display)
        return;
    const ui::Control& control = window.control(settings_.control);
    const store::FieldDecl& field = *declaration_;
    char* value = at();
    if (control.kind() == ui::ControlKind::CheckBox) {
        const bool checked = control.value() != 0;
        // A number is normalised: a stored 5 shows as ticked and is taken back as 1. A text field
        // with no text set for the box's state keeps its content.
        if (!isText(field.type))
            writeWhole(field, value, checked ? 1 : 0);
        else if (const char* text = checked ? settings_.checked : settings_.unchecked)
            writeText(field, value, QString::fromUtf8(text));
        return;
    }
    if (control.kind() == ui::ControlKind::TextBox) {
        writeText(field, value, control.text());
        return;
    }
    if (isText(field.type)) {
        writeText(field, value, control.textValue());
        return;
    }
    // Days and clock values are stored as plain whole numbers, under the same range checks as
    // other whole fields.
    switch (control.picture().kind()) {
    case Picture::Kind::Date:
        writeWhole(field, value, control.day());
        return;
    case Picture::Kind::Time:
        writeWhole(field, value, control.clock());
        return;
    default:
        writeDecimal(field, value, control.decimal());
        return;
    }
}

void BoundField::copyFrom(const char* record) const {
    // The same offset is used on both sides, so the image must have this file's record layout.
    std::memcpy(at(), record + declaration_->offset,
                std::size_t(declaration_->size) * declaration_->elements);
}

QByteArray blankRecord(const store::FileDecl& file) {
    QByteArray record(static_cast<qsizetype>(file.bufferSize), '\0');
    for (const store::FieldDecl& field : file.fields) {
        // Only these types are filled with blanks; a CString stays all zero bytes, which is its
        // empty text. The fill covers every element of an array.
        if (field.type == FieldType::String || field.type == FieldType::Memo)
            std::memset(record.data() + field.offset, ' ', std::size_t(field.size) * field.elements);
    }
    return record;
}

} // namespace orv::form
