#pragma once
// The window machinery's view of controls: how the kinds are made and how containers (sheets,
// tabs, option groups) take their children. Not for procedures.

#include "ui/control.h"

#include <memory>

namespace orv::ui::detail {

// A control other controls are placed in.
class Container {
public:
    virtual ~Container() = default;
    // The widget children are positioned in.
    virtual QWidget* childArea() = 0;
    // Called for each child (by layout order) once it is made.
    virtual void adopt(Control& child) = 0;
};

// Makes the control of `layout` with its widget a child of `parent` (not yet positioned).
std::unique_ptr<Control> createControl(Window& window, const ControlLayout& layout, QWidget* parent);
std::unique_ptr<Control> createListControl(Window& window, const ControlLayout& layout, QWidget* parent);

// The value of an entry or display string through its picture.
class PictureValue {
public:
    explicit PictureValue(const QString& picture);

    const Picture& picture() const { return picture_; }
    // The value as shown.
    QString display() const;
    // Takes entered text as the new value when the picture accepts it.
    bool take(const QString& entered);

    QString text() const { return text_; }
    Decimal number() const;
    int integer() const { return integer_; }
    void setText(const QString& text);
    void setNumber(const Decimal& number);
    void setInteger(int value);

private:
    Picture picture_;
    QString text_;
    Decimal number_;
    int integer_ = 0;
};

} // namespace orv::ui::detail
