/*
 * Turns a ControlLayout into a Qt widget and the Control that drives it. createControl() picks the
 * pair by kind; after that the window works through the virtual calls of Control, whose base
 * versions do nothing or read as empty. Values with a picture pass through a PictureValue, which
 * parses typed text and formats what is shown. User actions arrive as Qt signals or through
 * accept() and left() and go out as window_.post() with the control's number, while changes made
 * by the program are kept silent. The widgets belong to their Qt parent, so controls hold them by
 * QPointer, which turns null when Qt deletes them.
 */
#include "ui/controls_internal.h"
#include "ui/frame.h"
#include "ui/window.h"
#include "values/daynumber.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <optional>

namespace orv::ui {

using detail::Container;
using detail::PictureValue;

// --- PictureValue ---------------------------------------------------------------------------

PictureValue::PictureValue(const QString& picture) : picture_(Picture::parse(picture)) {}

// Formats the member that belongs to the picture's kind; dates and times share integer_. A number
// goes through number() and so is rounded first, and without a valid picture the text is shown as
// stored.
QString PictureValue::display() const {
    switch (picture_.kind()) {
    case Picture::Kind::Text:
        return picture_.formatText(text_);
    case Picture::Kind::Number:
        return picture_.formatNumber(number());
    case Picture::Kind::Date:
        return picture_.formatDate(integer_);
    case Picture::Kind::Time:
        return picture_.formatTime(integer_);
    case Picture::Kind::Invalid:
        break;
    }
    return text_;
}

// Stores the parsed value only when the picture accepts the text. On false the value is still the
// one last accepted, which redisplay() can bring back.
bool PictureValue::take(const QString& entered) {
    switch (picture_.kind()) {
    case Picture::Kind::Text: {
        auto text = picture_.parseText(entered);
        if (text)
            setText(*text);
        return bool(text);
    }
    case Picture::Kind::Number: {
        auto number = picture_.parseNumber(entered);
        if (number)
            number_ = *number;
        return bool(number);
    }
    case Picture::Kind::Date: {
        auto day = picture_.parseDate(entered);
        if (day)
            integer_ = *day;
        return bool(day);
    }
    case Picture::Kind::Time: {
        auto clock = picture_.parseTime(entered);
        if (clock)
            integer_ = *clock;
        return bool(clock);
    }
    case Picture::Kind::Invalid:
        break;
    }
    // Without a valid picture there is nothing to refuse: the text is kept, less its trailing
    // blanks.
    setText(entered);
    return true;
}

// Rounds on reading, not on storing: 12.3456 under a picture with two places stays whole in
// number_ and reads as 12.35. An invalid number is passed on unrounded, and a picture of another
// kind gives an empty Decimal.
Decimal PictureValue::number() const {
    if (picture_.kind() != Picture::Kind::Number)
        return Decimal();
    return number_.isValid() ? number_.rounded(picture_.places()) : number_;
}

// Cuts spaces at the end only; leading ones and other white space stay. For "AB  " the end moves
// from 4 to 2 and "AB" is kept; a text of spaces alone becomes empty.
void PictureValue::setText(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text_ = text.left(end);
}

void PictureValue::setNumber(const Decimal& number) {
    number_ = number;
}

// One member serves day numbers and clock values alike and the kind is not checked here, so the
// readers of a control have to check it.
void PictureValue::setInteger(int value) {
    integer_ = value;
}

// --- Control ---------------------------------------------------------------------------------

Control::Control(Window& window, const ControlLayout& layout, QWidget* widget)
    : window_(window), layout_(layout), widget_(widget), picture_(Picture::parse(layout.picture)),
      background_(layout.background), textColour_(layout.textColour), status_(layout.status),
      readOnly_(layout.readOnly), enabled_(!layout.disabled), hidden_(layout.hidden) {
    // Control 7 is named control7, so its widget can be found by name among the children of the
    // window.
    widget->setObjectName(QStringLiteral("control%1").arg(layout.number));
    if (!layout.tip.isEmpty())
        widget->setToolTip(layout.tip);
    // Colours are left to the constructors of the derived classes: applyColours() is virtual, and
    // a call from here could not reach an override.
    applyFont(layout.font);
    widget->setEnabled(enabled_);
    // An explicit hide() keeps the widget hidden when its parent is shown later; Qt would
    // otherwise show it along with the parent.
    if (hidden_)
        widget->hide();
}

// The widget is not deleted here, since its Qt parent owns it.
Control::~Control() = default;

QString Control::text() const {
    return {};
}
void Control::setText(const QString&) {}
QString Control::textValue() const {
    return {};
}
// Kinds without a picture of their own take a text value as plain text.
void Control::setTextValue(const QString& value) {
    setText(value);
}
Decimal Control::decimal() const {
    return Decimal();
}
void Control::setDecimal(const Decimal&) {}
int Control::day() const {
    return 0;
}
void Control::setDay(int) {}
int Control::clock() const {
    return 0;
}
void Control::setClock(int) {}
int Control::value() const {
    return 0;
}
void Control::setValue(int) {}
void Control::setRange(int, int) {}
int Control::choice() const {
    return 0;
}
void Control::setChoice(int) {}
void Control::setItems(const QStringList&) {}
void Control::redisplay() {}
bool Control::accept() {
    return true;
}
void Control::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
}

