// calc: the calculator that the exam window starts beside the exam, as a program of its own.
// Each line "raise" on its standard input brings it to the front: the exam window starts one
// calculator and asks it forward when the candidate clicks again.

#include "calculator_window.h"

#include <QApplication>
#include <QSocketNotifier>

#include <unistd.h>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CalculatorWindow window;
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);  // no one to ask any more
            return;
        }
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
    return QApplication::exec();
}
