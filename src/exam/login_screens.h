#pragma once

#include "exam_window.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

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
class TFrm_PeopleMachineLogin : public QWidget {
    Q_OBJECT
public:
    TFrm_PeopleMachineLogin();

    QLabel* Image1;  // the background
    QLabel* Image2;  // the panel the title, the ticket field and the buttons stand on
    QLabel* Image3;  // the seat number
    QLabel* Image4;  // the data badge
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;  // the admission ticket
    QPushButton* RzBitBtn1;
    QPushButton* RzBitBtn2;

    // "登录考场": the candidate screen, modal over this one.
    void RzBitBtn1Click();
    // "退出考场".
    void RzBitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
};

// The candidate screen, modal over the login screen it was opened from.
class TFrm_PeopleMachineType : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_PeopleMachineType(TFrm_PeopleMachineLogin* loginScreen);

    // What the start button starts; the exam window unless a test replaces it.
    std::function<bool()> startExam = OpenExamWindow;

    QLabel* Image1;  // the background
    QLabel* Image2;  // the seat number
    QLabel* Image3;  // the operating instructions
    QLabel* Image4;  // the panel with the photo placeholder
    QLabel* Label12;
    QList<QLabel*> particulars;  // Label1, Label3, Label8 … Label7, top to bottom
    PictureButton* SpeedButton1;
    PictureButton* SpeedButton2;

    // 重新登录: back to the login screen.
    void SpeedButton1Click();
    // 开始考试: both screens close, the exam window opens, then the overview of the exam parts
    // and the rule of part 1 show over it.
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern QPointer<TFrm_PeopleMachineLogin> Frm_PeopleMachineLogin;
extern QPointer<TFrm_PeopleMachineType> Frm_PeopleMachineType;

// The main window's exam button: a new login screen, shown maximised, not modal.
void OpenExamLogin();