// enabled_ keeps what the program asked for. The widget's own state can differ, because Qt also
// disables it together with its parent.
void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_)
        widget_->setEnabled(enabled);
}

void Control::setHidden(bool hidden) {
    hidden_ = hidden;
    if (widget_)
        widget_->setHidden(hidden);
}

// isVisible() is false as well when a parent is not shown, such as the page of a tab that is not
// in front or a window not yet open.
bool Control::visible() const {
    return widget_ && !hidden_ && widget_->isVisible();
}

void Control::setBackground(const QColor& colour) {
    background_ = colour;
    applyColours();
}

void Control::setTextColour(const QColor& colour) {
    textColour_ = colour;
    applyColours();
}

QFont Control::font() const {
    return widget_ ? widget_->font() : QFont();
}

void Control::setFont(const FontSpec& font) {
    applyFont(font);
}

// Starts from a fresh QFont on each call, so bold set by an earlier FontSpec is gone when the new
// one does not ask for it.
void Control::applyFont(const FontSpec& spec) {
    if (!widget_)
        return;
    // Only what the layout states is set, so the rest follows the window's font.
    QFont font;
    if (!spec.family.isEmpty())
        font.setFamily(platformFontFamily(spec.family));
    if (spec.pointSize > 0)
        font.setPointSize(spec.pointSize);
    if (spec.bold)
        font.setBold(true);
    if (spec.italic)
        font.setItalic(true);
    widget_->setFont(font);
}

void Control::setTip(const QString& tip) {
    layout_.tip = tip;
    if (widget_)
        widget_->setToolTip(tip);
}

void Control::focus() {
    QWidget* target = focusWidget();
    if (!target)
        return;
    // setFocus() can deliver focus events before it returns, so the window is told of the new
    // control first.
    window_.controlFocused(*this);
    target->setFocus(Qt::OtherFocusReason);
    // As when tabbing in: what is typed next replaces the shown value.
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
}

bool Control::hasFocus() const {
    QWidget* target = focusWidget();
    QWidget* focused = QApplication::focusWidget();
    // A widget made of several parts may hold the focus in a child, hence the test for an
    // ancestor.
    return target && focused && (focused == target || target->isAncestorOf(focused));
}

// Asks both the control's own flags and the widget's state: the flags hold what the program set,
// while the widget also follows a disabled or hidden parent. A focus policy of NoFocus rules out
// kinds that cannot take the keyboard, such as labels.
bool Control::focusable() const {
    QWidget* target = focusWidget();
    return target && !layout_.skip && enabled_ && !hidden_ && target->isEnabled() && target->isVisible() &&
           target->focusPolicy() != Qt::NoFocus;
}

// A key is held once however often it is asked for, so a single removeAlertKey() ends it; requests
// are not counted.
void Control::alertKey(int key) {
    if (!alerts(key))
        alertKeys_.push_back(key);
}

void Control::removeAlertKey(int key) {
    std::erase(alertKeys_, key);
}

bool Control::alerts(int key) const {
    return std::find(alertKeys_.begin(), alertKeys_.end(), key) != alertKeys_.end();
}

// Surfaces (labels, boxes) paint with the window roles, fields with the base roles, buttons with
// the button roles; only roles with a colour of their own are set, the rest follow the window.
void Control::applyColours() {
    if (!widget_)
        return;
    // The palette is built anew each time, so a colour set back to an invalid one drops its role
    // and the platform's colour returns.
    QPalette palette;
    auto set = [&palette](QPalette::ColorRole role, const QColor& colour) {
        if (colour.isValid())
            palette.setColor(role, colour);
    };
    switch (layout_.kind) {
    case ControlKind::Entry:
    case ControlKind::TextBox:
    case ControlKind::List:
    case ControlKind::SpinBox:
        set(QPalette::Base, background_);
        set(QPalette::Text, textColour_);
        break;
    // Buttons are coloured by a style sheet, so this case returns before a palette is set.
    case ControlKind::Button:
        applyButtonColours();
        return;
    case ControlKind::DropDown:
        set(QPalette::Button, background_);
        set(QPalette::ButtonText, textColour_);
        set(QPalette::Base, background_);
        set(QPalette::Text, textColour_);
        break;
    default:
        set(QPalette::Window, background_);
        set(QPalette::WindowText, textColour_);
        // A label or page does not fill its background from the palette by itself. Without a
        // colour the filling is switched off again and the parent shows through.
        widget_->setAutoFillBackground(background_.isValid());
        break;
    }
    widget_->setPalette(palette);
}

