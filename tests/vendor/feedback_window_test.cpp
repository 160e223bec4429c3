#include "feedback_window.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "recording_sender.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

constexpr char kBank[] = R"SQL(
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE) values (7,10,'青霉素的作用',1);
insert into ICOM_RADIO_QUESTION_TABLE values (1,7,'A','抑制细胞壁合成',1),(2,7,'B','抑制蛋白质合成',0);
)SQL";

// Runs events for a fixed 300 ms rather than until a condition holds, for checks that something
// did not happen.
void letEventsRun() {
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

class FeedbackWindow : public ::testing::Test {
protected:
    FeedbackWindow() : folder_(kBank) {}

    // A window on question 7 of a single-choice section, once its question and kept report show.
    std::unique_ptr<TFrm_Feedback> open(const FeedbackSender& sender) {
        auto w = std::make_unique<TFrm_Feedback>(QuestionContext{7, 1, 10},
                                                 QStringLiteral("执业药师 · 测试科目"),
                                                 QStringLiteral("第一节"));
        w->connection = QStringLiteral("DSN=feedback");
        w->sender = sender;
        w->show();
        // The wait ends only once the page has stopped loading and element result_7 has the value
        // "error", read through the view's attribute().
        EXPECT_TRUE(waitFor([&] {
            return !w->Wb_ErrorProblem->busy() &&
                   w->Wb_ErrorProblem->attribute(QStringLiteral("result_7"),
                                                 QStringLiteral("value")) ==
                       QStringLiteral("error");
        }));
        return w;
    }
    // The ten boxes are read in a fixed order, one digit each, so "0100000001" means the second
    // and the tenth boxes, not_in_outline and repeat_problem, are ticked.
    static QString ticks(const TFrm_Feedback& w) {
        QString out;
        for (const CategoryBox* box :
             {w.ck_image_not_show, w.ck_not_in_outline, w.ck_not_in_subject, w.ck_old_problem,
              w.ck_error_word, w.ck_train_not_stem, w.ck_train_not_image, w.ck_train_not_answer,
              w.ck_train_error_word, w.ck_repeat_problem})
            out += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    // The columns are listed so that a kept row reads as question id, type, the ten flags in the
    // same order as ticks(), and the text; an empty text leaves a trailing space.
    std::string kept() {
        return StoredRows(folder_.dm->db(),
                          "LEVEL_ID,LEVEL_TYPE,image_not_show,not_in_outline,not_in_subject,"
                          "old_problem,error_word,train_not_stem,train_not_image,"
                          "train_not_answer,train_error_word,repeat_problem,FEEDBACK_CONTENT",
                          "TBL_ERROR_FEEDBACK");
    }

    ProgramFolder folder_;
    RecordingPresenter messages_;
};

TEST_F(FeedbackWindow, AReportKeptWhenSendingFailsIsShownAtTheNextOpening) {
    const RecordingSender recorder;
    {
        // The sender ends with exit code 1, which the test expects to be reported as a failure
        // while the ticks and the text are still kept.
        auto w = open(recorder.sender(1, QStringLiteral("login refused")));
        EXPECT_EQ(ticks(*w), QStringLiteral("0000000000"));
        w->ck_not_in_outline->click();
        w->ck_repeat_problem->click();
        w->Memo1->setPlainText(QStringLiteral("选项'B'有错字"));
        w->SpeedButton1->click();
        ASSERT_TRUE(waitFor([&] { return !w->isVisible(); }));
    }
    EXPECT_EQ(messages_.shown, QStringList{QStringLiteral("info: 错题反馈失败！")});
    EXPECT_EQ(kept(), "7 1 0 1 0 0 0 0 0 0 0 1 选项'B'有错字");

    auto w = open(recorder.sender());
    EXPECT_EQ(ticks(*w), QStringLiteral("0100000001"));
    EXPECT_EQ(w->Memo1->toPlainText(), QStringLiteral("选项'B'有错字"));
    // Clicking repeat_problem again unticks it, so the second send carries only not_in_outline,
    // and the kept row is overwritten rather than a second one being added.
    w->ck_repeat_problem->click();
    w->SpeedButton1->click();
    ASSERT_TRUE(waitFor([&] { return !w->isVisible(); }));
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 错题反馈成功！"));
    EXPECT_EQ(kept(), "7 1 0 1 0 0 0 0 0 0 0 0 选项'B'有错字");
    const QList<FeedbackReport> sent = recorder.reports();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].xueke, QStringLiteral("执业药师 · 测试科目"));
    EXPECT_EQ(sent[1].first_Row1, QStringLiteral("第一节"));
    EXPECT_EQ(sent[1].flags, (std::array<int, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1].FEEDBACK_CONTENT, QStringLiteral("选项'B'有错字"));
    EXPECT_EQ(sent[1].LEVEL_ID, 7);
    EXPECT_EQ(sent[1].LEVEL_TYPE, 1);
}

TEST_F(FeedbackWindow, TakesNoSecondClickWhileSendingAndMayBeClosedMeanwhile) {
    const RecordingSender recorder;
    auto w = open(recorder.sender(0, {}, true));
    w->SpeedButton1->click();
    ASSERT_TRUE(waitFor([&] { return recorder.reports().size() == 1; }));
    EXPECT_TRUE(w->sending());
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(w->SpeedButton1->isEnabled());
    EXPECT_FALSE(w->SpeedButton2->isEnabled());
    w->SpeedButton1Click();  // as if a click got through
    letEventsRun();
    EXPECT_EQ(recorder.reports().size(), 1);

    w->close();
    w.reset();  // the opener frees the window it showed
    recorder.release();
    letEventsRun();  // the send ends, with no window to report it
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(kept(), "7 1 0 0 0 0 0 0 0 0 0 0 ");
}

TEST_F(FeedbackWindow, TheCandidateHearsOfASendThatHangsAtTheDeadline) {
    const RecordingSender recorder;
    auto w = open(recorder.sender(0, {}, true));
    w->deadline = std::chrono::milliseconds(500);
    w->Memo1->setPlainText(QStringLiteral("图片不显示"));
    w->SpeedButton1->click();
    ASSERT_TRUE(waitFor([&] { return !w->isVisible(); }));
    EXPECT_EQ(messages_.shown, QStringList{QStringLiteral("info: 错题反馈失败！")});
    EXPECT_EQ(kept(), "7 1 0 0 0 0 0 0 0 0 0 0 图片不显示");
}

}  // namespace
