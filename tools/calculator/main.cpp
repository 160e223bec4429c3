// calc: the calculator that the exam window starts beside the exam, as a program of its own.

#include "calculator_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CalculatorWindow window;
    window.show();
    return QApplication::exec();
}