// Styles shade a button face from its palette colour; a button with a colour of its own is
// painted in exactly that colour (the main action of a form is known by it).
void Control::applyButtonColours() {
    // The sheet is rebuilt from both colours on each call; with neither valid it stays empty,
    // which removes one set earlier. The border and the pressed face use darker(130), which
    // divides the brightness by 1.3: white, 255, gives a grey of 196.
    QString sheet;
    if (background_.isValid())
        sheet =
            QStringLiteral("QPushButton { background-color: %1; border: 1px solid %2; border-radius: 3px; "
                           "padding: 3px 6px; } QPushButton:pressed { background-color: %2; }")
                .arg(background_.name(), background_.darker(130).name());
    if (textColour_.isValid())
        sheet += QStringLiteral(" QPushButton { color: %1; }").arg(textColour_.name());
    widget_->setStyleSheet(sheet);
}

namespace {

Qt::Alignment alignmentFor(const Picture& picture) {
    return picture.kind() == Picture::Kind::Number ? Qt::AlignRight | Qt::AlignVCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter;
}

// Controls whose value goes through a picture: entries and display strings.
class PictureControl : public Control {
public:
    // Leaves the value empty and shows nothing: show() is still pure virtual at this point. The
    // derived constructors set the first text once their widget pointer is in place.
    PictureControl(Window& window, const ControlLayout& layout, QWidget* widget)
        : Control(window, layout, widget), value_(layout.picture) {}

    QString textValue() const override { return value_.text(); }
    // Stores the text without parsing it, so it cannot be refused; setText() is the way through
    // the picture's check.
    void setTextValue(const QString& value) override {
        value_.setText(value);
        redisplay();
    }
    Decimal decimal() const override { return value_.number(); }
    void setDecimal(const Decimal& value) override {
        value_.setNumber(value);
        redisplay();
    }
    // Checks the kind because dates and times share one integer: under a time picture day() reads
    // 0, not the clock value.
    int day() const override { return isKind(Picture::Kind::Date) ? value_.integer() : 0; }
    void setDay(int day) override {
        value_.setInteger(day);
        redisplay();
    }
    int clock() const override { return isKind(Picture::Kind::Time) ? value_.integer() : 0; }
    void setClock(int clock) override {
        value_.setInteger(clock);
        redisplay();
    }
    // Text from the program is taken as an entry would take it; text the picture refuses is
    // shown as it is and leaves the value alone.
    void setText(const QString& text) override {
        if (value_.take(text))
            redisplay();
        else
            show(text);
    }

protected:
    // Puts the text into the widget and nothing more. It must leave value_ alone, because
    // setText() also calls it with text the picture refused.
    virtual void show(const QString& text) = 0;
    void redisplay() override { show(value_.display()); }
    bool isKind(Picture::Kind kind) const { return value_.picture().kind() == kind; }

    PictureValue value_;
};

// Where the user is in the entry that has the focus of its window (or will have it when the window
// is activated), kept across a text the program shows in it (QLineEdit::setText drops the
// selection and puts the caret at the end). A whole selection (what
// tabbing in and focus() leave, and an entry not typed into and still empty) selects the new text
// whole, so that what is typed next still replaces the value; a caret or a part selection stays
// where it was as far as the new text reaches, and a caret at the end stays at the end.
class TypingPlace {
public:
    // Must be made before the new text is set, as that loses the selection. The anchor is the end
    // of the selection away from the caret: with 2 to 5 selected and the caret at 2, it is 5.
    // Without a selection it is not used.
    TypingPlace(const QLineEdit& edit, bool focused)
        : focused_(focused), selected_(edit.hasSelectedText()),
          whole_(edit.selectedText().size() == edit.text().size() && (selected_ || !edit.isModified())),
          atEnd_(edit.cursorPosition() == edit.text().size()), cursor_(edit.cursorPosition()),
          anchor_(edit.selectionStart() == cursor_ ? edit.selectionEnd() : edit.selectionStart()) {}

    void restore(QLineEdit& edit) const {
        if (!focused_)
            return;
        // Both ends are cut to the new length. setSelection() takes a signed length and leaves the
        // caret at its far end: anchor 5 and caret 2 give a length of -3; in a text of 3
        // characters anchor 3 and caret 2 give -1. A caret that stood at the end needs no call,
        // since setText() leaves it there.
        const int size = int(edit.text().size());
        const int anchor = std::min(anchor_, size);
        const int cursor = std::min(cursor_, size);
        if (whole_)
            edit.selectAll();
        else if (selected_)
            edit.setSelection(anchor, cursor - anchor);
        else if (!atEnd_)
            edit.setCursorPosition(cursor);
    }

private:
    bool focused_;
    bool selected_;
    bool whole_;
    bool atEnd_;
    int cursor_;
    int anchor_;
};

class EntryControl : public PictureControl {
public:
    EntryControl(Window& window, const ControlLayout& layout, QLineEdit* edit)
        : PictureControl(window, layout, edit), edit_(edit) {
        edit->setAlignment(alignmentFor(picture_));
        // Only a text picture limits the typing to its width; for the other kinds the length is
        // judged when the entry is parsed.
        if (picture_.kind() == Picture::Kind::Text)
            edit->setMaxLength(picture_.width());
        edit->setReadOnly(layout.readOnly);
        // This calls show() during construction, and show() asks the window for its client widget,
        // so that widget must exist before an entry is created.
        setText(layout.text);
        applyColours();
    }

