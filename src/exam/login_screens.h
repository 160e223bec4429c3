#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class ExamRoom;
class PictureButton;
class QLabel;
class QLineEdit;
class QPushButton;

// The way into the simulated exam, as at a real computer-based examination: a login screen that
// enters the examination room, then a candidate screen with the candidate's particulars and the
// start button. Nothing typed here is checked or kept; the particulars are fixed samples.
// Both screens are borderless and maximised; their controls keep their designed tops and are
// placed across the screen's centre each time they show. Closing either frees it.

// The login screen: not modal, so the main window stays usable.
class ExamLoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExamLoginScreen(ExamRoom& room);

    QLabel* background;
    QLabel* panel;  // the title, the ticket field and the buttons stand on it
    QLabel* seatNumber;
    QLabel* dataBadge;
    QLabel* title;
    QLabel* ticketLabel;
    QLineEdit* ticketEdit;
    QPushButton* enterButton;
    QPushButton* leaveButton;

    // "登录考场": the candidate screen, modal over this one.
    void enterRoom();
    // "退出考场".
    void leaveRoom();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ExamRoom& room_;
};

// The candidate screen, modal over the login screen it was opened from.
class CandidateScreen : public QWidget {
    Q_OBJECT
public:
    CandidateScreen(ExamRoom& room, ExamLoginScreen* loginScreen);

    // What the start button starts instead of the room's exam, when set (a test's stand-in).
    // False when an exam under way came forward instead.
    std::function<bool()> startExam;

    QLabel* background;
    QLabel* seatNumber;
    QLabel* instructions;
    QLabel* photoPanel;  // with the photo placeholder
    QLabel* title;
    QList<QLabel*> particulars;  // name, sex, ticket … employer, top to bottom
    PictureButton* reloginButton;
    PictureButton* startButton;

    // 重新登录: back to the login screen.
    void relogin();
    // 开始考试: both screens close, the exam window opens, then the overview of the exam parts
    // and the rule of part 1 show over it.
    void start();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ExamRoom& room_;
};
