#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A number as the calculator keeps it: at most 18 significant decimal digits, so that decimal
// entries such as 0.1 are exact and sums of them show no binary noise. Two digits more than the
// display shows, so that 1 ÷ 3 × 3 shows 1. Zero has no sign.
class Decimal {
public:
    static constexpr int kShownDigits = 16;
    // Beyond this power of ten a result no longer fits the display; below its negative it is zero.
    static constexpr int kLargestPower = 99;
    // Wide enough for the exact product of two coefficients and for every aligned sum.
    __extension__ typedef unsigned __int128 Wide;

    Decimal() = default;
    // An entry as typed: an optional '-', digits, at most one '.'.
    static Decimal parse(std::string_view text);

    bool isZero() const { return coefficient_ == 0; }
    bool isNegative() const { return negative_; }
    bool tooLarge() const { return !isZero() && leadingPower() > kLargestPower; }
    Decimal negated() const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + b.negated(); }
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // The divisor must not be zero.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    // The number must not be negative.
    Decimal squareRoot() const;

    // As the display shows it: kShownDigits significant digits, no trailing zeros, plain from
    // 0.00001 up to sixteen integer digits, otherwise as 1.5e+20.
    std::string text() const;

private:
    static constexpr int kKeptDigits = 18;

    // sign × coefficient × 10^exponent, rounded half away from zero to `digits` significant
    // digits.
    static Decimal rounded(bool negative, Wide coefficient, int exponent, int digits = kKeptDigits);
    int leadingPower() const;

    bool negative_ = false;
    std::uint64_t coefficient_ = 0;  // without trailing zeros
    int exponent_ = 0;               // the value is coefficient × 10^exponent
};
