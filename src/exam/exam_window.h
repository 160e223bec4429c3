#pragma once

#include "browser_view.h"
#include "exam_aids.h"
#include "exam_rules.h"
#include "question_keys.h"
#include "window_chrome.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <QWidget>

struct AppContext;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class WebBrowserView;

// A new paper, or the paper a candidate left before handing it in, with its time, flags and page.
enum class PaperStart { New, Resume };

// The simulated examination room: the paper one item per page, a navigator of the items grouped by
// exam part, the part rules, a 120-minute countdown and the hand-in. Every answer is written into
// the paper the moment it is given. Item n of the paper (its lsid) is page n.
// Beside that, as at a real computer-based test: flags on items, a count of what is unanswered
// before a manual hand-in, warnings as time runs out, a paper kept when the room is left before
// the hand-in, and a review of the handed-in paper by 全部, 错题, 未答 or 标记.
class ExamWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExamWindow(AppContext& app, PaperStart start = PaperStart::New);
    ~ExamWindow() override;

    WebBrowserView* pageView;
    QPushButton* previousButton;
    QPushButton* nextButton;
    QPushButton* flagButton;
    QPushButton* calculatorButton;
    QPushButton* handInButton;
    QLabel* minutesLeft;  // whole minutes; minutes and seconds in the last five
    QLabel* timeNotice;   // a time warning, for a few seconds, over the page
    QLabel* answeredCount;
    QLabel* itemCount;
    QProgressBar* progress;
    // The legend of the navigator's green and red: "已答" and "在答", after hand-in "正确" and
    // "错误".
    QLabel* rightLegend;
    QLabel* wrongLegend;
    // The review filters, in the order of kReviewFilters; shown once the score report has closed.
    QWidget* reviewBar;
    QList<QPushButton*> reviewButtons;
    // Ticks every second; the time left is measured from the clock, not counted in ticks.
    QTimer countdown;

    int currentPage = 1;
    bool handedIn = false;  // once the score report has closed
    QPushButton* navigatorButton(int lsid) const;

    void showPrevious();
    void showNext();
    void jumpTo(int lsid);
    // 标记 and F: flags the current item, or takes its flag away; not on a handed-in paper.
    void toggleFlag();
    bool isFlagged(int lsid) const { return flags_.contains(lsid); }
    // 交卷: counts the answered, unanswered and flagged items and asks first; the candidate may go
    // to the first unanswered item instead.
    void requestHandIn();
    // Hands in without asking, as the countdown does at zero.
    void handIn();
    void onCountdownTick();
    // The clock then counts down from `seconds`: a paper taken up again has the time it was left
    // with.
    void setSecondsLeft(int seconds);
    int secondsLeft() const { return secondsShown_; }
    // The results on the navigator: right green, wrong red; the legend says so.
    void paintResults();
    // The items the moves and the navigator walk on a handed-in paper.
    void setReviewFilter(ReviewFilter filter);
    ReviewFilter reviewFilter() const { return reviewFilter_; }
    const QList<int>& reviewItems() const { return reviewItems_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Leaving the room before the hand-in asks first, and keeps the paper; the arrow keys choose
    // among the review filters.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startPaper();
    void buildNavigator();
    // Shows page n; false (and the previous page stays) when it cannot be built.
    bool showPage(int n);
    // Moves to page `target` under the part rules.
    void moveTo(int target);
    // The page `by` before or after the current one.
    void step(int by);
    // Enables the moves the page allows and colours the navigator: answered items green, the
    // current one red.
    void showPageStatus();
    void recordAnswer(const QString& url, const LinkValues& held);
    void openCalculator();
    void colour(int lsid, NavigatorColour colour);
    // Keeps the time left, the page, the notices and the flags with the paper.
    void saveSitting();
    bool carryOut(const KeyCommand& command);
    void showClock(int seconds);
    void showTimeNotice(const QString& text);
    void startReview();

    AppContext& app_;
    PaperStart start_;
    QWidget* navigatorArea_;
    NoticeFlags notices_;
    QSet<int> flags_;
    int items_ = 0;
    bool shown_ = false;
    bool paperOpen_ = false;  // a paper is on the table
    bool scored_ = false;     // from the hand-in's scoring on, answers are no longer recorded
    bool leaving_ = false;    // the candidate has agreed to leave the room
    QElapsedTimer clockStarted_;
    int secondsAtStart_ = 0;
    int secondsShown_ = 0;
    TimeStage clockStage_ = TimeStage::Plenty;
    QTimer noticeTimer_;
    ReviewFilter reviewFilter_ = ReviewFilter::All;
    QList<int> reviewItems_;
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
