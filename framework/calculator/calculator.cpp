/*
 * Lays out a calculator window from a table of buttons and runs it as a coroutine until it is
 * closed. The number of a button is also the key code the engine takes, so the event loop hands
 * control numbers straight to it and then redraws the display and memory from its state. The
 * engine lives in the coroutine, holds all the arithmetic state and supplies the result.
 */
#include "calculator/calculator.h"

#include "calculator/calculator_engine.h"
#include "framework/procedure.h"
#include "ui/frame.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orv {
namespace {

using ui::ControlKind;
using ui::ControlLayout;

constexpr int ButtonWidth = 30;
constexpr int ButtonHeight = 14;
// Column and Row are the distances between button origins, so each leaves a gap of 2 beside a 30
// by 14 button. The last column ends at 4 + 4 * 32 + 30 = 162, inside the window width of 166.
constexpr int Column = 32;
constexpr int Row = 16;
constexpr int FirstButtonRow = 36;

// The number ties a face to its engine key, so moving an entry in the table moves the button
// without changing what it does. The texts are UTF-8, since some faces lie outside ASCII.
struct Face {
    int number;
    const char* text;
    const char* tip;
};

// The button grid, row by row, left to right.
constexpr Face Faces[6][5] = {
    {{CalcClearMemory, "CM", "Clear Memory"},
     {CalcClearAll, " C", "Clear All"},
     {CalcRecallMemory, "RM", "Recall Memory"},
     {CalcMemoryMinus, " M -", "Subtract from Memory"},
     {CalcMemoryPlus, " M+", "Add to Memory"}},
    {{CalcPi, "\u03c0", "Pi"},
     {CalcReverseSign, "+/-", "Reverse Sign"},
     {CalcSquared, "x\u00b2", "Squared"},
     {CalcSquareRoot, "\u221a", "Square Root"},
     {CalcReciprocal, "1/x", "Reciprical"}},
    {{CalcDigit0 + 7, "&7", ""},
     {CalcDigit0 + 8, "&8", ""},
     {CalcDigit0 + 9, "&9", ""},
     {CalcDivide, "/", "Divide"},
     {CalcTimesTen, "10X", "Multiply by Ten"}},
    {{CalcDigit0 + 4, "&4", ""},
     {CalcDigit0 + 5, "&5", ""},
     {CalcDigit0 + 6, "&6", ""},
     {CalcMultiply, "x", "Multiple"},
     {CalcPercent, "%", "Percent"}},
    {{CalcDigit0 + 1, "&1", ""},
     {CalcDigit0 + 2, "&2", ""},
     {CalcDigit0 + 3, "&3", ""},
     {CalcSubtract, "-", "Subtract"},
     {CalcExponent, "Exp", "Exponential"}},
    {{CalcDigit0, "&0", ""},
     {CalcPoint, ".", ""},
     {CalcClearEntry, "CE", "Clear Entry"},
     {CalcAdd, "+", "Add"},
     {CalcEquals, "=", "Equal"}},
};

ui::WindowLayout calculatorLayout(bool flatButtons) {
    ui::WindowLayout layout{.caption = "Calculator", .size = {166, 150}, .dialog = true};
    auto& controls = layout.controls;
    controls.push_back({.number = CalcDisplay,
                        .kind = ControlKind::String,
                        .at = {4, 4, 126, 12},
                        .picture = "s20",
                        .background = Qt::white,
                        .font = {.bold = true}});
    // The copy button's face is its icon; where the program has no drawing for it, a word.
    const QString copyIcon = QStringLiteral("Copy.ico");
    controls.push_back({.number = CalcCopy,
                        .kind = ControlKind::Button,
                        .at = {134, 3, 28, 14},
                        .text = ui::resolveIcon(copyIcon).isNull() ? QStringLiteral("Copy") : QString(),
                        .tip = "Copy",
                        .icon = copyIcon});
    controls.push_back(
        {.number = CalcMemoryPrompt, .kind = ControlKind::Prompt, .at = {4, 21, 30, 10}, .text = "Memory:"});
    controls.push_back({.number = CalcMemoryValue, .kind = ControlKind::String, .at = {36, 21, 94, 10}});
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 5; ++column) {
            const Face& face = Faces[row][column];
            // The place follows from the table indexes: the divide key in row 2, column 3 lands at
            // x = 4 + 3 * 32 = 100 and y = 36 + 2 * 16 = 68.
            controls.push_back(
                {.number = face.number,
                 .kind = ControlKind::Button,
                 .at = {4 + column * Column, FirstButtonRow + row * Row, ButtonWidth, ButtonHeight},
                 .text = QString::fromUtf8(face.text),
                 .tip = QString::fromUtf8(face.tip),
                 .icon = flatButtons ? "Blank.ico" : ""});
        }
    }
    // Sits below the six rows at y = 36 + 6 * 16 + 2 = 134 and ends at 148 of 150; a further row
    // of buttons would need a taller window. Its width of 158 reaches the grid's right edge.
    controls.push_back({.number = CalcSelect,
                        .kind = ControlKind::Button,
                        .at = {4, FirstButtonRow + 6 * Row + 2, 158, ButtonHeight},
                        .text = "Select",
                        .isDefault = true});
    return layout;
}

void show(ui::Window& window, const CalculatorEngine& engine) {
    window.control(CalcDisplay).setText(engine.displayText());
    window.control(CalcMemoryValue).setText(CalculatorEngine::formatNumber(engine.memory()));
}

} // namespace

// The caption is taken by value so that it lives in the coroutine's frame across suspensions.
Task<double> Calculator(QString caption, double initial, bool flatButtons) {
    Procedure procedure("Calculator", calculatorLayout(flatButtons));
    if (!caption.isEmpty())
        procedure.window().setCaption(caption);
    co_await procedure.enter();
    CalculatorEngine engine(initial);
    // The loop redraws only after a press, so the initial value has to be shown here.
    show(procedure.window(), engine);
    for (;;) {
        const ui::Event event = co_await procedure.nextEvent();
        // This is the only way out of the loop, so however the window is closed, the result below
        // is returned.
        if (event.is(ui::EventKind::CloseDown))
            break;
        if (!event.is(ui::EventKind::Accepted) || event.control == CalcDisplay)
            continue;
        // Copy and Select pass through the engine as well, before their own actions, so the
        // clipboard gets the text as it stands after the press.
        engine.press(event.control);
        show(procedure.window(), engine);
        if (event.control == CalcCopy)
            QGuiApplication::clipboard()->setText(engine.displayText());
        // Closing does not leave the loop by itself; the loop goes on waiting until CloseDown
        // arrives.
        if (event.control == CalcSelect)
            procedure.close();
    }
    co_return engine.x();
}

} // namespace orv
