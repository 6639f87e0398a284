#pragma once
// The pocket calculator's arithmetic, button by button. Buttons are named by their control
// numbers in the calculator window; every value is a double, as on the paper tape it replaces.

#include <QString>

namespace orv {

enum CalculatorButton : int {
    CalcDigit0 = 1, // 1..10: the digits 0..9 (control number - 1)
    CalcDigit9 = 10,
    CalcPoint = 11,
    CalcClearEntry = 12,
    CalcPi = 13,
    CalcReverseSign = 14,
    CalcSquared = 15,
    CalcSquareRoot = 16,
    CalcReciprocal = 17,
    CalcTimesTen = 18,
    CalcPercent = 19,
    CalcClearMemory = 20,
    CalcClearAll = 21,
    CalcRecallMemory = 22,
    CalcMemoryMinus = 23,
    CalcMemoryPlus = 24,
    CalcAdd = 25,
    CalcSubtract = 26,
    CalcMultiply = 27,
    CalcDivide = 28,
    CalcExponent = 29,
    CalcEquals = 30, // also "no operator pending"
    CalcCopy = 33,
    CalcSelect = 34,
};

class CalculatorEngine {
public:
    // An initial value of 0 starts a new entry; any other value is kept and typed digits are
    // appended to it as to a whole number (12.5 then 3 gives 128).
    explicit CalculatorEngine(double initial = 0);

    // One button press. Copy completes the pending operation as every button but the digits,
    // the point, Pi and Select does; the window copies the display and closes on Select.
    void press(int button);

    double x() const { return x_; }
    double y() const { return y_; }
    double memory() const { return memory_; }
    int pendingOperator() const { return pending_; }

    // X as the 20-character display shows it: a comma as decimal mark, no grouping, the digits
    // typed after the decimal point as typed (so "5,0" shows while 5,03 is being typed).
    QString displayText() const;
    static QString formatNumber(double value);

private:
    void typeDigit(int digit);
    void evaluate(int button);
    void applyPending(int button);
    void act(int button);

    double x_ = 0;
    double y_ = 0;
    double memory_ = 0;
    int pending_ = CalcEquals;
    bool newEntry_ = false;
    bool decimalMode_ = false;
    bool decimalsStarted_ = false;
    // The decimals typed so far while decimalsStarted_: trailing zeros are kept here, which the
    // double alone would lose.
    QString typedDecimals_;
    QString typedWhole_;
};

} // namespace orv
