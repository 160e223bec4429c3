#pragma once

#include "messages.h"

#include <QDialog>

class QLabel;
class PictureButton;

// The program's message box: borderless 477 × 292, its own title bar, a large picture, the
// message, and OK (and Cancel) picture buttons. Enter gives the OK result; Cancel, the close
// button and any other way of closing give 2. A confirmation may offer a third answer, a text
// button on the left that gives 3. It fades in and out.
class MessageBox : public QDialog {
    Q_OBJECT
public:
    enum Kind { Information = 0, Confirmation = 3 };
    MessageBox(Kind kind, const QString& text, const QString& alternative = {});
    static constexpr int kAlternative = 3;

    int okResult = 1;
    QString message;

    void done(int result) override;
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool closing_ = false;
};

// Shows information and confirmations in MessageBox, and the plain message in the toolkit's box.
class WidgetMessagePresenter : public MessagePresenter {
public:
    void info(const QString& text) override;
    int okCancel(const QString& text) override;
    int choose(const QString& text, const QString& alternative) override;
    void plain(const QString& text, const QString& caption) override;
};
