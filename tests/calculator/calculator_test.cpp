/*
 * Tests the calculator through key presses alone. `PressAll` turns a spaced string of face
 * captions into presses. Each row of `kCases` pairs a key sequence with the text the display must
 * show once all keys are pressed on a fresh calculator.
 */
#include "calculator.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using Key = Calculator::Key;

// Presses the keys of `sequence`: captions of the calculator's face separated by spaces, where
// a run of digits and points is typed one key at a time.
void PressAll(Calculator& calculator, const QString& sequence) {
    // Linear search of every key's caption; returns nothing when no key has exactly this caption.
    const auto keyCaptioned = [](QStringView caption) -> std::optional<Key> {
        for (int k = 0; k < Calculator::kKeyCount; ++k)
            if (KeyCaption(static_cast<Key>(k)) == caption)
                return static_cast<Key>(k);
        return std::nullopt;
    };
    for (const QString& token : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A whole token is tried first, so multi-letter captions such as "CE", "MR" or "M+" are
        // one press. A token like "12.5" matches no caption and is typed one character at a time.
        if (const auto key = keyCaptioned(token)) {
            calculator.press(*key);
            continue;
        }
        for (qsizetype i = 0; i < token.size(); ++i) {
            const auto key = keyCaptioned(QStringView(token).mid(i, 1));
            // A failed ASSERT only returns from `PressAll`; the test still compares the display
            // and reports both failures.
            ASSERT_TRUE(key) << "no key " << token.toStdString();
            calculator.press(*key);
        }
    }
}

// UTF-16 literals, because captions include signs such as ×, ÷, √, ± and ←.
struct Case {
    const char16_t* keys;
    const char16_t* shown;
};

// Work runs left to right: "2 + 3 × 4 =" gives (2 + 3) × 4 = 20. A repeated = repeats the last
// operation, so "2 + 3 = = =" goes 5, 8, 11. With + or −, % takes that percent of the first
// operand: 200 + 10 % adds 20.
constexpr Case kCases[] = {
    // Typing.
    {u"", u"0"},
    {u"000", u"0"},
    {u"12.50", u"12.50"},
    {u"1.2.3", u"1.23"},
    {u".5", u"0.5"},
    {u"12345678901234567", u"1234567890123456"},
    {u"123 ← ←", u"1"},
    {u"5 ←", u"0"},
    {u"1.5 ←", u"1."},
    {u"0.05 ± ← ←", u"0."},
    {u"2 + 3 = ←", u"5"},
    // Left to right, operations replaced, repeated =.
    {u"2 + 3 × 4 =", u"20"},
    {u"2 + 3 ×", u"5"},
    {u"2 + × 3 =", u"6"},
    {u"5 + =", u"10"},
    {u"2 + 3 = = =", u"11"},
    {u"2 × 3 = =", u"18"},
    {u"10 − 4 = 20 =", u"16"},
    {u"2 + 3 = + 4 =", u"9"},
    {u"12.5 =", u"12.5"},
    // Decimal arithmetic.
    {u"0.1 + 0.2 =", u"0.3"},
    {u"0.3 − 0.1 − 0.2 =", u"0"},
    {u"1 ÷ 3 =", u"0.3333333333333333"},
    {u"2 ÷ 3 =", u"0.6666666666666667"},
    {u"1 ÷ 3 × 3 =", u"1"},
    {u"1.1 × 1.1 =", u"1.21"},
    {u"9999999999999999 + 1 =", u"1e+16"},
    {u"1 ÷ 3000 =", u"0.0003333333333333333"},
    {u"1 ÷ 1000000 =", u"1e-6"},
    {u"1 ÷ 7 ÷ 1000000 =", u"1.428571428571429e-7"},
    {u"1000000000000000 × = = = =", u"1e+75"},
    {u"1000000000000000 × = = = = = =", u"溢出"},
    // Percent, root, sign.
    {u"200 + 10 %", u"220"},
    {u"200 − 10 %", u"180"},
    {u"50 × 10 %", u"5"},
    {u"50 ÷ 10 %", u"500"},
    {u"10 %", u"0.1"},
    {u"2 √", u"1.414213562373095"},
    {u"2 √ × 2 √ =", u"2"},
    {u"9 √ + 1 =", u"4"},
    {u"0.0004 √", u"0.02"},
    {u"5 ±", u"-5"},
    {u"5 ± ±", u"5"},
    {u"0 ±", u"0"},
    {u"0.5 ±", u"-0.5"},
    {u"5 − 5 = ±", u"0"},
    {u"5 + ± =", u"0"},
    {u"3 − 5 =", u"-2"},
    // Clearing and errors.
    {u"2 + 5 CE 3 =", u"5"},
    {u"2 + 5 C 3 =", u"3"},
    {u"2 + 3 = C =", u"0"},
    {u"7 ÷ 0 =", u"不能除以零"},
    {u"0 ÷ 0 =", u"不能除以零"},
    {u"7 ÷ 0 + 5 = √ M+", u"不能除以零"},
    {u"7 ÷ 0 = C", u"0"},
    {u"7 ÷ 0 = CE 2 + 2 =", u"4"},
    {u"4 ± √", u"无效输入"},
    // Memory, kept through C.
    {u"5 M+ C MR", u"5"},
    {u"5 M+ 2 M− MR", u"3"},
    {u"5 M+ MC MR", u"0"},
    {u"3 M+ 4", u"4"},
    {u"2 + MR =", u"2"},
    {u"6 M+ 7 ÷ 0 = C MR", u"6"},
};

TEST(Calculator, ShowsWhatEachKeySequenceGives) {
    for (const Case& c : kCases) {
        // A fresh calculator per case, so memory and errors never carry over; the key string
        // labels any failure.
        const QString keys = QString::fromUtf16(c.keys);
        Calculator calculator;
        PressAll(calculator, keys);
        EXPECT_EQ(calculator.display().toStdString(), QString::fromUtf16(c.shown).toStdString())
            << keys.toStdString();
    }
}

}  // namespace
