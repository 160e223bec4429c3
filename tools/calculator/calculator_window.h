#pragma once

#include "calculator.h"

#include <QWidget>

#include <map>

class QLabel;
class QPushButton;

// The calculator's window, "计算器": a display over a grid of keys, worked by mouse or keyboard.
class CalculatorWindow : public QWidget {
public:
    CalculatorWindow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void press(Calculator::Key key);
    void refresh();

    Calculator calculator_;
    QLabel* memoryMark_;
    QLabel* expression_;
    QLabel* display_;
    std::map<Calculator::Key, QPushButton*> buttons_;
    QPushButton* held_ = nullptr;  // shown pressed while its keyboard key is down
};
