#include "exam_window.h"
#include "app_path.h"
#include "exam_sitting.h"
#include "login_screens.h"
#include "main_window.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "scoring.h"
#include "shown_window.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The exam window on a paper drawn from the demo bank, offscreen, the pages in the real engine.
class ExamWindowTest : public ::testing::Test {
protected:
    ExamWindowTest() : folder_(ProgramFolder::Demo{}) {}
    void open() {
        room_.startExam();
        w_ = room_.examWindow();
    }
    ~ExamWindowTest() override { delete w_; }

    kv::Database& db() { return folder_.dm->db(); }
    int value(const QString& sql) { return db().scalar(sql).toInt(); }
    QString answerOf(int lsid) {
        return db()
            .scalar(QStringLiteral("select USER_ANSWER from ICOM_Person_Machine where level_type "
                                   "in (1,98,93,97) and lsid=?"),
                    {lsid})
            .toString();
    }
    // The part whose answerable items carry this exam code: its first and last page.
    std::pair<int, int> pages(int code) {
        return {value(QStringLiteral("select min(lsid) from ICOM_Person_Machine where "
                                     "level_type=%1")
                          .arg(code)),
                value(QStringLiteral("select max(lsid) from ICOM_Person_Machine where "
                                     "level_type=%1")
                          .arg(code))};
    }
    void run(const QString& script) { w_->pageView->runScript(script); }
    // Clicks the option of the page's item with this letter, as the candidate does.
    void tick(int lsid, const char* letter) {
        run(QStringLiteral("document.querySelector('input[name=answer_%1][value=%2]').click()")
                .arg(lsid)
                .arg(QLatin1String(letter)));
    }
    // Clicks with the mouse, as the candidate does, the page's element that `selector` finds.
    void clickOnPage(const QString& selector) {
        const QVariantList centre =
            w_->pageView
                ->evaluate(QStringLiteral("(function(){var e=document.querySelector('%1');"
                                          "e.scrollIntoView({block:'center'});"
                                          "var r=e.getBoundingClientRect();"
                                          "return [r.left+r.width/2,r.top+r.height/2];})()")
                               .arg(selector))
                .toList();
        ASSERT_EQ(centre.size(), 2);
        QTest::mouseClick(w_->pageView->focusProxy(), Qt::LeftButton, {},
                          QPoint(int(centre[0].toDouble()), int(centre[1].toDouble())));
    }
    template <typename Window>
    static int findWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<Window*>(w) != nullptr;
        return n;
    }
    // Clicks the option of item n with this letter until the page raises the answer, and runs
    // `raised` then. A click that reaches a page not yet painted is lost on the way to the page,
    // as the candidate would see: no option chosen, and clicks again.
    bool answerWithTheMouse(int n, const QString& letter, std::function<void()> raised = {}) {
        bool done = false;
        whenTheAnswerIsRaised(w_, [&] {
            done = true;
            if (raised)
                raised();
        });
        for (int tries = 0; tries < 5 && !done; ++tries) {
            clickOnPage(QStringLiteral("input[name=answer_%1][value=%2]").arg(n).arg(letter));
            waitFor([&] { return done; }, 1500);
        }
        return done;
    }
    // Runs the event loop for a while, as time passes between a candidate's clicks.
    static void pause(int ms) {
        waitFor([] { return false; }, ms);
    }
    // Runs `step` once, as the next event after the page raises its next answer link, before the
    // window records the answer: the page is then replaced, or the paper handed in, at the worst
    // time.
    static void whenTheAnswerIsRaised(ExamWindow* w, std::function<void()> step) {
        const auto handler = w->pageView->navigationHandler();
        auto fired = std::make_shared<bool>(false);
        w->pageView->setNavigationHandler({[w, handler, step, fired](const QString& url) {
                                               const bool action = handler.cancels(url);
                                               if (action && !*fired) {
                                                   *fired = true;
                                                   QMetaObject::invokeMethod(
                                                       w,
                                                       [w, handler, step] {
                                                           w->pageView->setNavigationHandler(
                                                               handler);
                                                           step();
                                                       },
                                                       Qt::QueuedConnection);
                                               }
                                               return action;
                                           },
                                           handler.act});
    }
    // Closes the score report with `close` once it shows (by default as the candidate does).
    void closeReportWhenShown(std::function<void(ScoreReport*)> close = {}) {
        auto* poll = new QTimer(w_);
        QObject::connect(poll, &QTimer::timeout, [this, poll, close] {
            ScoreReport* report = ShownWindow<ScoreReport>();
            if (!report)
                return;
            poll->stop();
            poll->deleteLater();
            reportRows_ = report->scoreTable->rowCount();
            if (close)
                close(report);
            else
                report->backToPaper();
        });
        poll->start(20);
    }

    ProgramFolder folder_;
    RecordingPresenter messages_;
    AppContext app_ = folder_.context(messages_);
    ExamRoom room_{app_};
    QPointer<ExamWindow> w_;
    int reportRows_ = -1;
};

