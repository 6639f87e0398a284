#pragma once
// The spin field of the preview tool bars: typing a value above the range gives the maximum, one
// below it the minimum, instead of refusing the keystroke.

#include <QSpinBox>

namespace orv::reports {

class SpinField : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& input, int& position) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

} // namespace orv::reports
