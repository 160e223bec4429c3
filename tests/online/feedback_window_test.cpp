/*
 * Tests the feedback window over a program folder whose bank holds single-choice question 7 with
 * two options. RecordingSender records each report the window sends and answers with the result
 * each test picks, and RecordingPresenter collects the messages shown. open waits until the
 * question's page has loaded, and kept reads the locally stored report row. The tests cover a
 * report kept across a failed send, a second click during a send and a send that never ends.
 */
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

// Unlike waitFor, runs the event loop for a fixed 300 ms, so a test can check that something did
// not happen.
void letEventsRun() {
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

class FeedbackWindowTest : public ::testing::Test {
protected:
    FeedbackWindowTest() : folder_(kBank) {}

    // A window on question 7 of a single-choice section, once its question and kept report show.
    std::unique_ptr<FeedbackWindow> open(const FeedbackSender& sender) {
        // Question 7 of section kind 1, which the kept rows and sent reports below show as
        // LEVEL_ID 7 and LEVEL_TYPE 1.
        auto w = std::make_unique<FeedbackWindow>(app_, QuestionContext{7, 1, 10},
                                                  QStringLiteral("执业药师 · 测试科目"),
                                                  QStringLiteral("第一节"));
        w->connection = QStringLiteral("DSN=feedback");
        w->sender = sender;
        w->show();
        // The page counts as shown once the view is idle and the result_7 div carries value
        // "error".
        EXPECT_TRUE(waitFor([&] {
            return !w->questionView->busy() &&
                   w->questionView->attribute(QStringLiteral("result_7"),
                                              QStringLiteral("value")) == QStringLiteral("error");
        }));
        return w;
    }
    // One character per box, in the order of the flags and of the kept columns, from
    // image_not_show to repeat_problem.
    static QString ticks(const FeedbackWindow& w) {
        QString out;
        for (const CategoryBox* box :
             {w.pictureMissingBox, w.outsideSyllabusBox, w.outsideSubjectBox, w.outdatedBox,
              w.typoBox, w.explanationOffStemBox, w.explanationPictureMissingBox,
              w.explanationContradictsAnswerBox, w.explanationTypoBox, w.repeatedBox})
            out += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    std::string kept() {
        return StoredRows(folder_.dm->db(),
                          "LEVEL_ID,LEVEL_TYPE,image_not_show,not_in_outline,not_in_subject,"
                          "old_problem,error_word,train_not_stem,train_not_image,"
                          "train_not_answer,train_error_word,repeat_problem,FEEDBACK_CONTENT",
                          "TBL_ERROR_FEEDBACK");
    }

    ProgramFolder folder_;
    RecordingPresenter messages_;
    // Initialised after folder_ and messages_ because it is declared after them, and it needs
    // both.
    AppContext app_ = folder_.context(messages_);
};

// The failing send still keeps the report, so the next window opens with the same ticks and note.
// After the successful second send, the kept row matches the sent flags, with repeated cleared.
TEST_F(FeedbackWindowTest, AReportKeptWhenSendingFailsIsShownAtTheNextOpening) {
    const RecordingSender recorder;
    {
        auto w = open(recorder.sender(1, QStringLiteral("login refused")));
        EXPECT_EQ(ticks(*w), QStringLiteral("0000000000"));
        w->outsideSyllabusBox->click();
        w->repeatedBox->click();
        w->noteEdit->setPlainText(QStringLiteral("选项'B'有错字"));
        w->okButton->click();
        ASSERT_TRUE(waitFor([&] { return !w->isVisible(); }));
    }
    EXPECT_EQ(messages_.shown, QStringList{QStringLiteral("info: 错题反馈失败！")});
    EXPECT_EQ(kept(), "7 1 0 1 0 0 0 0 0 0 0 1 选项'B'有错字");

    auto w = open(recorder.sender());
    EXPECT_EQ(ticks(*w), QStringLiteral("0100000001"));
    EXPECT_EQ(w->noteEdit->toPlainText(), QStringLiteral("选项'B'有错字"));
    w->repeatedBox->click();
    w->okButton->click();
    ASSERT_TRUE(waitFor([&] { return !w->isVisible(); }));
    EXPECT_EQ(messages_.shown.last(), QStringLiteral("info: 错题反馈成功！"));
    EXPECT_EQ(kept(), "7 1 0 1 0 0 0 0 0 0 0 0 选项'B'有错字");
    const QList<FeedbackReport> sent = recorder.reports();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].subjectTitle, QStringLiteral("执业药师 · 测试科目"));
    EXPECT_EQ(sent[1].lastSectionTitle, QStringLiteral("第一节"));
    EXPECT_EQ(sent[1].flags, (std::array<int, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sent[1].note, QStringLiteral("选项'B'有错字"));
    EXPECT_EQ(sent[1].questionId, 7);
    EXPECT_EQ(sent[1].sectionKind, 1);
}

// The held send keeps the window busy. A direct confirm must add no second report, and once the
// window is gone the finished send shows no message. The report was already kept, with an empty
// note.
TEST_F(FeedbackWindowTest, TakesNoSecondClickWhileSendingAndMayBeClosedMeanwhile) {
    const RecordingSender recorder;
    auto w = open(recorder.sender(0, {}, true));
    w->okButton->click();
    ASSERT_TRUE(waitFor([&] { return recorder.reports().size() == 1; }));
    EXPECT_TRUE(w->sending());
    EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(w->okButton->isEnabled());
    EXPECT_FALSE(w->cancelButton->isEnabled());
    w->confirm();  // as if a click got through
    letEventsRun();
    EXPECT_EQ(recorder.reports().size(), 1);

    w->close();
    w.reset();  // the opener frees the window it showed
    recorder.release();
    letEventsRun();  // the send ends, with no window to report it
    EXPECT_TRUE(messages_.shown.isEmpty());
    EXPECT_EQ(kept(), "7 1 0 0 0 0 0 0 0 0 0 0 ");
}

// The held send never answers, so after the 500 ms deadline the window closes, reports failure and
// keeps the note.
TEST_F(FeedbackWindowTest, TheCandidateHearsOfASendThatHangsAtTheDeadline) {
    const RecordingSender recorder;
    auto w = open(recorder.sender(0, {}, true));
    w->deadline = std::chrono::milliseconds(500);
    w->noteEdit->setPlainText(QStringLiteral("图片不显示"));
    w->okButton->click();
    ASSERT_TRUE(waitFor([&] { return !w->isVisible(); }));
    EXPECT_EQ(messages_.shown, QStringList{QStringLiteral("info: 错题反馈失败！")});
    EXPECT_EQ(kept(), "7 1 0 0 0 0 0 0 0 0 0 0 图片不显示");
}

}  // namespace