TEST_F(ExamWindowTest, TheMainWindowLeadsThroughBothScreensToOneExamAtATime) {
    MainWindow main(app_);
    ExamRoom& room = main.examRoom();
    main.show();
    main.openExam();
    ASSERT_TRUE(room.loginScreen());
    room.loginScreen()->enterRoom();
    ASSERT_TRUE(room.candidateScreen());
    room.candidateScreen()->start();
    w_ = room.examWindow();
    ASSERT_TRUE(w_);
    ASSERT_EQ(messages_.shown.size(), 2);
    // Both screens closed and went.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(room.loginScreen());
    EXPECT_FALSE(room.candidateScreen());
    // Its first page is there, under the messages.
    EXPECT_EQ(w_->pageView->attribute(QStringLiteral("useranswer_1"), QStringLiteral("value")),
              QStringLiteral("none"));

    // A second click brings this exam back instead of drawing a paper under it.
    const QString paper = db().scalar(QStringLiteral("select group_concat(level_id) from "
                                                     "ICOM_Person_Machine"))
                              .toString();
    main.openExam();
    EXPECT_FALSE(room.loginScreen());
    EXPECT_EQ(room.examWindow(), w_);
    EXPECT_EQ(db().scalar(QStringLiteral("select group_concat(level_id) from "
                                         "ICOM_Person_Machine"))
                  .toString(),
              paper);
}