    QString text() const override { return edit_ ? edit_->text() : QString(); }
    void setReadOnly(bool readOnly) override {
        Control::setReadOnly(readOnly);
        if (edit_)
            edit_->setReadOnly(readOnly);
    }
    // Parses the typed text, shows the value again in the picture's format and then posts
    // Accepted. When the picture refuses, the typed text stays in the field for the user to
    // correct and the value stays as last accepted.
    bool accept() override {
        if (!edit_)
            return false;
        if (!value_.take(edit_->text())) {
            window_.post(EventKind::Rejected, layout_.number);
            return false;
        }
        redisplay();
        window_.post(EventKind::Accepted, layout_.number);
        return true;
    }
    // Only text the user changed is checked. show() clears the modified flag, so a value set by
    // the program or already accepted does not count, while refused text stays modified and is
    // checked again at the next attempt to leave.
    bool left() override {
        if (edit_ && edit_->isModified() && !readOnly_)
            return accept();
        return true;
    }

private:
    void show(const QString& text) override {
        if (!edit_)
            return;
        // The client widget remembers which child has its focus even while the window is inactive,
        // which the application's focus widget would not tell. The place is noted before setText()
        // disturbs it.
        const TypingPlace place(*edit_, window_.clientWidget()->focusWidget() == edit_);
        edit_->setText(text);
        edit_->setModified(false);
        place.restore(*edit_);
    }
    QPointer<QLineEdit> edit_;
};

// Shares the value handling of an entry but takes no typing: accept() and left() stay those of the
// base class, which return true and post nothing.
class StringControl : public PictureControl {
public:
    StringControl(Window& window, const ControlLayout& layout, QLabel* label)
        : PictureControl(window, layout, label), label_(label) {
        label->setAlignment(alignmentFor(picture_));
        setText(layout.text);
        applyColours();
    }
    QString text() const override { return label_ ? label_->text() : QString(); }

private:
    void show(const QString& text) override {
        if (label_)
            label_->setText(text);
    }
    QPointer<QLabel> label_;
};

// Controls that show a caption: prompts, buttons, check boxes, options, panels, images.
template <class W> class CaptionControl : public Control {
public:
    // W needs text() and setText(). The caption is set by the derived constructors, since an image
    // takes its text from layout.icon and not from layout.text.
    CaptionControl(Window& window, const ControlLayout& layout, W* widget)
        : Control(window, layout, widget), typed_(widget) {
        applyColours();
    }
    QString text() const override { return typed_ ? typed_->text() : QString(); }
    void setText(const QString& text) override {
        if (typed_)
            typed_->setText(text);
    }

protected:
    QPointer<W> typed_;
};

class PromptControl : public CaptionControl<QLabel> {
public:
    PromptControl(Window& window, const ControlLayout& layout, QLabel* label)
        : CaptionControl(window, layout, label) {
        label->setText(layout.text);
        // A caption with angle brackets is shown as written; by default a label would guess
        // whether it is rich text.
        label->setTextFormat(Qt::PlainText);
    }
};

class ButtonControl : public CaptionControl<QPushButton> {
public:
    ButtonControl(Window& window, const ControlLayout& layout, QPushButton* button)
        : CaptionControl(window, layout, button) {
        button->setText(layout.text);
        // In a dialog Qt would otherwise let Enter press the button on its own.
        button->setAutoDefault(false);
        button->setIcon(resolveIcon(layout.icon));
        // The window decides on each click through takesClick() whether it counts; a click it
        // declines posts nothing.
        QObject::connect(button, &QPushButton::clicked, button, [this] {
            if (window_.takesClick(*this))
                window_.post(EventKind::Accepted, layout_.number);
        });
    }
};

class CheckControl : public CaptionControl<QCheckBox> {
public:
    CheckControl(Window& window, const ControlLayout& layout, QCheckBox* box)
        : CaptionControl(window, layout, box) {
        box->setText(layout.text);
        // clicked() comes from the user, whereas setChecked() raises only toggled(), so setValue()
        // needs no guard to stay silent.
        QObject::connect(box, &QCheckBox::clicked, box,
                         [this] { window_.post(EventKind::Accepted, layout_.number); });
    }
    int value() const override { return typed_ && typed_->isChecked() ? 1 : 0; }
    // Any value other than 0 checks the box, and it reads back as 1.
    void setValue(int value) override {
        if (typed_)
            typed_->setChecked(value != 0);
    }
    int choice() const override { return value(); }
    void setChoice(int choice) override { setValue(choice); }
};

// Posts nothing itself. The group that adopts the button reports the click under the group's own
// number.
class OptionControl : public CaptionControl<QRadioButton> {
public:
    OptionControl(Window& window, const ControlLayout& layout, QRadioButton* button)
        : CaptionControl(window, layout, button) {
        button->setText(layout.text);
    }
    int value() const override { return typed_ && typed_->isChecked() ? 1 : 0; }
};

class OptionGroupControl : public Control, public Container {
public:
    OptionGroupControl(Window& window, const ControlLayout& layout, QGroupBox* box)
        : Control(window, layout, box), box_(box), group_(new QButtonGroup(box)) {
        box->setTitle(layout.text);
        box->setFocusPolicy(Qt::NoFocus);
        applyColours();
        // Raised by a click and not by setChoice(), and also when the option clicked was already
        // the chosen one.
        QObject::connect(group_, &QButtonGroup::idClicked, box,
                         [this] { window_.post(EventKind::Accepted, layout_.number); });
    }
    QWidget* childArea() override { return box_; }
    // Numbers the options from 1 in the order they are adopted: the third finds two buttons in the
    // group and gets id 3. These ids are what choice() returns, so the order of adoption matters.
    // Children that are not radio buttons are ignored.
    void adopt(Control& child) override {
        if (auto* radio = qobject_cast<QRadioButton*>(child.widget()))
            group_->addButton(radio, static_cast<int>(group_->buttons().size()) + 1);
    }
    QString text() const override { return box_ ? box_->title() : QString(); }
    void setText(const QString& text) override {
        if (box_)
            box_->setTitle(text);
    }
    // checkedId() is -1 while nothing is checked, which becomes 0.
    int choice() const override { return std::max(0, group_->checkedId()); }
    // A number without a button, 0 included, changes nothing, so a choice once made cannot be
    // cleared this way.
    void setChoice(int choice) override {
        if (QAbstractButton* button = group_->button(choice))
            button->setChecked(true);
    }
    int value() const override { return choice(); }
    // The box takes no focus, so the checked option stands in for it, or the first one while none
    // is checked. An empty group has no focus widget.
    QWidget* focusWidget() const override {
        QAbstractButton* checked = group_->checkedButton();
        if (checked)
            return checked;
        auto buttons = group_->buttons();
        return buttons.isEmpty() ? nullptr : buttons.front();
    }

private:
    QPointer<QGroupBox> box_;
    QButtonGroup* group_;
};

class DropDownControl : public Control {
public:
    DropDownControl(Window& window, const ControlLayout& layout, QComboBox* box)
        : Control(window, layout, box), box_(box) {
        // The layout lists the items in one text, separated by bars: "A|B|C" gives choices 1 to 3.
        if (!layout.text.isEmpty())
            box->addItems(layout.text.split(u'|'));
        applyColours();
        // activated() is raised when the user picks an item, even the current one, and not by
        // setCurrentIndex(), so the setters below stay silent.
        QObject::connect(box, &QComboBox::activated, box,
                         [this] { window_.post(EventKind::Accepted, layout_.number); });
    }
    QString text() const override { return box_ ? box_->currentText() : QString(); }
    // A text that is not among the items gives index -1, which leaves nothing chosen, and choice()
    // then reads 0.
    void setText(const QString& text) override {
        if (box_)
            box_->setCurrentIndex(box_->findText(text));
    }
    int choice() const override { return box_ ? box_->currentIndex() + 1 : 0; }
    void setChoice(int choice) override {
        if (box_)
            box_->setCurrentIndex(choice - 1);
    }
    // The old choice is lost with the old items and Qt makes the first new item current, so a
    // caller that wants another one has to set it afterwards.
    void setItems(const QStringList& items) override {
        if (!box_)
            return;
        box_->clear();
        box_->addItems(items);
    }

private:
    QPointer<QComboBox> box_;
};

// Guards the changes made by the program so that they raise no events.
class ProgramChange {
public:
    // Puts back the earlier state, not plain false, so a guard made inside another one does not
    // end the silence too soon.
    explicit ProgramChange(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ProgramChange() { flag_ = before_; }

private:
    bool& flag_;
    bool before_;
};

// A spin box that takes any whole number typed and brings it into its range when the typing
// ends, instead of refusing the keystroke that leaves the range.
class ClampingSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // With a range of 1 to 50, typing 75 is Invalid to the base class, which would drop the
    // keystroke; as Intermediate it stays until fixup() turns it into 50. Input that is no number,
    // such as 7a, is still refused.
    QValidator::State validate(QString& input, int& position) const override {
        QValidator::State state = QSpinBox::validate(input, position);
        if (state == QValidator::Invalid && typedNumber(input))
            return QValidator::Intermediate;
        return state;
    }
    // Called by Qt when the typing ends on text that is not acceptable. Text that is no whole
    // number is left unchanged.
    void fixup(QString& input) const override {
        if (std::optional<int> number = typedNumber(input))
            input = textFromValue(std::clamp(*number, minimum(), maximum()));
    }

private:
    // Digits, signed when the range reaches below 0; numbers too long for an int are refused.
    std::optional<int> typedNumber(const QString& input) const {
        // Nine digits are at most 999999999, which fits an int, so the conversion below cannot
        // overflow.
        static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
        static const QRegularExpression signedDigits(QStringLiteral("^-?\\d{1,9}$"));
        QString text = input.trimmed();
        if (!(minimum() < 0 ? signedDigits : digits).match(text).hasMatch())
            return std::nullopt;
        return text.toInt();
    }
};

// A spin box over day numbers shown through a date picture: the arrows step a day, or a month
// under a picture that shows no day ("d13", keeping the day of the month where the month has it);
// a typed date is taken when it reads as one under the picture, otherwise the date shown stays.
class DateSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    void setPicture(const Picture& picture) {
        picture_ = picture;
        // Two neighbouring days of one month and year are formatted; if both texts are the same,
        // the picture shows no day and the arrows step months.
        const int day = dayNumber(QDate(2000, 1, 1));
        stepsMonths_ = picture.formatDate(day) == picture.formatDate(day + 1);
        setValue(value()); // the text again, through the picture
    }
    void stepBy(int steps) override {
        if (!stepsMonths_) {
            QSpinBox::stepBy(steps);
            return;
        }
        // addMonths() falls back to the last day of a shorter month: one step from 31 January 2000
        // gives 29 February, and the next gives 29 March. A value that is no valid date does not
        // move.
        const QDate shown = dateOfDay(value());
        if (shown.isValid())
            setValue(dayNumber(shown.addMonths(steps)));
    }

protected:
    QString textFromValue(int value) const override { return picture_.formatDate(value); }
    // The text of the date held keeps it: under "d13" it would read as the first of the month.
    int valueFromText(const QString& text) const override {
        if (text == textFromValue(value()))
            return value();
        return picture_.parseDate(text).value_or(value());
    }
    // Never answers Invalid, so a half typed date is not blocked; whether it reads as a date is
    // settled when the typing ends.
    QValidator::State validate(QString& input, int&) const override {
        return picture_.parseDate(input) ? QValidator::Acceptable : QValidator::Intermediate;
    }
    // Unreadable text is replaced by the date held, so leaving the box cannot fail.
    void fixup(QString& input) const override {
        if (!picture_.parseDate(input))
            input = textFromValue(value());
    }

private:
    Picture picture_ = Picture::parse(u"d5");
    bool stepsMonths_ = false;
};

