#pragma once

#include <QApplication>
#include <QPointer>
#include <QTranslator>

class Messages;

// The application object: an exception that leaves an event handler is shown in a message box,
// and the program goes on. The second click of a double click begun on a window that closed under
// the mouse is no click on the window beneath.
class KorvaniApplication : public QApplication {
public:
    KorvaniApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Where such an exception is shown; until set, it goes to the daily log only.
    void setMessages(Messages* messages) { messages_ = messages; }

private:
    // Whether `event` is a double click whose first click went to another window.
    bool strayDoubleClick(QObject* receiver, const QEvent* event);

    QTranslator qtTexts_;
    Messages* messages_ = nullptr;
    QPointer<QWidget> pressedWindow_;  // the window of the last mouse press
};