TEST_F(ExamWindowTest, AnswersAreRecordedAsGivenAndTheHandInScoresThem) {
    open();
    ASSERT_TRUE(w_);
    EXPECT_EQ(w_->currentPage, 1);
    EXPECT_FALSE(w_->previousButton->isEnabled());
    EXPECT_EQ(w_->itemCount->text(), QStringLiteral("/%1").arg(value(QStringLiteral(
                                         "select count(*) from ICOM_Person_Machine where "
                                         "level_type in (1,98,93,97)"))));

    // Part 1 cannot be left unfinished.
    w_->jumpTo(25);
    EXPECT_EQ(messages_.shown.last(),
              QStringLiteral("info: 请答完您所答的题型，才允许答下一个题型"));
    EXPECT_EQ(w_->currentPage, 1);

    for (int n = 1; n <= 20; ++n) {
        ASSERT_EQ(w_->currentPage, n);
        tick(n, n % 2 ? "A" : "B");
        ASSERT_TRUE(waitFor([&] { return answerOf(n) == QLatin1String(n % 2 ? "A" : "B"); }))
            << "item " << n << " page " << w_->currentPage << " answered "
            << answerOf(n).toStdString();
        if (n < 20)
            w_->showNext();
    }
    EXPECT_EQ(w_->answeredCount->text(), QStringLiteral("20"));
    // Each answer is also logged as the question of the bank it was drawn from.
    EXPECT_EQ(value(QStringLiteral(
                  "select count(*) from KV_ANSWER_LOG l join ICOM_Person_Machine p on "
                  "p.level_id=l.LEVEL_ID and p.tree_id=l.TREE_ID and p.level_type=1 where "
                  "l.PLACE=3 and l.SECTION_KIND=1 and l.RIGHT=(p.IF_TRUE=1)")),
              20);
    const int shownBefore = int(messages_.shown.size());
    w_->showNext();  // into part 2: its notice, then its first page
    EXPECT_EQ(messages_.shown.size(), shownBefore + 1);
    EXPECT_TRUE(messages_.shown.last().startsWith(QStringLiteral("info: 提示：")));
    EXPECT_EQ(w_->currentPage, 21);

    // A matching selector records the chosen letter.
    run(
        QStringLiteral("var s=document.getElementById('problem_21');s.value='B';"
                       "s.dispatchEvent(new Event('change'));"));
    ASSERT_TRUE(waitFor([&] { return answerOf(21) == QStringLiteral("B"); }));

    // Parts 2 and 3 answered otherwise, the candidate goes on to a case question and ticks two
    // boxes.
    db().exec(
        QStringLiteral("update ICOM_Person_Machine set IF_TRUE=1, USER_ANSWER='A' where "
                       "level_type in (98,93) and lsid<>21"));
    // Cases are drawn at random; some of their questions are written answers without options.
    const auto caseWith = [&](const char* agg, const char* letter) {
        return value(
            QStringLiteral("select %1(lsid) from ICOM_Person_Machine p where level_type=97 "
                           "and exists (select 1 from ICOM_Person_Machine_Answer a where "
                           "a.level_id=p.level_id and a.question_code='%2')")
                .arg(QLatin1String(agg), QLatin1String(letter)));
    };
    const int firstCase = caseWith("min", "C");
    w_->jumpTo(firstCase);
    ASSERT_EQ(w_->currentPage, firstCase);
    tick(firstCase, "C");
    tick(firstCase, "A");
    ASSERT_TRUE(waitFor([&] { return answerOf(firstCase) == QStringLiteral("AC"); }));
    const int last = caseWith("max", "B");
    w_->jumpTo(pages(97).second);  // within the part: allowed, answered or not
    EXPECT_FALSE(w_->nextButton->isEnabled());
    w_->jumpTo(last);
    EXPECT_EQ(w_->currentPage, last);
    EXPECT_TRUE(w_->previousButton->isEnabled());

    closeReportWhenShown();
    w_->handIn();
    EXPECT_TRUE(w_->handedIn);
    const QVector<PartScore> scores = PartScores(db());
    ASSERT_EQ(scores.size(), 4);
    EXPECT_EQ(reportRows_, 4);
    EXPECT_EQ(scores[0].items, 20);
    EXPECT_EQ(scores[0].right,
              value(QStringLiteral(
                  "select count(*) from ICOM_Person_Machine where level_type=1 and IF_TRUE=1")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbl_collect where FUNCTION_TYPE=3")),
              value(QStringLiteral("select count(distinct level_id) from ICOM_Person_Machine "
                                   "where IF_TRUE=2 and level_type in (1,98,93,97)")));
    EXPECT_EQ(w_->rightLegend->text(), QStringLiteral("正确"));
    // The paper is also kept in the history, with the seconds the clock ran (a few here).
    EXPECT_EQ(value(QStringLiteral("select count(*) from KV_EXAM_HISTORY_PART")), 4);
    EXPECT_EQ(value(QStringLiteral("select count(*) from KV_EXAM_HISTORY where SECONDS_USED "
                                   "between 0 and 60")),
              1);

    // After hand-in a click records nothing.
    tick(last, "B");
    pause(300);
    EXPECT_EQ(answerOf(last), QString());
    EXPECT_TRUE(
        w_->pageView->evaluate(QStringLiteral("document.querySelector('input[value=B]').checked"))
            .toBool());
    w_->handIn();
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 已交卷，不允许重复交卷！"));
}

// The room may be left at any moment: while its first page loads, or right after an answer,
// which still counts.
TEST_F(ExamWindowTest, ClosingAtAnyMomentKeepsTheAnswersGiven) {
    QTimer::singleShot(0, [this] { room_.examWindow()->close(); });  // inside the first load
    open();
    const auto gone = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w_.isNull();
    };
    ASSERT_TRUE(waitFor(gone));

    open();
    tick(1, "A");
    whenTheAnswerIsRaised(w_, [this] { w_->close(); });
    ASSERT_TRUE(waitFor(gone));
    EXPECT_EQ(answerOf(1), QStringLiteral("A"));
}