class SpinControl : public Control {
public:
    SpinControl(Window& window, const ControlLayout& layout, QSpinBox* box)
        : Control(window, layout, box), box_(box) {
        // A layout whose high is not above its low sets no upper limit: low 1 and high 0 give 1 to
        // 999999. setRange() differs, as there such a range holds low alone.
        box->setRange(layout.low, layout.high > layout.low ? layout.high : 999999);
        // DateSpinBox has no Q_OBJECT macro, so qobject_cast cannot tell it apart. Its picture
        // replaces the default one before the box is used.
        if (auto* dates = dynamic_cast<DateSpinBox*>(box))
            dates->setPicture(Picture::parse(layout.picture));
        box->setReadOnly(layout.readOnly);
        applyColours();
        // Connected last, so that the range and the picture set above post nothing. The signal
        // also comes for program changes, hence the flag. A user's change is remembered in
        // changed_ until left() reports it as Accepted.
        QObject::connect(box, &QSpinBox::valueChanged, box, [this] {
            if (programChange_)
                return;
            changed_ = true;
            window_.post(EventKind::NewSelection, layout_.number);
        });
    }
    QString text() const override { return box_ ? box_->text() : QString(); }
    int value() const override { return box_ ? box_->value() : 0; }
    void setValue(int value) override {
        ProgramChange change(programChange_);
        if (box_)
            box_->setValue(value);
    }
    // The guard is needed because Qt moves a value outside the new range and signals that.
    // setRange(5, 3) becomes 5 to 5.
    void setRange(int low, int high) override {
        ProgramChange change(programChange_);
        if (box_)
            box_->setRange(low, std::max(low, high));
    }
    void setReadOnly(bool readOnly) override {
        Control::setReadOnly(readOnly);
        if (box_)
            box_->setReadOnly(readOnly);
    }
    // Enter completes the typing as leaving does.
    bool accept() override {
        left();
        return true;
    }
    // The text typed is taken first (brought into the range), so Accepted comes with its value.
    bool left() override {
        // interpretText() may raise valueChanged at once and so set changed_, which is why the
        // test comes after it. Typing 75 into a range of 1 to 50 stores 50 and posts NewSelection
        // before Accepted.
        if (box_)
            box_->interpretText();
        if (!changed_)
            return true;
        // Cleared before posting, so leaving again without a new change posts nothing.
        changed_ = false;
        window_.post(EventKind::Accepted, layout_.number);
        return true;
    }

private:
    QPointer<QSpinBox> box_;
    bool programChange_ = false;
    bool changed_ = false;
};

