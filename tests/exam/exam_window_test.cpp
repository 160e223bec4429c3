#include "exam_window.h"
#include "login_screens.h"
#include "main_window.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "scoring.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

// The exam window on a paper drawn from the demo bank, offscreen, the pages in the real engine.
class ExamWindow : public ::testing::Test {
protected:
    ExamWindow() : folder_(ProgramFolder::Demo{}) {}
    void open() {
        OpenExamWindow();
        w_ = Frm_PeopleMachineMain;
    }
    ~ExamWindow() override { delete w_; }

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
    void run(const QString& script) { w_->wb1->runScript(script); }
    // Clicks the option of the page's item with this letter, as the candidate does.
    void tick(int lsid, const char* letter) {
        run(QStringLiteral("document.querySelector('input[name=answer_%1][value=%2]').click()")
                .arg(lsid)
                .arg(QLatin1String(letter)));
    }
    // Closes the score report as the candidate does, once it shows.
    void closeReportWhenShown() {
        auto* poll = new QTimer(w_);
        QObject::connect(poll, &QTimer::timeout, [this, poll] {
            if (!Frm_Knowledge || !Frm_Knowledge->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            reportRows_ = Frm_Knowledge->RzDBGrid1->rowCount();
            Frm_Knowledge->SpeedButton1Click();
        });
        poll->start(20);
    }

    ProgramFolder folder_;
    RecordingPresenter messages_;
    QPointer<TFrm_PeopleMachineMain> w_;
    int reportRows_ = -1;
};

TEST_F(ExamWindow, TheMainWindowLeadsThroughBothScreensToOneExamAtATime) {
    TFrm_Main main;
    Frm_Main = &main;
    main.show();
    main.ImgPeopleMachineClick();
    ASSERT_TRUE(Frm_PeopleMachineLogin);
    Frm_PeopleMachineLogin->RzBitBtn1Click();
    ASSERT_TRUE(Frm_PeopleMachineType);
    Frm_PeopleMachineType->SpeedButton2Click();
    w_ = Frm_PeopleMachineMain;
    ASSERT_TRUE(w_);
    ASSERT_EQ(messages_.shown.size(), 2);
    // Both screens closed and went.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Frm_PeopleMachineLogin.isNull());
    EXPECT_TRUE(Frm_PeopleMachineType.isNull());
    // Its first page is there, under the messages.
    EXPECT_EQ(w_->wb1->attribute(QStringLiteral("useranswer_1"), QStringLiteral("value")),
              QStringLiteral("none"));

    // A second click brings this exam back instead of drawing a paper under it.
    const QString paper = db().scalar(QStringLiteral("select group_concat(level_id) from "
                                                     "ICOM_Person_Machine"))
                              .toString();
    main.ImgPeopleMachineClick();
    EXPECT_TRUE(Frm_PeopleMachineLogin.isNull());
    EXPECT_EQ(Frm_PeopleMachineMain, w_);
    EXPECT_EQ(db().scalar(QStringLiteral("select group_concat(level_id) from "
                                         "ICOM_Person_Machine"))
                  .toString(),
              paper);
}

TEST_F(ExamWindow, AnswersAreRecordedAsGivenAndTheHandInScoresThem) {
    open();
    ASSERT_TRUE(w_);
    EXPECT_EQ(w_->NowPageCount, 1);
    EXPECT_FALSE(w_->btn_Prev->isEnabled());
    EXPECT_EQ(w_->Lbl_Total->text(), QStringLiteral("/%1").arg(value(QStringLiteral(
                                         "select count(*) from ICOM_Person_Machine where "
                                         "level_type in (1,98,93,97)"))));

    // Part 1 cannot be left unfinished.
    w_->BtnOnclick(25);
    EXPECT_EQ(messages_.shown.last(),
              QStringLiteral("info: 请答完您所答的题型，才允许答下一个题型"));
    EXPECT_EQ(w_->NowPageCount, 1);

    for (int n = 1; n <= 20; ++n) {
        ASSERT_EQ(w_->NowPageCount, n);
        tick(n, n % 2 ? "A" : "B");
        ASSERT_TRUE(waitFor([&] { return answerOf(n) == QLatin1String(n % 2 ? "A" : "B"); }));
        if (n < 20)
            w_->btn_NextClick();
    }
    EXPECT_EQ(w_->Lbl_Curr_Total->text(), QStringLiteral("20"));
    const int shownBefore = int(messages_.shown.size());
    w_->btn_NextClick();  // into part 2: its notice, then its first page
    EXPECT_EQ(messages_.shown.size(), shownBefore + 1);
    EXPECT_TRUE(messages_.shown.last().startsWith(QStringLiteral("info: 提示：")));
    EXPECT_EQ(w_->NowPageCount, 21);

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
    w_->BtnOnclick(firstCase);
    ASSERT_EQ(w_->NowPageCount, firstCase);
    tick(firstCase, "C");
    tick(firstCase, "A");
    ASSERT_TRUE(waitFor([&] { return answerOf(firstCase) == QStringLiteral("AC"); }));
    const int last = caseWith("max", "B");
    w_->BtnOnclick(pages(97).second);  // within the part: allowed, answered or not
    EXPECT_FALSE(w_->btn_Next->isEnabled());
    w_->BtnOnclick(last);
    EXPECT_EQ(w_->NowPageCount, last);
    EXPECT_TRUE(w_->btn_Prev->isEnabled());

    closeReportWhenShown();
    w_->btn5Click();
    EXPECT_TRUE(w_->JiaoJuan_Flag);
    const QVector<KnowledgeScore> scores = KnowledgeScores(db());
    ASSERT_EQ(scores.size(), 4);
    EXPECT_EQ(reportRows_, 4);
    EXPECT_EQ(scores[0].PROBLEM_TOTAL, 20);
    EXPECT_EQ(scores[0].RIGHT_TOTAL,
              value(QStringLiteral(
                  "select count(*) from ICOM_Person_Machine where level_type=1 and IF_TRUE=1")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbl_collect where FUNCTION_TYPE=3")),
              value(QStringLiteral("select count(distinct level_id) from ICOM_Person_Machine "
                                   "where IF_TRUE=2 and level_type in (1,98,93,97)")));
    EXPECT_EQ(w_->Lbl_right->text(), QStringLiteral("正确"));

    // After hand-in a click records nothing.
    tick(last, "B");
    QTimer settle;
    settle.setSingleShot(true);
    settle.start(300);
    waitFor([&] { return !settle.isActive(); });
    EXPECT_EQ(answerOf(last), QString());
    EXPECT_TRUE(
        w_->wb1->evaluate(QStringLiteral("document.querySelector('input[value=B]').checked"))
            .toBool());
    w_->btn5Click();
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 已交卷，不允许重复交卷！"));
}

// The room may be left at any moment: while its first page loads, or while an answer is read.
TEST_F(ExamWindow, ClosingAtAnyMomentRecordsNothingMore) {
    QTimer::singleShot(0, [] { Frm_PeopleMachineMain->close(); });  // inside the first load
    open();
    const auto gone = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w_.isNull();
    };
    ASSERT_TRUE(waitFor(gone));

    open();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (w_ && w_->wb1->waiting())
            w_->close();
    });
    tick(1, "A");
    closer.start(0);
    ASSERT_TRUE(waitFor(gone));
    EXPECT_EQ(value(QStringLiteral("select count(*) from ICOM_Person_Machine where IF_TRUE<>0")),
              0);
}

TEST_F(ExamWindow, TheCountdownHandsInAtZero) {
    open();
    ASSERT_TRUE(w_);
    EXPECT_EQ(w_->Label9->text(), QStringLiteral("120"));
    w_->tmrtime1Timer();
    EXPECT_EQ(w_->Label9->text(), QStringLiteral("119"));
    closeReportWhenShown();
    w_->Label9->setText(QStringLiteral("1"));
    w_->tmr1.setInterval(10);
    ASSERT_TRUE(waitFor([&] { return w_->JiaoJuan_Flag; }));
    EXPECT_FALSE(w_->tmr1.isActive());
    EXPECT_EQ(reportRows_, 4);
    w_->btn5Click();
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 已交卷，不允许重复交卷！"));
}

}  // namespace