// A brisk candidate: an option, then the next item on the navigator, again and again. Every
// answer shown as chosen is recorded, at a click every 0.3 s with the mouse and when the
// navigator is clicked the very moment the page reports the answer.
TEST_F(ExamWindowTest, EveryAnswerOfABriskCandidateIsRecorded) {
    const struct {
        const char* pace;
        bool atOnce;
    } paces[] = {{"a click every 0.3 s", false}, {"the navigator as the answer is raised", true}};
    for (const auto& p : paces) {
        SCOPED_TRACE(p.pace);
        open();
        ASSERT_TRUE(w_);
        for (int n = 1; n <= 20; ++n) {
            const QString letter = QString(QChar(u'A' + n % 4));
            QPushButton* next = n < 20 ? w_->navigatorButton(n + 1) : nullptr;
            ASSERT_TRUE(answerWithTheMouse(n, letter, [&] {
                if (p.atOnce && next)
                    QTest::mouseClick(next, Qt::LeftButton);
            }));
            if (!next)
                break;
            if (!p.atOnce) {
                pause(300);
                QTest::mouseClick(next, Qt::LeftButton);
            }
            ASSERT_EQ(w_->currentPage, n + 1);
        }
        ASSERT_TRUE(waitFor([&] { return !answerOf(20).isEmpty(); }));
        for (int n = 1; n <= 20; ++n)
            EXPECT_EQ(answerOf(n), QString(QChar(u'A' + n % 4))) << "item " << n;
        EXPECT_EQ(w_->answeredCount->text(), QStringLiteral("20"));
        delete w_;
    }
}

// An answer given just before the hand-in is scored with the paper; one the page reports after
// the scoring is not recorded, and the navigator keeps the results.
TEST_F(ExamWindowTest, TheHandInScoresTheAnswersGivenBeforeItAndRecordsNoneAfter) {
    open();
    ASSERT_TRUE(w_);
    tick(1, "B");
    bool handedIn = false;
    closeReportWhenShown([&](ScoreReport* report) {
        tick(1, "C");  // the page still takes clicks while the report shows
        QTimer::singleShot(500, report, &ScoreReport::backToPaper);
    });
    whenTheAnswerIsRaised(w_, [&] {
        w_->handIn();
        handedIn = true;
    });
    ASSERT_TRUE(waitFor([&] { return handedIn; }));
    EXPECT_EQ(answerOf(1), QStringLiteral("B"));
    // Scored: right, or booked as wrong.
    const QVector<PartScore> scores = PartScores(db());
    ASSERT_FALSE(scores.isEmpty());
    EXPECT_EQ(scores[0].right +
                  value(QStringLiteral("select count(*) from tbl_collect where FUNCTION_TYPE=3")),
              1);
}

// However the score report is closed, the navigator shows the results and the paper is handed in.
TEST_F(ExamWindowTest, ClosingTheScoreReportAnyWayShowsTheResults) {
    const struct {
        const char* way;
        std::function<void(ScoreReport*)> close;
    } ways[] = {
        {"its button", [](ScoreReport* r) { r->backToPaper(); }},
        {"Esc", [](ScoreReport* r) { QTest::keyClick(r, Qt::Key_Escape); }},
        {"the window's close", [](ScoreReport* r) { r->close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        open();
        ASSERT_TRUE(w_);
        tick(1, "A");
        ASSERT_TRUE(waitFor([&] { return !answerOf(1).isEmpty(); }));
        closeReportWhenShown(w.close);
        w_->handIn();
        EXPECT_TRUE(w_->handedIn);
        EXPECT_EQ(w_->rightLegend->text(), QStringLiteral("正确"));
        EXPECT_EQ(w_->navigatorButton(1)->palette().color(QPalette::Button),
                  answerOf(1) == QStringLiteral("A") &&
                          value(QStringLiteral("select IF_TRUE from ICOM_Person_Machine where "
                                               "lsid=1")) == 1
                      ? kNavigatorGreen
                      : kNavigatorRed);
        delete w_;
    }
}

// Arrow keys on a chosen option move no choice: only a click or a letter changes an answer.
TEST_F(ExamWindowTest, ArrowKeysChangeNoAnswer) {
    open();
    ASSERT_TRUE(w_);
    ASSERT_TRUE(answerWithTheMouse(1, QStringLiteral("D")));
    ASSERT_TRUE(waitFor([&] { return answerOf(1) == QStringLiteral("D"); }));
    // The option keeps the keyboard focus the click gave it.
    w_->activateWindow();
    w_->pageView->setFocus();
    run(QStringLiteral("document.querySelector('input[name=answer_1][value=D]').focus()"));
    pause(100);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up})
        QTest::keyClick(w_->pageView->focusProxy(), key);
    pause(300);
    EXPECT_EQ(answerOf(1), QStringLiteral("D"));
    EXPECT_EQ(w_->pageView
                  ->evaluate(QStringLiteral(
                      "document.querySelector('input[name=answer_1]:checked').value"))
                  .toString(),
              QStringLiteral("D"));
}

