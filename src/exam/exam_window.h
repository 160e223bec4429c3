#pragma once

#include "browser_view.h"
#include "exam_rules.h"
#include "window_chrome.h"

#include <QDialog>
#include <QProcess>
#include <QTimer>
#include <QWidget>

struct AppContext;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class WebBrowserView;

// The simulated examination room: the paper one item per page, a navigator of the items grouped by
// exam part, the part rules, a 120-minute countdown and the hand-in. Every answer is written into
// the paper the moment it is given. Item n of the paper (its lsid) is page n.
class ExamWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExamWindow(AppContext& app);
    ~ExamWindow() override;

    WebBrowserView* pageView;
    QPushButton* previousButton;
    QPushButton* nextButton;
    QPushButton* calculatorButton;
    QPushButton* handInButton;
    QLabel* minutesLeft;
    QLabel* answeredCount;
    QLabel* itemCount;
    QProgressBar* progress;
    // The legend of the navigator's green and red: "已答" and "在答", after hand-in "正确" and
    // "错误".
    QLabel* rightLegend;
    QLabel* wrongLegend;
    QTimer countdown;  // a tick a minute

    int currentPage = 1;
    bool handedIn = false;  // once the score report has closed
    QPushButton* navigatorButton(int lsid) const;

    void showPrevious();
    void showNext();
    void jumpTo(int lsid);
    void handIn();
    void onCountdownTick();
    // The results on the navigator: right green, wrong red; the legend says so.
    void paintResults();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startPaper();
    void buildNavigator();
    // Shows page n; false (and the previous page stays) when it cannot be built.
    bool showPage(int n);
    // Moves to page `target` under the part rules.
    void moveTo(int target);
    // Enables the moves the page allows and colours the navigator: answered items green, the
    // current one red.
    void showPageStatus();
    void recordAnswer(const QString& url, const LinkValues& held);
    void openCalculator();
    void colour(int lsid, NavigatorColour colour);

    AppContext& app_;
    QWidget* navigatorArea_;
    NoticeFlags notices_;
    int items_ = 0;
    bool shown_ = false;
    bool scored_ = false;  // from the hand-in's scoring on, answers are no longer recorded
    QProcess calculator_;
};

// The score report of a hand-in: the score table, and the way back to the paper with its results.
class ScoreReport : public QDialog {
    Q_OBJECT
public:
    ScoreReport(AppContext& app, ExamWindow* exam);
    QTableWidget* scoreTable;
    // "查看试卷答题情况", and the close picture.
    void backToPaper();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& app_;
    ExamWindow* exam_;
};