class TextBoxControl : public Control {
public:
    TextBoxControl(Window& window, const ControlLayout& layout, QPlainTextEdit* edit)
        : Control(window, layout, edit), edit_(edit) {
        edit->setPlainText(layout.text);
        edit->setReadOnly(layout.readOnly);
        // Tab moves to the next control and does not put a tab character into the text.
        edit->setTabChangesFocus(true);
        applyColours();
    }
    QString text() const override { return edit_ ? edit_->toPlainText() : QString(); }
    void setText(const QString& text) override {
        if (!edit_)
            return;
        edit_->setPlainText(text);
        // Text set by the program counts as unmodified, so leaving the box afterwards posts no
        // Accepted.
        edit_->document()->setModified(false);
    }
    // The contents as they stand, trailing blanks included, since no picture is applied.
    QString textValue() const override { return text(); }
    void setReadOnly(bool readOnly) override {
        Control::setReadOnly(readOnly);
        if (edit_)
            edit_->setReadOnly(readOnly);
    }
    // Posts Accepted even when nothing was changed; left() is the one that asks for a change
    // first. Free text is never refused.
    bool accept() override {
        if (edit_)
            edit_->document()->setModified(false);
        window_.post(EventKind::Accepted, layout_.number);
        return true;
    }
    bool left() override {
        if (edit_ && edit_->document()->isModified())
            accept();
        return true;
    }

private:
    QPointer<QPlainTextEdit> edit_;
};