// A matching item answered earlier shows its recorded letter when the candidate comes back.
TEST_F(ExamWindowTest, ARevisitedMatchingItemShowsItsRecordedLetter) {
    open();
    ASSERT_TRUE(w_);
    db().exec(QStringLiteral("update ICOM_Person_Machine set IF_TRUE=1 where level_type=1"));
    w_->jumpTo(21);
    ASSERT_EQ(w_->currentPage, 21);
    run(
        QStringLiteral("var s=document.getElementById('problem_21');s.value='C';"
                       "s.dispatchEvent(new Event('change'));"));
    ASSERT_TRUE(waitFor([&] { return answerOf(21) == QStringLiteral("C"); }));
    w_->jumpTo(22);
    w_->jumpTo(21);
    ASSERT_EQ(w_->currentPage, 21);
    const auto shown = [&] {
        return w_->pageView->evaluate(QStringLiteral("document.getElementById('problem_21').value"))
            .toString();
    };
    ASSERT_TRUE(waitFor([&] { return shown() == QStringLiteral("C"); })) << shown().toStdString();
}

// One exam at a time, whichever way it is started.
TEST_F(ExamWindowTest, ASecondWayInBringsTheExamUnderWayForward) {
    room_.enter();
    QPointer<ExamLoginScreen> login = room_.loginScreen();
    room_.enter();
    EXPECT_EQ(room_.loginScreen(), login);
    EXPECT_EQ(findWindows<ExamLoginScreen>(), 1);

    open();
    ASSERT_TRUE(w_);
    const QString paper = db().scalar(QStringLiteral("select group_concat(level_id) from "
                                                     "ICOM_Person_Machine"))
                              .toString();
    EXPECT_FALSE(room_.startExam());
    EXPECT_EQ(room_.examWindow(), w_);
    EXPECT_EQ(findWindows<ExamWindow>(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("select group_concat(level_id) from "
                                         "ICOM_Person_Machine"))
                  .toString(),
              paper);
    delete login;
}

// The calculator starts once; a second click brings the running one forward.
TEST_F(ExamWindowTest, TheCalculatorStartsOnce) {
    // The calculator beside the program, as in the program folder.
    const QString calc = AppPath() + QStringLiteral("calc");
    QFile::remove(calc);
    ASSERT_TRUE(QFile::link(QStringLiteral(KV_CALC_EXE), calc));
    open();
    ASSERT_TRUE(w_);
    // The running processes started as that program, read from /proc.
    const auto calculators = [&] {
        int running = 0;
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (cmdline.open(QIODevice::ReadOnly) &&
                cmdline.readAll().split('\0').value(0) == QFile::encodeName(calc))
                ++running;
        }
        return running;
    };
    QTest::mouseDClick(w_->calculatorButton, Qt::LeftButton);
    QTest::mouseClick(w_->calculatorButton, Qt::LeftButton);
    pause(300);
    EXPECT_EQ(calculators(), 1);
    delete w_;
    EXPECT_TRUE(waitFor([&] { return calculators() == 0; }));
    QFile::remove(calc);
}

TEST_F(ExamWindowTest, TheCountdownHandsInAtZeroWithoutAsking) {
    open();
    ASSERT_TRUE(w_);
    EXPECT_EQ(w_->minutesLeft->text(), QStringLiteral("120"));
    // The first minute shows 120, the second 119.
    w_->setSecondsLeft(kExamSeconds - 59);
    EXPECT_EQ(w_->minutesLeft->text(), QStringLiteral("120"));
    EXPECT_TRUE(waitFor([&] { return w_->minutesLeft->text() == QStringLiteral("119"); }));
    closeReportWhenShown();
    const qsizetype shownBefore = messages_.shown.size();
    w_->setSecondsLeft(1);
    ASSERT_TRUE(waitFor([&] { return w_->handedIn; }));
    EXPECT_EQ(messages_.shown.size(), shownBefore);  // no question
    EXPECT_FALSE(w_->countdown.isActive());
    EXPECT_EQ(reportRows_, 4);
    w_->requestHandIn();
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 已交卷，不允许重复交卷！"));
}

