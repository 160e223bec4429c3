/*
 * Turns key presses into the state of a desk calculator. press sends each key to a handler. The
 * handlers share the typed entry text, the shown value, the first number and pending operation,
 * the operation kept for a repeated =, the memory and an error text. A typed number stays text
 * until current() reads it, and results reach the display through show or give. Each operation
 * key's arithmetic and the memory sum run through apply, which sets the error text instead of
 * giving a number; while an error is set, only the two clear keys do anything.
 */
#include "calculator.h"

#include <algorithm>
#include <cctype>

namespace {

// A typed number has at most as many digits as the display shows.
constexpr int kEntryDigits = Decimal::kShownDigits;

// Relies on Digit0 to Digit9 being consecutive in Key, so Digit7 gives 7; any other key gives a
// number outside 0 to 9.
int DigitOf(Calculator::Key key) {
    return static_cast<int>(key) - static_cast<int>(Calculator::Key::Digit0);
}

}  // namespace

void Calculator::press(Key key) {
    // An error stays on the display until it is cleared.
    if (!error_.isEmpty() && key != Key::Clear && key != Key::ClearEntry)
        return;
    switch (key) {
        case Key::Digit0:
        case Key::Digit1:
        case Key::Digit2:
        case Key::Digit3:
        case Key::Digit4:
        case Key::Digit5:
        case Key::Digit6:
        case Key::Digit7:
        case Key::Digit8:
        case Key::Digit9:
            // '0' plus the digit gives its character, so Digit4 types '4'.
            type(static_cast<char>('0' + DigitOf(key)));
            break;
        case Key::Point:
            type('.');
            break;
        case Key::Add:
        case Key::Subtract:
        case Key::Multiply:
        case Key::Divide:
            operation(key);
            break;
        case Key::Equals:
            equals();
            break;
        case Key::Percent:
            percent();
            break;
        case Key::SquareRoot:
            // The sign is checked first because Decimal::squareRoot must not get a negative
            // number. The root is given as the second number, so 9 + 16 √ = gives 9 + 4 = 13.
            if (current().isNegative())
                error_ = QStringLiteral("无效输入");
            else
                give(current().squareRoot());
            break;
        case Key::Negate:
            negate();
            break;
        case Key::Backspace:
            backspace();
            break;
        // Without an error, CE only zeroes the number and keeps the pending operation. With an
        // error it falls through to a full clear, because only that reset ever empties error_.
        case Key::ClearEntry:
            if (error_.isEmpty()) {
                give(Decimal());
                break;
            }
            [[fallthrough]];
        // Assigning a fresh Calculator resets every field, the error included; memory is saved
        // first and put back, so C keeps what M+ stored.
        case Key::Clear: {
            const Decimal memory = memory_;
            *this = Calculator();
            memory_ = memory;
            break;
        }
        case Key::MemoryClear:
            memory_ = Decimal();
            break;
        case Key::MemoryRecall:
            give(memory_);
            break;
        case Key::MemoryAdd:
            addToMemory(current());
            break;
        // M− adds the negated number, so both memory keys share the overflow check in addToMemory.
        case Key::MemorySubtract:
            addToMemory(current().negated());
            break;
    }
}

// While a number is typed, the raw entry is shown, so "2.50" or "3." stay as keyed; a finished
// value is formatted by Decimal::text.
QString Calculator::display() const {
    if (!error_.isEmpty())
        return error_;
    return QString::fromStdString(entry_.empty() ? value_.text() : entry_);
}

// The first number goes through Decimal::text, so it looks as the display would show it; an error
// hides the expression too.
QString Calculator::expression() const {
    if (!error_.isEmpty() || !pending_)
        return {};
    return QString::fromStdString(first_.text()) + QLatin1Char(' ') + KeyCaption(*pending_);
}

// With nothing typed this is the shown value, so right after 5 + the current number is still 5.
Decimal Calculator::current() const {
    return entry_.empty() ? value_ : Decimal::parse(entry_);
}

// A second point is ignored. The digit limit counts digits only, so a minus sign or a point never
// uses it up, while the leading 0 of "0." does. An empty or "0" entry is replaced rather than
// extended: 7 on "0" gives "7", and a point on an empty entry gives "0.". Only an accepted
// character marks the second number as given.
void Calculator::type(char c) {
    const bool point = c == '.';
    if (point && entry_.find('.') != std::string::npos)
        return;
    if (!point &&
        std::ranges::count_if(entry_, [](char e) { return std::isdigit(e) != 0; }) >= kEntryDigits)
        return;
    if (entry_.empty() || entry_ == "0")
        entry_ = point ? "0." : std::string(1, c);
    else
        entry_ += c;
    operandGiven_ = true;
}

// A lone sign or nothing left becomes "0". A minus before a number that is now zero is dropped, so
// "-0.5" becomes "0." and never "-0.".
void Calculator::backspace() {
    // A shown result is not edited.
    if (entry_.empty())
        return;
    entry_.pop_back();
    if (entry_.empty() || entry_ == "-")
        entry_.assign(1, '0');
    else if (entry_.front() == '-' && Decimal::parse(entry_).isZero())
        entry_.erase(0, 1);
}

// With nothing typed, the shown value is negated and given as the second number, so 5 + ± = gives
// 0. A typed entry gains or loses its minus, but a zero entry is left alone, so "-0" never shows.
void Calculator::negate() {
    if (entry_.empty())
        give(value_.negated());
    else if (!Decimal::parse(entry_).isZero())
        entry_ = entry_.front() == '-' ? entry_.substr(1) : "-" + entry_;
}

