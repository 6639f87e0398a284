#pragma once
// One control of a window, reached by its number: Window::control(n). Every control answers
// every call; one that means nothing for its kind does nothing and reads as empty or 0. Values
// and states set here by the program raise no events; focus() and accept() act as the user would
// and raise Selected, Accepted or Rejected.

#include "ui/layout.h"
#include "values/decimal.h"
#include "values/picture.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace orv::ui {

class Window;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int number() const { return layout_.number; }
    ControlKind kind() const { return layout_.kind; }
    const ControlLayout& layout() const { return layout_; }
    Window& window() const { return window_; }
    // The Qt widget that shows it (tests drive it with QTest through this).
    QWidget* widget() const { return widget_.data(); }

    // Entry: the text as shown; buttons, prompts, strings, check boxes, options, tabs: the caption;
    // text box: the contents; drop-down: the chosen item.
    virtual QString text() const;
    virtual void setText(const QString& text);

    // Entry values through the entry's picture. setting shows the value formatted; reading gives
    // the value last accepted (set by the program or entered and accepted), never refused text.
    // Text pictures: the text without trailing blanks; numbers as Decimal with the picture's
    // places; dates as day numbers, times as clock values (values/daynumber.h), 0 for none.
    // String controls format by their picture the same way. Reading a value of another kind than
    // the picture's gives the empty value.
    virtual QString textValue() const;
    virtual void setTextValue(const QString& value);
    virtual Decimal decimal() const;
    virtual void setDecimal(const Decimal& value);
    virtual int day() const;
    virtual void setDay(int day);
    virtual int clock() const;
    virtual void setClock(int clock);
    const Picture& picture() const { return picture_; }

    // Check box (0/1), spin box, progress bar.
    virtual int value() const;
    virtual void setValue(int value);
    // Spin box, progress bar: value() runs from `low` to `high` from now on, and a value outside
    // is brought to the nearer end (raising no event). A range whose `high` is not above `low`
    // holds `low` alone; a progress bar then shows empty, never a busy bar.
    virtual void setRange(int low, int high);
    // 1-based: the tab of a sheet, the option of a group, the item of a drop-down, the highlighted
    // row of a list; 0 none.
    virtual int choice() const;
    virtual void setChoice(int choice);
    // Drop-down items.
    virtual void setItems(const QStringList& items);

    // Shows the value again as last accepted (after a rejection).
    virtual void redisplay();
    // Completes an entry as if the user had left it: Accepted or Rejected is raised and the value
    // taken as the user's; returns whether the picture accepted the text. A spin box takes the
    // number typed, brought into its range, and raises Accepted when its value changed. Other
    // kinds: true.
    virtual bool accept();

    // Its own state, whether or not its window is disabled for a called procedure.
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool hidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    // Shown: not hidden and on the visible tab, in an open window.
    bool visible() const;
    bool readOnly() const { return readOnly_; }
    virtual void setReadOnly(bool readOnly);
    bool noHighlight() const { return layout_.noHighlight; }

    // Colours; an invalid colour is the platform's own.
    QColor background() const { return background_; }
    void setBackground(const QColor& colour);
    QColor textColour() const { return textColour_; }
    void setTextColour(const QColor& colour);
    QFont font() const;
    void setFont(const FontSpec& font);

    QString tip() const { return layout_.tip; }
    void setTip(const QString& tip);
    QString statusText() const { return status_; }
    void setStatusText(const QString& text) { status_ = text; }

    // Puts the keyboard focus on it (raising Selected when it is not the control focused last).
    void focus();
    bool hasFocus() const;
    // Whether Tab stops on it and focus() reaches it (kind, enabled, shown, not `skip`).
    bool focusable() const;

    // Keys raised as AlertKey events when pressed while it has the focus (ui/keys.h).
    void alertKey(int key);
    void removeAlertKey(int key);
    bool alerts(int key) const;

    // For the window machinery: the user left the control for another one of its window; false
    // when the entry refused what was typed (Rejected is raised).
    virtual bool left() { return true; }
    // The widget that takes the keyboard focus for it.
    virtual QWidget* focusWidget() const { return widget(); }

protected:
    Control(Window& window, const ControlLayout& layout, QWidget* widget);
    // Applies background_ and textColour_ to the palette roles the widget's kind paints with.
    virtual void applyColours();
    void applyButtonColours();
    void applyFont(const FontSpec& font);

    Window& window_;
    ControlLayout layout_;
    QPointer<QWidget> widget_;
    Picture picture_;
    QColor background_;
    QColor textColour_;
    QString status_;
    bool readOnly_ = false;
    bool enabled_ = true;
    bool hidden_ = false;
    std::vector<int> alertKeys_;
};

} // namespace orv::ui
