/*
 * Presses button sequences on a CalculatorEngine and compares X, the pending operator and the
 * display text with the rows of two tables. A last test opens the calculator window from a task
 * and checks that the value shown comes back to the caller. The task function takes no arguments,
 * so the caption and initial value reach it, and the result leaves it, through file-level
 * variables: set them before the task starts and read the result after it has ended.
 */
#include "calculator/calculator.h"
#include "calculator/calculator_engine.h"

#include "tasks/task_runner.h"
#include "ui/testing/ui_testing.h"

#include <QMessageBox>
#include <QTest>

#include <cmath>

using namespace orv;

namespace {

// Button sequences written as on the calculator's faces.
int buttonOf(const QString& face) {
    static const QHash<QString, int> buttons = {
        {".", CalcPoint},        {"CE", CalcClearEntry},   {"pi", CalcPi},          {"+/-", CalcReverseSign},
        {"x2", CalcSquared},     {"sqrt", CalcSquareRoot}, {"1/x", CalcReciprocal}, {"10X", CalcTimesTen},
        {"%", CalcPercent},      {"CM", CalcClearMemory},  {"C", CalcClearAll},     {"RM", CalcRecallMemory},
        {"M-", CalcMemoryMinus}, {"M+", CalcMemoryPlus},   {"+", CalcAdd},          {"-", CalcSubtract},
        {"x", CalcMultiply},     {"/", CalcDivide},        {"Exp", CalcExponent},   {"=", CalcEquals},
        {"copy", CalcCopy},      {"Select", CalcSelect},
    };
    // Digits are computed, as button numbers run one ahead of them: "7" gives 1 + 7 = 8. A face
    // such as "12" is not split, so rows put a space between digits.
    if (face.size() == 1 && face[0].isDigit())
        return CalcDigit0 + face.toInt();
    return buttons.value(face, -1);
}

// -1 stands for "the call has not returned yet"; the coroutine overwrites it only once the
// calculator has closed.
double callResult = -1;
double callInitial = 0;
QString callCaption;

Proc callCalculator() {
    callResult = co_await Calculator(callCaption, callInitial);
}

} // namespace

