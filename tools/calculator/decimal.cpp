#include "decimal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

using Wide = Decimal::Wide;

constexpr std::array<Wide, 39> kPowers = [] {
    std::array<Wide, 39> powers{};
    Wide power = 1;
    for (Wide& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

int DigitCount(Wide value) {
    int count = 1;
    while (count < static_cast<int>(kPowers.size()) && value >= kPowers[count])
        ++count;
    return count;
}

Wide IntegerSquareRoot(Wide value) {
    // The long double guess is off by a few units at most; the loops settle it exactly.
    auto root = static_cast<Wide>(std::sqrt(static_cast<long double>(value)));
    while (root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

}  // namespace

// Every caller leaves at least one digit to drop when its coefficient is inexact, so the digits
// lost beyond the ones given can never turn a rounding that looks like an exact half.
Decimal Decimal::rounded(bool negative, Wide coefficient, int exponent, int digits) {
    if (coefficient == 0)
        return {};
    if (const int drop = DigitCount(coefficient) - digits; drop > 0) {
        const Wide rest = coefficient % kPowers[drop];
        coefficient = coefficient / kPowers[drop] + (2 * rest >= kPowers[drop] ? 1 : 0);
        exponent += drop;
    }
    while (coefficient % 10 == 0) {
        coefficient /= 10;
        ++exponent;
    }
    Decimal d;
    d.negative_ = negative;
    d.coefficient_ = static_cast<std::uint64_t>(coefficient);
    d.exponent_ = exponent;
    return d.leadingPower() < -kLargestPower ? Decimal() : d;
}

Decimal Decimal::parse(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    Wide coefficient = 0;
    int exponent = 0;
    bool fraction = false;
    for (const char c : text) {
        if (c == '.') {
            fraction = true;
            continue;
        }
        coefficient = coefficient * 10 + static_cast<unsigned>(c - '0');
        if (fraction)
            --exponent;
    }
    return rounded(negative, coefficient, exponent);
}

int Decimal::leadingPower() const {
    return exponent_ + DigitCount(coefficient_) - 1;
}

Decimal Decimal::negated() const {
    Decimal d = *this;
    d.negative_ = !isZero() && !negative_;
    return d;
}

Decimal operator+(const Decimal& x, const Decimal& y) {
    if (x.isZero())
        return y;
    if (y.isZero())
        return x;
    const auto& [a, b] = x.leadingPower() >= y.leadingPower() ? std::pair(x, y) : std::pair(y, x);
    // So far below a that it stays under half a unit of the result's last kept digit.
    if (a.leadingPower() - b.leadingPower() > Decimal::kKeptDigits + 1)
        return a;
    // Aligned on the finer exponent both fit in 37 digits, so the sum is exact before rounding.
    const int exponent = std::min(a.exponent_, b.exponent_);
    const Wide left = Wide{a.coefficient_} * kPowers[a.exponent_ - exponent];
    const Wide right = Wide{b.coefficient_} * kPowers[b.exponent_ - exponent];
    if (a.negative_ == b.negative_)
        return Decimal::rounded(a.negative_, left + right, exponent);
    return left >= right ? Decimal::rounded(a.negative_, left - right, exponent)
                         : Decimal::rounded(b.negative_, right - left, exponent);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    return Decimal::rounded(a.negative_ != b.negative_, Wide{a.coefficient_} * b.coefficient_,
                            a.exponent_ + b.exponent_);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    // The dividend widened to 37 digits gives a quotient of at least 19, one more than is kept.
    const int shift = 37 - DigitCount(a.coefficient_);
    return Decimal::rounded(a.negative_ != b.negative_,
                            Wide{a.coefficient_} * kPowers[shift] / b.coefficient_,
                            a.exponent_ - shift - b.exponent_);
}

Decimal Decimal::squareRoot() const {
    // Widened to 37 or 38 digits with an even exponent, the root has 19 digits, one more than is
    // kept.
    int shift = 38 - DigitCount(coefficient_);
    if ((exponent_ - shift) % 2 != 0)
        --shift;
    return rounded(false, IntegerSquareRoot(Wide{coefficient_} * kPowers[shift]),
                   (exponent_ - shift) / 2);
}

std::string Decimal::text() const {
    const Decimal shown = rounded(negative_, coefficient_, exponent_, kShownDigits);
    if (shown.isZero())
        return "0";
    const std::string digits = std::to_string(shown.coefficient_);
    const int power = shown.leadingPower();
    std::string text = shown.negative_ ? "-" : "";
    if (power >= kShownDigits || power < -5) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        text += (power < 0 ? "e-" : "e+") + std::to_string(std::abs(power));
    } else if (power < 0) {
        text += "0." + std::string(-power - 1, '0') + digits;
    } else if (static_cast<int>(digits.size()) <= power + 1) {
        text += digits + std::string(power + 1 - digits.size(), '0');
    } else {
        text += digits.substr(0, power + 1) + "." + digits.substr(power + 1);
    }
    return text;
}