// At 30, 10 and 5 minutes left the clock changes colour and a notice shows over the page for a
// while, without a message box; the last five minutes show seconds.
TEST_F(ExamWindowTest, TimeWarningsShowAtThirtyTenAndFiveMinutes) {
    open();
    ASSERT_TRUE(w_);
    const qsizetype shownBefore = messages_.shown.size();
    EXPECT_FALSE(w_->timeNotice->isVisible());
    const struct {
        int secondsBefore;
        const char* notice;
        const char* colour;
        const char* clock;  // a pattern
    } marks[] = {
        {30 * 60 + 1, "30 分钟", "#F57C00", "^30$"},
        {10 * 60 + 1, "10 分钟", "#E53935", "^10$"},
        {5 * 60 + 1, "5 分钟", "#E53935", "^[45]:[0-9][0-9]$"},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.notice);
        w_->timeNotice->hide();
        w_->setSecondsLeft(m.secondsBefore);
        ASSERT_TRUE(waitFor([&] { return w_->timeNotice->isVisible(); }, 3000));
        EXPECT_TRUE(w_->timeNotice->text().contains(QString::fromUtf8(m.notice)));
        EXPECT_TRUE(w_->minutesLeft->styleSheet().contains(QLatin1String(m.colour)));
        EXPECT_TRUE(
            QRegularExpression(QLatin1String(m.clock)).match(w_->minutesLeft->text()).hasMatch())
            << w_->minutesLeft->text().toStdString();
    }
    EXPECT_EQ(messages_.shown.size(), shownBefore);
}