class CalculatorTest : public QObject {
    Q_OBJECT

private slots:
    void arithmetic_data() {
        QTest::addColumn<double>("initial");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<double>("shown");
        QTest::addColumn<int>("pending");

        QTest::newRow("divide by zero keeps zero") << 0.0 << "7 / 0 =" << 0.0 << int(CalcEquals);
        // Percent first turns 10 into 10 * 200 / 100 = 20, then the addition, still pending, gives
        // 220.
        QTest::newRow("percent added") << 0.0 << "2 0 0 + 1 0 %" << 220.0 << int(CalcEquals);
        QTest::newRow("percent subtracted") << 0.0 << "2 0 0 - 1 0 %" << 180.0 << int(CalcEquals);
        // For operators other than plus and minus the percentage itself is the result: 20 is not
        // multiplied by 200 again.
        QTest::newRow("percent of a product") << 0.0 << "2 0 0 x 1 0 %" << 20.0 << int(CalcEquals);
        // The operands go in as pow(X, Y), with the 3 typed last in X and the 2 in Y: 3 to the
        // power 2 is 9.
        QTest::newRow("second value raised to the first") << 0.0 << "2 Exp 3 =" << 9.0 << int(CalcEquals);
        QTest::newRow("chained operator shows the sum") << 0.0 << "2 + 3 x" << 5.0 << int(CalcMultiply);
        QTest::newRow("chained operators left to right") << 0.0 << "2 + 3 x 4 =" << 20.0 << int(CalcEquals);
        // The typed 5 is the entry being cleared, so the addition stays pending and runs with
        // zero: 8 + 0. In the next row nothing was typed after the plus, so the operator is
        // dropped and X is just 0.
        QTest::newRow("clear entry completes with zero") << 0.0 << "8 + 5 CE" << 8.0 << int(CalcEquals);
        QTest::newRow("clear entry after an operator drops it") << 0.0 << "8 + CE" << 0.0 << int(CalcEquals);
        QTest::newRow("initial value takes digits as a whole number")
            << 12.5 << "3" << 128.0 << int(CalcEquals);
        QTest::newRow("decimals typed") << 0.0 << "5 . 0 3" << 5.03 << int(CalcEquals);
        QTest::newRow("decimal point first") << 0.0 << ". 5 3" << 0.53 << int(CalcEquals);
        // The value is written out as "12.5" and the digit goes after its decimals: "12" and "53"
        // make 12.53.
        QTest::newRow("decimals after an initial value with decimals")
            << 12.5 << ". 3" << 12.53 << int(CalcEquals);
        QTest::newRow("pi starts a new entry") << 0.0 << "pi 2" << 2.0 << int(CalcEquals);
        QTest::newRow("square root") << 0.0 << "1 6 sqrt" << 4.0 << int(CalcEquals);
        // The root is not finite, so evaluate() puts back the X it had before the button, -4.
        QTest::newRow("no square root of a negative") << 0.0 << "4 +/- sqrt" << -4.0 << int(CalcEquals);
        QTest::newRow("reciprocal of zero keeps zero") << 0.0 << "0 1/x" << 0.0 << int(CalcEquals);
        QTest::newRow("squared evaluates first") << 0.0 << "2 + 3 x2" << 25.0 << int(CalcEquals);
        QTest::newRow("times ten") << 0.0 << "4 10X" << 40.0 << int(CalcEquals);
        QTest::newRow("memory plus minus recall") << 0.0 << "5 M+ 2 M- 9 RM" << 3.0 << int(CalcEquals);
        QTest::newRow("clear all clears memory too") << 0.0 << "5 M+ C RM" << 0.0 << int(CalcEquals);
        QTest::newRow("copy completes the pending operation")
            << 0.0 << "2 + 3 copy" << 5.0 << int(CalcEquals);
        QTest::newRow("select leaves the pending operation") << 0.0 << "2 + 3 Select" << 3.0 << int(CalcAdd);
        // 1000 to the power 1000 is infinite, so X returns to the second operand; the operator
        // counts as completed all the same.
        QTest::newRow("an overflowing power keeps the second value")
            << 0.0 << "1 0 0 0 Exp 1 0 0 0 =" << 1000.0 << int(CalcEquals);
        // Eight squarings take 10 to 1e256; the ninth would be 1e512, beyond a double, and is
        // refused.
        QTest::newRow("an overflowing square keeps the value")
            << 0.0 << "1 0 x2 x2 x2 x2 x2 x2 x2 x2 x2" << 1e256 << int(CalcEquals);
        // Eight squarings and 52 times-ten presses make 1e308. The second M+ would reach 2e308, so
        // memory keeps 1e308; typing 0 before RM proves that the value comes from memory and not
        // from X.
        QTest::newRow("an overflowing memory keeps its value")
            << 0.0 << "1 0 x2 x2 x2 x2 x2 x2 x2 x2 " + QStringList(52, "10X").join(' ') + " M+ M+ 0 RM"
            << 1e308 << int(CalcEquals);
    }

    void arithmetic() {
        QFETCH(double, initial);
        QFETCH(QString, presses);
        QFETCH(double, shown);
        QFETCH(int, pending);
        CalculatorEngine engine(initial);
        for (const QString& face : presses.split(' ')) {
            const int button = buttonOf(face);
            // Catches a face missing from the table, which would otherwise go to the engine as
            // button -1.
            QVERIFY2(button > 0, qPrintable(face));
            engine.press(button);
        }
        // The tolerance is relative above 1 and absolute below it, as 1e256 built up by repeated
        // multiplication need not match the literal bit for bit.
        QVERIFY2(std::abs(engine.x() - shown) < 1e-9 * std::max(1.0, std::abs(shown)),
                 qPrintable(QString::number(engine.x(), 'g', 17)));
        QCOMPARE(engine.pendingOperator(), pending);
    }

