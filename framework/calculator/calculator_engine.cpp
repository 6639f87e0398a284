#include "calculator/calculator_engine.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace orv {

CalculatorEngine::CalculatorEngine(double initial) : x_(initial), newEntry_(initial == 0) {}

void CalculatorEngine::press(int button) {
    if (button >= CalcDigit0 && button <= CalcDigit9) {
        typeDigit(button - CalcDigit0);
        return;
    }
    switch (button) {
    case CalcPoint:
        decimalMode_ = true;
        return;
    case CalcPi:
        x_ = std::numbers::pi;
        newEntry_ = true;
        decimalMode_ = false;
        return;
    case CalcSelect:
        return;
    default:
        evaluate(button);
    }
}

void CalculatorEngine::typeDigit(int digit) {
    const QString d = QString::number(digit);
    if (newEntry_) {
        newEntry_ = false;
        decimalsStarted_ = decimalMode_;
        typedWhole_ = decimalMode_ ? QStringLiteral("0") : d;
        typedDecimals_ = decimalMode_ ? d : QString();
    } else if (!decimalMode_) {
        x_ = x_ * 10 + digit;
        return;
    } else if (!decimalsStarted_) {
        // X written out, then the decimal point and the digit; a value that has decimals already
        // (an initial 12,5) takes the digit after its own.
        decimalsStarted_ = true;
        const QString written = QString::number(x_, 'f', 15).remove(QRegularExpression("\\.?0+$"));
        const qsizetype point = written.indexOf(QLatin1Char('.'));
        typedWhole_ = point < 0 ? written : written.left(point);
        typedDecimals_ = (point < 0 ? QString() : written.mid(point + 1)) + d;
    } else {
        typedDecimals_ += d;
    }
    x_ = typedDecimals_.isEmpty() ? typedWhole_.toDouble()
                                  : (typedWhole_ + QLatin1Char('.') + typedDecimals_).toDouble();
    if (!decimalsStarted_)
        decimalMode_ = false;
}

void CalculatorEngine::evaluate(int button) {
    if (button == CalcClearEntry) {
        if (newEntry_)
            pending_ = CalcEquals;
        x_ = 0;
        newEntry_ = false;
        decimalMode_ = false;
    }
    const double shown = x_;
    const double kept = memory_;
    applyPending(button);
    act(button);
    // A result that is no number (the root of a negative number, a power of one, an overflow)
    // is refused as the division by zero is: the display and the memory keep their values, so
    // the caller is never handed one.
    if (!std::isfinite(x_))
        x_ = shown;
    if (!std::isfinite(memory_))
        memory_ = kept;
    newEntry_ = true;
    decimalMode_ = false;
    decimalsStarted_ = false;
}

void CalculatorEngine::applyPending(int button) {
    if (pending_ == CalcEquals)
        return;
    if (button == CalcPercent) {
        x_ = x_ * y_ / 100;
        if (pending_ != CalcAdd && pending_ != CalcSubtract)
            pending_ = CalcEquals;
    }
    switch (pending_) {
    case CalcAdd:
        x_ = y_ + x_;
        break;
    case CalcSubtract:
        x_ = y_ - x_;
        break;
    case CalcMultiply:
        x_ = x_ * y_;
        break;
    case CalcDivide:
        if (x_ != 0)
            x_ = y_ / x_;
        break;
    case CalcExponent:
        x_ = std::pow(x_, y_);
        break;
    default:
        break;
    }
    decimalMode_ = false;
    pending_ = CalcEquals;
}

void CalculatorEngine::act(int button) {
    switch (button) {
    case CalcReverseSign:
        x_ = -x_;
        break;
    case CalcSquared:
        x_ = x_ * x_;
        break;
    case CalcSquareRoot:
        x_ = std::sqrt(x_);
        break;
    case CalcReciprocal:
        if (x_ != 0)
            x_ = 1 / x_;
        break;
    case CalcTimesTen:
        x_ = x_ * 10;
        break;
    case CalcClearMemory:
        memory_ = 0;
        break;
    case CalcClearAll:
        x_ = 0;
        memory_ = 0;
        break;
    case CalcRecallMemory:
        x_ = memory_;
        break;
    case CalcMemoryMinus:
        memory_ -= x_;
        break;
    case CalcMemoryPlus:
        memory_ += x_;
        break;
    case CalcAdd:
    case CalcSubtract:
    case CalcMultiply:
    case CalcDivide:
    case CalcExponent:
        y_ = x_;
        pending_ = button;
        break;
    default: // equals, percent and clear entry did their work in the evaluation
        break;
    }
}

// As many significant digits as the 20-character display holds: at most 15, 10 with an exponent.
QString CalculatorEngine::formatNumber(double value) {
    constexpr qsizetype displayLength = 20;
    if (!std::isfinite(value))
        return QStringLiteral("Error");
    QString text;
    for (int digits = 15; digits > 0; --digits) {
        text = QString::number(value, 'g', digits);
        if (digits > 10 && text.contains(QLatin1Char('e')))
            continue;
        if (text.size() <= displayLength)
            break;
    }
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString CalculatorEngine::displayText() const {
    if (decimalsStarted_ && !newEntry_) {
        return typedWhole_ + QLatin1Char(',') + typedDecimals_;
    }
    if (decimalMode_ && !newEntry_) {
        // The point typed: a whole number shows it at its end, a number with decimals (an
        // initial 12,5) shows them, as the next digit goes after them.
        const QString shown = formatNumber(x_);
        return shown.contains(QLatin1Char(',')) ? shown : shown + QLatin1Char(',');
    }
    return formatNumber(x_);
}

} // namespace orv