void Calculator::operation(Key op) {
    // Left to right: the pending operation runs once its second number has been given; until
    // then a further operation key only replaces it.
    Decimal number = current();
    // The pending operation runs only if a second number came after it: 2 + 3 × computes 5, which
    // becomes ×'s first number. If apply fails, the error is set and the old pending operation
    // stays.
    if (pending_ && operandGiven_) {
        const auto result = apply(*pending_, first_, number);
        if (!result)
            return;
        number = *result;
    }
    // The result, or the current number when nothing ran, becomes the first number and is shown,
    // so the next digit starts a new entry.
    first_ = number;
    show(number);
    pending_ = op;
    operandGiven_ = false;
}

// With a pending operation, the current number is the second one; it is the first number itself
// when none was given, so 5 × = gives 25. Otherwise the kept operation and operand are applied to
// the shown number: 2 + 3 = = gives 5, then 8, while typing 10 = instead gives 13. With neither, =
// only finishes a typed entry.
void Calculator::equals() {
    if (pending_) {
        complete(*pending_, current());
    } else if (repeated_) {
        first_ = current();
        complete(*repeated_, repeatedOperand_);
    } else {
        show(current());
    }
}

// The number is taken as hundredths. With + or − the share is of the first number; with × or ÷ it
// is the operand itself, so 50 ÷ 10 % gives 500. With nothing pending the share replaces the
// number.
void Calculator::percent() {
    const Decimal share = current() * Decimal::parse("0.01");
    if (!pending_)
        give(share);
    else if (pending_ == Key::Add || pending_ == Key::Subtract)
        complete(*pending_, first_ * share);  // 200 + 10 % adds 20
    else
        complete(*pending_, share);  // 50 × 10 % multiplies by 0.1
}

// Clearing entry_ is what switches display() and current() over to value_.
void Calculator::show(const Decimal& value) {
    value_ = value;
    entry_.clear();
}

// Unlike show, this sets operandGiven_, so a following operation key or = runs the pending
// operation on this number.
void Calculator::give(const Decimal& value) {
    show(value);
    operandGiven_ = true;
}

// On failure the pending operation stays and the error is set. On success the operation and
// operand are kept and pending is cleared, so a further = repeats it.
void Calculator::complete(Key op, const Decimal& operand) {
    const auto result = apply(op, first_, operand);
    if (!result)
        return;
    repeated_ = op;
    repeatedOperand_ = operand;
    pending_.reset();
    operandGiven_ = false;
    show(*result);
}

std::optional<Decimal> Calculator::apply(Key op, const Decimal& a, const Decimal& b) {
    // Caught before dividing, since Decimal's operator/ must not get a zero divisor; the result
    // stays unset and the error shows.
    if (op == Key::Divide && b.isZero()) {
        error_ = QStringLiteral("不能除以零");
        return std::nullopt;
    }
    const Decimal result = op == Key::Add        ? a + b
                           : op == Key::Subtract ? a - b
                           : op == Key::Multiply ? a * b
                                                 : a / b;
    // A result whose leading power passes Decimal::kLargestPower, such as 1e+60 × 1e+60, becomes
    // an error rather than a number.
    if (result.tooLarge()) {
        error_ = QStringLiteral("溢出");
        return std::nullopt;
    }
    return result;
}

// Memory changes only when the sum stays within the limit; otherwise it keeps its old value and
// apply sets the error.
void Calculator::addToMemory(const Decimal& amount) {
    if (const auto sum = apply(Key::Add, memory_, amount))
        memory_ = *sum;
    // The number is finished: the next digit starts a new one.
    show(current());
}

// Uses the mathematical minus, times and divide signs. The window uses these as button text, and
// expression() uses them after the first number.
QString KeyCaption(Calculator::Key key) {
    using Key = Calculator::Key;
    switch (key) {
        case Key::Digit0:
        case Key::Digit1:
        case Key::Digit2:
        case Key::Digit3:
        case Key::Digit4:
        case Key::Digit5:
        case Key::Digit6:
        case Key::Digit7:
        case Key::Digit8:
        case Key::Digit9:
            return QString::number(DigitOf(key));
        case Key::Point:
            return QStringLiteral(".");
        case Key::Add:
            return QStringLiteral("+");
        case Key::Subtract:
            return QStringLiteral("−");
        case Key::Multiply:
            return QStringLiteral("×");
        case Key::Divide:
            return QStringLiteral("÷");
        case Key::Equals:
            return QStringLiteral("=");
        case Key::Percent:
            return QStringLiteral("%");
        case Key::SquareRoot:
            return QStringLiteral("√");
        case Key::Negate:
            return QStringLiteral("±");
        case Key::Backspace:
            return QStringLiteral("←");
        case Key::ClearEntry:
            return QStringLiteral("CE");
        case Key::Clear:
            return QStringLiteral("C");
        case Key::MemoryClear:
            return QStringLiteral("MC");
        case Key::MemoryRecall:
            return QStringLiteral("MR");
        case Key::MemoryAdd:
            return QStringLiteral("M+");
        case Key::MemorySubtract:
            return QStringLiteral("M−");
    }
    // Reached only for a value outside the enum, since every Key has a case above.
    return {};
}