    void display_data() {
        QTest::addColumn<double>("initial");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QString>("text");
        // The text comes from the digits as typed; formatting the double 5.0 would show only "5".
        QTest::newRow("trailing zero while typing") << 0.0 << "5 . 0"
                                                    << "5,0";
        QTest::newRow("point typed") << 0.0 << "5 ."
                                     << "5,";
        QTest::newRow("point typed after an initial value with decimals") << 12.5 << "."
                                                                          << "12,5";
        QTest::newRow("result") << 0.0 << "1 / 4 ="
                                << "0,25";
        QTest::newRow("large") << 0.0 << "9 9 9 9 9 9 9 x2"
                               << "99999980000001";
        // Fifteen down to eleven digits are passed over because the text has an exponent; ten
        // digits give the same "1e+36", which is accepted.
        QTest::newRow("beyond fifteen digits") << 0.0 << "1 0 0 0 0 0 0 0 0 0 x2 x2"
                                               << "1e+36";
        // Fifteen significant digits would take 21 characters with the sign, "0," and three
        // leading zeros, so the format falls back to fourteen, which fill exactly 20.
        QTest::newRow("a long fraction keeps to the display's 20 characters") << 0.0 << "1 +/- / 8 1 0 0 ="
                                                                              << "-0,00012345679012346";
        QTest::newRow("no root of a negative number") << 0.0 << "4 +/- sqrt"
                                                      << "-4";
    }

    void display() {
        QFETCH(double, initial);
        QFETCH(QString, presses);
        QFETCH(QString, text);
        CalculatorEngine engine(initial);
        for (const QString& face : presses.split(' '))
            engine.press(buttonOf(face));
        QCOMPARE(engine.displayText(), text);
    }

    // The window: the caller's caption, buttons by control number, and the value handed back
    // however the window is closed.
    void windowReturnsTheShownValue_data() {
        QTest::addColumn<QString>("closing");
        QTest::newRow("select") << "select";
        QTest::newRow("close box") << "close box";
        QTest::newRow("escape") << "escape";
    }

    void windowReturnsTheShownValue() {
        QFETCH(QString, closing);
        // Reset for each row, or the 128 left by the previous row would let this one pass without
        // a returned value.
        callResult = -1;
        callInitial = 12.5;
        callCaption = "Calculadora";
        startTask("caller", callCalculator);
        // The window is looked up by its fixed name, not by the caption, which the caller chooses.
        ui::Window* window = ui::testing::waitForWindow("Calculator");
        QVERIFY(window);
        QCOMPARE(window->caption(), QString("Calculadora"));
        QCOMPARE(window->control(CalcReciprocal).tip(), QString("Reciprical"));
        ui::testing::click("Calculator", CalcDigit0 + 3);
        // Retried until it matches, as the click may take effect only while events are processed.
        // 12.5 * 10 + 3 is 128.
        QTRY_COMPARE(window->control(CalcDisplay).text(), QString("128"));
        QVERIFY(!ui::testing::isBlank(ui::testing::grab(*window)));
        QVERIFY(ui::testing::savePng(*window, "calculator.png"));
        if (closing == u"close box")
            window->frameWidget()->close();
        else if (closing == u"escape")
            ui::testing::keyClick("Calculator", CalcDigit0 + 3, Qt::Key_Escape);
        else
            ui::testing::click("Calculator", CalcSelect);
        // callResult is assigned after the awaited call finishes, so comparing before the task has
        // ended could still see -1.
        QVERIFY(ui::testing::waitForAllTasksEnded());
        QCOMPARE(callResult, 128.0);
    }
};

QTEST_MAIN(CalculatorTest)
#include "calculator_test.moc"