class SheetControl : public Control, public Container {
public:
    SheetControl(Window& window, const ControlLayout& layout, QTabWidget* tabs)
        : Control(window, layout, tabs), tabs_(tabs) {
        applyColours();
        // currentChanged is raised for program changes as well, so the flag has to sort out those
        // of the user.
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this] {
            if (!programChange_)
                window_.post(EventKind::NewSelection, layout_.number);
        });
    }
    QWidget* childArea() override { return tabs_; }
    void adopt(Control& tab) override {
        // The first page added becomes the current one and raises currentChanged, which must not
        // reach the program as a selection.
        ProgramChange change(programChange_);
        tabs_->addTab(tab.widget(), tab.layout().text);
        // Hiding the page alone would leave its tab in the bar. The tab can be hidden only once
        // the page has been added, because it is found through the page.
        if (tab.hidden())
            tabs_->setTabVisible(tabs_->indexOf(tab.widget()), false);
    }
    int choice() const override { return tabs_ ? tabs_->currentIndex() + 1 : 0; }
    void setChoice(int choice) override {
        ProgramChange change(programChange_);
        if (tabs_)
            tabs_->setCurrentIndex(choice - 1);
    }
    QString text() const override { return tabs_ ? tabs_->tabText(tabs_->currentIndex()) : QString(); }
    // The keyboard works the tabs through the bar, so that is where the focus goes.
    QWidget* focusWidget() const override { return tabs_ ? tabs_->tabBar() : nullptr; }
    QTabWidget* tabs() const { return tabs_; }

private:
    QPointer<QTabWidget> tabs_;
    bool programChange_ = false;
};

class TabControl : public Control, public Container {
public:
    TabControl(Window& window, const ControlLayout& layout, QWidget* page) : Control(window, layout, page) {
        page->setFocusPolicy(Qt::NoFocus);
        applyColours();
    }
    QWidget* childArea() override { return widget(); }
    // Nothing to record: the controls on a tab need only its page as their parent widget.
    void adopt(Control&) override {}
    // Until the sheet has adopted the page there is no tab to ask, so the caption comes from the
    // layout.
    QString text() const override {
        QTabWidget* sheet = tabs();
        return sheet ? sheet->tabText(sheet->indexOf(widget())) : layout_.text;
    }
    void setText(const QString& text) override {
        if (QTabWidget* sheet = tabs())
            sheet->setTabText(sheet->indexOf(widget()), text);
    }
    // Hides the tab and leaves the page alone, since the tab widget shows and hides its pages
    // itself. Before adoption only hidden_ is set, which SheetControl::adopt() then reads.
    void setHidden(bool hidden) override {
        hidden_ = hidden;
        if (QTabWidget* sheet = tabs())
            sheet->setTabVisible(sheet->indexOf(widget()), !hidden);
    }
    void setEnabled(bool enabled) override {
        enabled_ = enabled;
        if (QTabWidget* sheet = tabs())
            sheet->setTabEnabled(sheet->indexOf(widget()), enabled);
    }

private:
    QTabWidget* tabs() const {
        // A page sits in the tab widget's stack, whose parent is the tab widget.
        for (QWidget* up = widget() ? widget()->parentWidget() : nullptr; up; up = up->parentWidget())
            if (auto* sheet = qobject_cast<QTabWidget*>(up))
                return sheet;
        return nullptr;
    }
};

// A frame and no Container: it adopts no controls.
class PanelControl : public Control {
public:
    PanelControl(Window& window, const ControlLayout& layout, QFrame* frame)
        : Control(window, layout, frame) {
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setFocusPolicy(Qt::NoFocus);
        applyColours();
    }
};

class ImageControl : public CaptionControl<QLabel> {
public:
    ImageControl(Window& window, const ControlLayout& layout, QLabel* label)
        : CaptionControl(window, layout, label) {
        label->setScaledContents(true);
        setText(layout.icon);
    }
    // The text of an image is its picture file or icon name.
    QString text() const override { return name_; }
    void setText(const QString& name) override {
        name_ = name;
        if (!typed_)
            return;
        // The name is tried as a picture file first and as an icon second. The icon is drawn at
        // the label's size, or at 32 by 32 while the label has none.
        QPixmap pixmap(name);
        if (pixmap.isNull())
            pixmap = resolveIcon(name).pixmap(typed_->size().isEmpty() ? QSize(32, 32) : typed_->size());
        typed_->setPixmap(pixmap);
    }

private:
    QString name_;
};