// Flags by button and key, the check before the hand-in (cancelled, then used to go to the first
// unanswered item, then confirmed), and the review of the wrong and the flagged items with their
// explanations.
TEST_F(ExamWindowTest, FlagsTheCheckBeforeHandInAndTheReview) {
    open();
    ASSERT_TRUE(w_);
    QTest::mouseClick(w_->flagButton, Qt::LeftButton);
    w_->jumpTo(2);
    w_->activateWindow();
    w_->pageView->setFocus();
    QTest::keyClick(w_->pageView->focusProxy(), Qt::Key_F);
    w_->jumpTo(3);
    QTest::keyClick(w_->pageView->focusProxy(), Qt::Key_F);
    QTest::keyClick(w_->pageView->focusProxy(), Qt::Key_F);  // and the flag away again
    EXPECT_TRUE(HasNavigatorFlag(w_->navigatorButton(1)));
    EXPECT_TRUE(HasNavigatorFlag(w_->navigatorButton(2)));
    EXPECT_FALSE(HasNavigatorFlag(w_->navigatorButton(3)));

    // Part 1 answered, items 2 and 5 wrong; the other parts answered but for two items of the
    // last part.
    db().exec(QStringLiteral(
        "update ICOM_Person_Machine set IF_TRUE=case when lsid in (2,5) then 2 else 1 end, "
        "USER_ANSWER='A' where level_type in (1,98,93);"
        "update ICOM_Person_Machine set IF_TRUE=1, USER_ANSWER='A' where level_type=97;"));
    const auto [firstCase, lastCase] = pages(97);
    db().execute(QStringLiteral("update ICOM_Person_Machine set IF_TRUE=0, USER_ANSWER=null "
                                "where level_type=97 and lsid in (?,?)"),
                 {firstCase + 1, lastCase});
    const int items = value(QStringLiteral(
        "select count(*) from ICOM_Person_Machine where level_type in (1,98,93,97)"));
    w_->jumpTo(lastCase - 1);
    ASSERT_EQ(w_->currentPage, lastCase - 1);

    const QString check = QStringLiteral(
                              "choose: 已答 %1 题，未答 2 题，标记 2 题。确定交卷吗？ | "
                              "转到第一道未答题")
                              .arg(items - 2);
    messages_.answers = {2};  // 取消 changes nothing
    QTest::mouseClick(w_->handInButton, Qt::LeftButton);
    EXPECT_EQ(messages_.shown.last(), check);
    EXPECT_FALSE(w_->handedIn);
    EXPECT_EQ(w_->currentPage, lastCase - 1);
    EXPECT_TRUE(w_->countdown.isActive());
    EXPECT_EQ(value(QStringLiteral("select count(*) from TBL_KNOWLEDGE_SCORE")), 0);

    messages_.answers = {3};  // the first unanswered item instead
    w_->requestHandIn();
    EXPECT_EQ(w_->currentPage, firstCase + 1);
    EXPECT_FALSE(w_->handedIn);

    messages_.answers = {1};
    closeReportWhenShown();
    w_->requestHandIn();
    ASSERT_TRUE(w_->handedIn);
    EXPECT_FALSE(w_->countdown.isActive());
    EXPECT_TRUE(w_->reviewBar->isVisible());
    EXPECT_EQ(w_->reviewButtons[1]->text(), QStringLiteral("错题 2"));
    EXPECT_EQ(w_->reviewButtons[2]->text(), QStringLiteral("未答 2"));
    EXPECT_EQ(w_->reviewButtons[3]->text(), QStringLiteral("标记 2"));
    // The keyboard is on the filters, and the arrow keys choose among them.
    EXPECT_EQ(w_->focusWidget(), w_->reviewButtons[0]);
    QTest::keyClick(w_->reviewButtons[0], Qt::Key_Right);
    EXPECT_EQ(w_->reviewFilter(), ReviewFilter::Wrong);
    EXPECT_EQ(w_->focusWidget(), w_->reviewButtons[1]);
    QTest::keyClick(w_->reviewButtons[1], Qt::Key_Left);
    EXPECT_EQ(w_->reviewFilter(), ReviewFilter::All);

    // Under 全部 the part rules hold back nothing, and pages are the handed-in pages.
    const qsizetype shownBefore = messages_.shown.size();
    w_->jumpTo(1);
    EXPECT_EQ(w_->currentPage, 1);
    EXPECT_EQ(messages_.shown.size(), shownBefore);
    const auto pageText = [&] {
        return w_->pageView->evaluate(QStringLiteral("document.body.innerText")).toString();
    };
    EXPECT_FALSE(pageText().contains(QStringLiteral("答案解析：")));

    // Each filter walks exactly its items, its pages explained where the paper explains them.
    const struct {
        int button;
        QList<int> items;
    } filters[] = {{1, {2, 5}}, {2, {firstCase + 1, lastCase}}, {3, {1, 2}}};
    for (const auto& f : filters) {
        SCOPED_TRACE(w_->reviewButtons[f.button]->text().toStdString());
        QTest::mouseClick(w_->reviewButtons[f.button], Qt::LeftButton);
        EXPECT_EQ(w_->reviewItems(), f.items);
        QList<int> walked{w_->currentPage};
        while (w_->nextButton->isEnabled()) {
            w_->showNext();
            walked << w_->currentPage;
        }
        EXPECT_EQ(walked, f.items);
        EXPECT_FALSE(w_->navigatorButton(f.items.first() == 1 ? 3 : 1)->isEnabled());
        const QString explanation =
            db().scalar(QStringLiteral("select explain_value from ICOM_Person_Machine where "
                                       "level_type in (1,98,93,97) and lsid=?"),
                        {f.items.last()})
                .toString();
        if (!explanation.isEmpty() && explanation != QStringLiteral("略")) {
            EXPECT_TRUE(waitFor([&] { return pageText().contains(QStringLiteral("答案解析：")); }));
        }
        w_->showPrevious();
        EXPECT_EQ(w_->currentPage, f.items[f.items.size() - 2]);
    }
}

