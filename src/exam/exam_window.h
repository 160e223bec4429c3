#pragma once

#include "browser_view.h"
#include "exam_rules.h"
#include "window_chrome.h"

#include <QDialog>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class WebBrowserView;

// The simulated examination room: the paper one item per page, a navigator of the items grouped by
// exam part, the part rules, a 120-minute countdown and the hand-in. Every answer is written into
// the paper the moment it is given.
class TFrm_PeopleMachineMain : public QWidget {
    Q_OBJECT
public:
    TFrm_PeopleMachineMain();
    ~TFrm_PeopleMachineMain() override;

    WebBrowserView* wb1;
    QPushButton* btn_Prev;
    QPushButton* btn_Next;
    QPushButton* btn3;  // calculator
    QPushButton* btn5;  // hand in
    QLabel* Label9;     // minutes left
    QLabel* Lbl_Curr_Total;
    QLabel* Lbl_Total;
    QProgressBar* ProgressBar1;
    QLabel* Lbl_right;
    QLabel* Lbl_Error;
    QTimer tmr1;  // the countdown, a tick a minute

    int NowPageCount = 1;
    bool JiaoJuan_Flag = false;  // handed in, once the score report has closed
    QPushButton* navigatorButton(int lsid) const;

    void btn_PrevClick();
    void btn_NextClick();
    void BtnOnclick(int lsid);
    void btn5Click();  // hand in
    void tmrtime1Timer();
    // The results on the navigator: right green, wrong red; the legend says so.
    void paintResults();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void buildNavigator();
    // Shows page n; false (and the previous page stays) when it cannot be built.
    bool showPage(int n);
    // Moves to page `target` under the part rules.
    void move(int target);
    void PageStatus();
    void answered(const QString& url, const LinkValues& held);
    void openCalculator();
    void colour(int lsid, NavigatorColour colour);

    QWidget* navigatorArea_;
    NoticeFlags notices_;
    int items_ = 0;
    bool shown_ = false;
    bool scored_ = false;  // from the hand-in's scoring on, answers are no longer recorded
    QProcess calculator_;
};

// The score report of a hand-in: the score table, and the way back to the paper with its results.
class TFrm_Knowledge : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Knowledge(QWidget* parent = nullptr);
    QTableWidget* RzDBGrid1;
    // "查看试卷答题情况", and the close picture.
    void SpeedButton1Click();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern QPointer<TFrm_PeopleMachineMain> Frm_PeopleMachineMain;
extern QPointer<TFrm_Knowledge> Frm_Knowledge;

// Starts a simulated exam: a new paper in a new exam window, shown full screen, not modal. While
// an exam window is open, brings that one forward instead and answers false.
bool OpenExamWindow();
// Brings the open exam window forward; false when there is none.
bool BringExamWindowForward();
