/*
 * Drives a CalculatorWindow only through its buttons and its keyboard, and reads its state from
 * the QLabel children named display, expression and memoryMark. Click presses a button found by
 * its caption, and Type sends key events straight to the window. Both need the QApplication that
 * the test builds before the window.
 */
#include "calculator_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Clicks the first QPushButton below the window whose text equals caption exactly; a caption no
// button has records a non-fatal failure, so the test runs on.
void Click(QWidget& window, const QString& caption) {
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == caption)
            return button->click();
    ADD_FAILURE() << "no button " << caption.toStdString();
}

void Type(QWidget& window, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&window, &release);
}

TEST(CalculatorWindow, ButtonsAndKeysReachTheCalculator) {
    // QApplication keeps references to argc and argv, so both must outlive it; argv ends with a
    // null pointer as main's does.
    int argc = 1;
    char name[] = "calculator_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    CalculatorWindow window;
    const auto* display = window.findChild<QLabel*>(QStringLiteral("display"));
    const auto* expression = window.findChild<QLabel*>(QStringLiteral("expression"));
    const auto* memoryMark = window.findChild<QLabel*>(QStringLiteral("memoryMark"));
    ASSERT_TRUE(display && expression && memoryMark);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("计算器"));
    EXPECT_EQ(display->text(), QStringLiteral("0"));

    Click(window, QStringLiteral("1"));
    Click(window, QStringLiteral("2"));
    Click(window, QStringLiteral("×"));
    EXPECT_EQ(expression->text(), QStringLiteral("12 ×"));
    Type(window, Qt::Key_3, QStringLiteral("3"));
    Type(window, Qt::Key_Period, QStringLiteral("."));
    Type(window, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(display->text(), QStringLiteral("3.5"));
    // 12 × 3.5 = 42: Return evaluates like the equals key and empties the expression line.
    Type(window, Qt::Key_Return);
    EXPECT_EQ(display->text(), QStringLiteral("42"));
    EXPECT_EQ(expression->text(), QString());

    Click(window, QStringLiteral("M+"));
    EXPECT_EQ(memoryMark->text(), QStringLiteral("M"));
    Type(window, Qt::Key_Slash, QStringLiteral("/"));
    Type(window, Qt::Key_0, QStringLiteral("0"));
    Type(window, Qt::Key_Equal, QStringLiteral("="));
    EXPECT_EQ(display->text(), QStringLiteral("不能除以零"));
    // After the division error, Escape resets the display to 0, while MR still recalls the 42 that
    // M+ stored before it.
    Type(window, Qt::Key_Escape);
    EXPECT_EQ(display->text(), QStringLiteral("0"));
    Click(window, QStringLiteral("MR"));
    EXPECT_EQ(display->text(), QStringLiteral("42"));
}

}  // namespace
