#pragma once

#include "decimal.h"

#include <QString>

#include <optional>
#include <string>

// The calculator as a simple desk calculator works: operations run left to right as they are
// keyed (2 + 3 × 4 = gives 20), = repeats the last operation, % completes a pending one
// (200 + 10 % gives 220, 50 × 10 % gives 5). No widgets, so that it is tested by keys alone.
class Calculator {
public:
    enum class Key {
        Digit0,
        Digit1,
        Digit2,
        Digit3,
        Digit4,
        Digit5,
        Digit6,
        Digit7,
        Digit8,
        Digit9,
        Point,
        Add,
        Subtract,
        Multiply,
        Divide,
        Equals,
        Percent,
        SquareRoot,
        Negate,
        Backspace,
        ClearEntry,
        Clear,
        MemoryClear,
        MemoryRecall,
        MemoryAdd,
        MemorySubtract,
    };
    static constexpr int kKeyCount = static_cast<int>(Key::MemorySubtract) + 1;

    void press(Key key);

    // The number shown, as typed while it is typed, or the error until it is cleared.
    QString display() const;
    // The operation that waits for its second number, as "200 +"; empty when none waits.
    QString expression() const;
    bool hasMemory() const { return !memory_.isZero(); }

private:
    Decimal current() const;
    // A digit or the point, onto the number being typed.
    void type(char c);
    void backspace();
    void negate();
    void operation(Key op);
    void equals();
    void percent();
    // Shows a number that was not typed: a result, a root, a recalled memory.
    void show(const Decimal& value);
    // Shows a number that was not typed and takes it as the pending operation's second number.
    void give(const Decimal& value);
    // Runs the pending or repeated operation on the first number and `operand`, shows the result
    // and keeps the operation for a repeated =.
    void complete(Key op, const Decimal& operand);
    // Nothing, with the error set, when the operation cannot be done.
    std::optional<Decimal> apply(Key op, const Decimal& a, const Decimal& b);
    void addToMemory(const Decimal& amount);

    std::string entry_;  // the number being typed; empty when the display shows value_
    Decimal value_;
    Decimal first_;                // the first number of the pending operation
    std::optional<Key> pending_;   // + − × ÷ waiting for its second number
    bool operandGiven_ = false;    // that second number has been given
    std::optional<Key> repeated_;  // what a further = repeats, with its second number
    Decimal repeatedOperand_;
    Decimal memory_;
    QString error_;
};

// The caption of the key on the calculator's face.
QString KeyCaption(Calculator::Key key);