// The bar keeps its range itself: a bar whose minimum and maximum are both 0 would show as busy,
// so a range of one value is given to the widget one step wider.
class ProgressControl : public Control {
public:
    ProgressControl(Window& window, const ControlLayout& layout, QProgressBar* bar)
        : Control(window, layout, bar), bar_(bar) {
        // A layout without a usable range gives a bar from 0 to 100.
        bool ranged = layout.high > layout.low;
        setRange(ranged ? layout.low : 0, ranged ? layout.high : 100);
        bar->setFocusPolicy(Qt::NoFocus);
        applyColours();
    }
    int value() const override { return bar_ ? bar_->value() : 0; }
    // QProgressBar ignores a value outside its range, so 150 of 100 would leave the old position
    // standing; clamped, it shows full. The control's own limits are used because the widget may
    // be one step wider: a range of 5 to 5 is 5 to 6 there, and the value 5 shows empty.
    void setValue(int value) override {
        if (bar_)
            bar_->setValue(std::clamp(value, low_, high_));
    }
    void setRange(int low, int high) override {
        low_ = low;
        high_ = std::max(low, high);
        if (!bar_)
            return;
        // Read before the range changes, because QProgressBar resets a value that falls outside. A
        // bar at 80 given 0 to 50 ends at 50, and a new bar without a value starts at its low end.
        int shown = bar_->value();
        bar_->setRange(low_, high_ > low_ ? high_ : low_ + 1);
        setValue(shown);
    }

private:
    QPointer<QProgressBar> bar_;
    int low_ = 0;
    int high_ = 0;
};

// The parent owns the new widget and the control only refers to it. C's constructor asks for its
// own widget type, so a wrong pair does not compile.
template <class C, class W>
std::unique_ptr<Control> make(Window& window, const ControlLayout& layout, QWidget* parent) {
    return std::make_unique<C>(window, layout, new W(parent));
}

} // namespace

namespace detail {

// Every kind must set `control` in the switch, as the lines after it use the pointer unchecked.
// The parent passed in becomes the owner of the widget.
std::unique_ptr<Control> createControl(Window& window, const ControlLayout& layout, QWidget* parent) {
    std::unique_ptr<Control> control;
    switch (layout.kind) {
    case ControlKind::Prompt:
        control = make<PromptControl, QLabel>(window, layout, parent);
        break;
    case ControlKind::Entry:
        control = make<EntryControl, QLineEdit>(window, layout, parent);
        break;
    case ControlKind::TextBox:
        control = make<TextBoxControl, QPlainTextEdit>(window, layout, parent);
        break;
    case ControlKind::Button:
        control = make<ButtonControl, QPushButton>(window, layout, parent);
        break;
    case ControlKind::List:
        // Lists are built by a function of their own, outside this switch's make() pattern.
        control = createListControl(window, layout, parent);
        break;
    case ControlKind::Sheet:
        control = make<SheetControl, QTabWidget>(window, layout, parent);
        break;
    case ControlKind::Tab:
        control = make<TabControl, QWidget>(window, layout, parent);
        break;
    case ControlKind::SpinBox:
        // A spin box with a picture counts days and shows dates; one without counts plain numbers.
        if (layout.picture.isEmpty())
            control = make<SpinControl, ClampingSpinBox>(window, layout, parent);
        else
            control = make<SpinControl, DateSpinBox>(window, layout, parent);
        break;
    case ControlKind::CheckBox:
        control = make<CheckControl, QCheckBox>(window, layout, parent);
        break;
    case ControlKind::OptionGroup:
        control = make<OptionGroupControl, QGroupBox>(window, layout, parent);
        break;
    case ControlKind::Option:
        control = make<OptionControl, QRadioButton>(window, layout, parent);
        break;
    case ControlKind::DropDown:
        control = make<DropDownControl, QComboBox>(window, layout, parent);
        break;
    case ControlKind::String:
        control = make<StringControl, QLabel>(window, layout, parent);
        break;
    case ControlKind::Panel:
        control = make<PanelControl, QFrame>(window, layout, parent);
        break;
    case ControlKind::Image:
        control = make<ImageControl, QLabel>(window, layout, parent);
        break;
    case ControlKind::ProgressBar:
        control = make<ProgressControl, QProgressBar>(window, layout, parent);
        break;
    }
    // A skipped control leaves the Tab order but can still be reached with the mouse. Widgets that
    // take no focus at all are left so, as ClickFocus would give them one.
    if (layout.skip && control->widget()->focusPolicy() != Qt::NoFocus)
        control->widget()->setFocusPolicy(Qt::ClickFocus);
    return control;
}

} // namespace detail
} // namespace orv::ui
