#pragma once

#include <QApplication>
#include <QTranslator>

// The application object: an exception that leaves an event handler is shown in a message box,
// and the program goes on.
class KorvaniApplication : public QApplication {
public:
    KorvaniApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator qtTexts_;
};