// Leaving before the hand-in asks first and keeps the paper with its answers, flags, page and
// time; 人机对话 then offers to go on with it or to draw a new one.
TEST_F(ExamWindowTest, APaperLeftBeforeItsHandInCanBeTakenUpAgain) {
    open();
    ASSERT_TRUE(w_);
    const QString paper = db().scalar(QStringLiteral("select group_concat(level_id) from "
                                                     "ICOM_Person_Machine"))
                              .toString();
    tick(1, "A");
    ASSERT_TRUE(waitFor([&] { return answerOf(1) == QStringLiteral("A"); }));
    w_->jumpTo(2);
    w_->toggleFlag();
    w_->setSecondsLeft(5000);

    messages_.answers = {2};
    w_->close();
    EXPECT_TRUE(messages_.shown.last().startsWith(QStringLiteral("ask: 试卷还没有交卷")));
    EXPECT_TRUE(w_->isVisible());
    messages_.answers = {1};
    w_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w_.isNull();
    }));

    messages_.answers = {1};  // go on with it
    room_.enter();
    EXPECT_EQ(messages_.shown.last(),
              QStringLiteral("choose: 上次的模拟考试还没有交卷：已答 1 题，剩余 84 分钟。\r"
                             "确定：继续作答这份试卷。 | 放弃它，抽取新试卷"));
    w_ = room_.examWindow();
    ASSERT_TRUE(w_);
    EXPECT_FALSE(room_.loginScreen());
    EXPECT_EQ(db().scalar(QStringLiteral("select group_concat(level_id) from "
                                         "ICOM_Person_Machine"))
                  .toString(),
              paper);
    EXPECT_EQ(w_->currentPage, 2);
    EXPECT_TRUE(HasNavigatorFlag(w_->navigatorButton(2)));
    EXPECT_FALSE(HasNavigatorFlag(w_->navigatorButton(1)));
    EXPECT_EQ(w_->answeredCount->text(), QStringLiteral("1"));
    EXPECT_LE(w_->secondsLeft(), 5000);
    EXPECT_GE(w_->secondsLeft(), 4990);
    EXPECT_EQ(w_->minutesLeft->text(), QStringLiteral("84"));

    // Left again, and this time a new paper: the way in leads through the login screen.
    messages_.answers = {1, 3};
    w_->close();
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w_.isNull();
    }));
    room_.enter();
    EXPECT_FALSE(room_.examWindow());
    ASSERT_TRUE(room_.loginScreen());
    delete room_.loginScreen();

    // A handed-in paper is not offered.
    open();
    closeReportWhenShown();
    w_->handIn();
    ASSERT_TRUE(w_->handedIn);
    const qsizetype shownBefore = messages_.shown.size();
    w_->close();  // nothing to ask either
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w_.isNull();
    }));
    room_.enter();
    EXPECT_EQ(messages_.shown.size(), shownBefore);
    EXPECT_TRUE(room_.loginScreen());
    delete room_.loginScreen();
}

// Keys alone: letters and digits answer the page, the arrows move under the part rules, F flags,
// Ctrl+Enter hands in through its check; after the hand-in the keys only move.
TEST_F(ExamWindowTest, KeysAloneAnswerMoveFlagAndHandIn) {
    open();
    ASSERT_TRUE(w_);
    QWidget* page = w_->pageView->focusProxy();
    ASSERT_TRUE(page);
    QTest::keyClick(page, Qt::Key_2);
    ASSERT_TRUE(waitFor([&] { return answerOf(1) == QStringLiteral("B"); }));
    QTest::keyClick(page, Qt::Key_Right);
    EXPECT_EQ(w_->currentPage, 2);
    QTest::keyClick(page, Qt::Key_D, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return answerOf(2) == QStringLiteral("D"); }));
    QTest::keyClick(page, Qt::Key_F);
    EXPECT_TRUE(w_->isFlagged(2));
    QTest::keyClick(page, Qt::Key_Left);
    EXPECT_EQ(w_->currentPage, 1);
    // A click on the bar leaves the keys where they were; keys on the window move as well.
    QTest::mouseClick(w_->nextButton, Qt::LeftButton);
    EXPECT_EQ(w_->currentPage, 2);
    EXPECT_NE(w_->focusWidget(), w_->nextButton);
    QTest::keyClick(w_, Qt::Key_Left);
    EXPECT_EQ(w_->currentPage, 1);
    QTest::keyClick(page, Qt::Key_Right);
    EXPECT_EQ(w_->currentPage, 2);
    // The part rules hold for keys as for the buttons.
    w_->jumpTo(20);
    QTest::keyClick(page, Qt::Key_Right);
    EXPECT_EQ(w_->currentPage, 20);
    EXPECT_EQ(messages_.shown.last(),
              QStringLiteral("info: 请答完您所答的题型，才允许答下一个题型"));

    messages_.answers = {2};
    QTest::keyClick(page, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(messages_.shown.last().startsWith(QStringLiteral("choose: 已答 2 题")));
    EXPECT_FALSE(w_->handedIn);
    closeReportWhenShown();
    QTest::keyClick(page, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_TRUE(w_->handedIn);
    QTest::keyClick(page, Qt::Key_C);
    pause(300);
    EXPECT_EQ(answerOf(20), QString());
    QTest::keyClick(page, Qt::Key_Left);
    EXPECT_EQ(w_->currentPage, 19);
}

}  // namespace
