/*
 * Tests two things against a markup fixture database that SetUp builds afresh for each test. The
 * first is how FeedbackBody renders a question's page for each section kind. The second is how
 * SaveLocalFeedback and LoadLocalFeedback keep a report. The expected HTML is assembled by the
 * small helpers question, option and stem, so a change in the rendered markup shows up as a plain
 * string mismatch. Each test owns its temporary folder and database, so rows inserted by one test
 * never reach another.
 */
#include "feedback_local.h"
#include "feedback_markup.h"

#include "database.h"
#include "markup_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class FeedbackReportTest : public ::testing::Test {
protected:
    // The fixture file lives inside dir_, so it is removed together with the folder when the test
    // object is destroyed.
    void SetUp() override { MakeMarkupFixture(db_, dir_.filePath(QStringLiteral("fixture.db3"))); }

    // Declared before db_, so the folder is created before the database opens and is destroyed
    // only after db_ has closed the file inside it.
    QTemporaryDir dir_;
    kv::Database db_;
};

// The pieces of the report's page, written out independently of the code under test.
QString question(const QString& id, const QString& code, const QString& text) {
    // The trailing hidden div with id result_<id> and value "error" is the element that the window
    // test waits for once a page has loaded.
    return QStringLiteral("<span id=problem_") + id + QStringLiteral("><p>") + code +
           QStringLiteral("、&nbsp&nbsp") + text +
           QStringLiteral(R"(</p><div  style="DISPLAY: none" value="error" id="result_)") + id +
           QStringLiteral(R"("></div></span>)");
}
// An option of a question on its own (two blanks before the name) or under a stem (one).
enum class Under { None, Stem };
// The input's name carries the question id, while its id attribute carries the option's own row
// id. The letter appears twice, once as the value and once as the visible label.
QString option(Under under, const char* type, const QString& id, const QString& qid,
               const QString& letter, const QString& text) {
    return QStringLiteral(R"(<input  style="cursor:hand;")") +
           (under == Under::None ? QStringLiteral("  ") : QStringLiteral(" ")) +
           QStringLiteral(R"(name="answer_)") + id + QStringLiteral(R"("  id="answer_select_)") +
           qid + QStringLiteral(R"(" type=")") + QLatin1String(type) +
           QStringLiteral(R"(" value=")") + letter + QStringLiteral(R"(" />)") + letter +
           QStringLiteral("、") + text + QStringLiteral("</br></br>");
}
QString stem(const QString& text) {
    return QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

// Each case gives a section kind, a row id and the exact page expected. An empty expected page
// means the row renders nothing for that kind.
TEST_F(FeedbackReportTest, PageShowsTheQuestionBySectionKind) {
    // A case whose stem takes several answers.
    db_.exec(QStringLiteral(
        "insert into ICOM_ALL_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,UPPER_LEVEL_ID,"
        "level_type) values (700,12,'病例丙',5,-1,1),(701,12,'丙一',5,700,1);"
        "insert into ICOM_ALL_QUESTION_TABLE values (27,701,'B','s',0),(28,701,'A','t',1);"));
    // A matching question renders its group's choices, then a select control whose options run
    // from the "daan" placeholder through A to E here, even though the group text lists only A and
    // B.
    const QString matching = QStringLiteral(
        R"(<p><div style="font-size:18px">A．甲<br>B．乙</p></div><div id = point_1></div>)"
        R"(<select name="cars" onchange=B_radio_select(this);window.location.href('http://stat1_301') id="problem_301">)"
        R"( <option value="daan" selected>答案 <option value="A">A <option value="B">B )"
        R"(<option value="C">C <option value="D">D <option value="E">E </select><span>1、)"
        R"(&nbsp&nbsp配一</span><div  style="DISPLAY: none" value="error" id="result_301">)"
        R"(</div></span>)");
    // Id is qint64 to match the question ids that FeedbackBody takes.
    const struct {
        int kind;
        qint64 id;
        QString page;
    } cases[] = {
        {1, 1,
         question(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("甲问")) +
             option(Under::None, "radio", QStringLiteral("1"), QStringLiteral("1"),
                    QStringLiteral("A"), QStringLiteral("a1")) +
             option(Under::None, "radio", QStringLiteral("1"), QStringLiteral("2"),
                    QStringLiteral("B"), QStringLiteral("b1")) +
             option(Under::None, "radio", QStringLiteral("1"), QStringLiteral("3"),
                    QStringLiteral("C"), QStringLiteral("c1"))},
        {2, 1,
         question(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("多问")) +
             option(Under::None, "checkbox", QStringLiteral("1"), QStringLiteral("12"),
                    QStringLiteral("A"), QStringLiteral("ma")) +
             option(Under::None, "checkbox", QStringLiteral("1"), QStringLiteral("13"),
                    QStringLiteral("B"), QStringLiteral("mb")) +
             option(Under::None, "checkbox", QStringLiteral("1"), QStringLiteral("11"),
                    QStringLiteral("C"), QStringLiteral("mc"))},
        // Under a stem of level_type 0: one answer.
        {3, 101,
         stem(QStringLiteral("病例甲")) +
             question(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("甲一")) +
             option(Under::Stem, "radio", QStringLiteral("101"), QStringLiteral("21"),
                    QStringLiteral("A"), QStringLiteral("x")) +
             option(Under::Stem, "radio", QStringLiteral("101"), QStringLiteral("22"),
                    QStringLiteral("B"), QStringLiteral("y"))},
        {3, 701,
         stem(QStringLiteral("病例丙")) +
             question(QStringLiteral("701"), QStringLiteral("5"), QStringLiteral("丙一")) +
             option(Under::Stem, "checkbox", QStringLiteral("701"), QStringLiteral("28"),
                    QStringLiteral("A"), QStringLiteral("t")) +
             option(Under::Stem, "checkbox", QStringLiteral("701"), QStringLiteral("27"),
                    QStringLiteral("B"), QStringLiteral("s"))},
        // Mixed past papers, by the row's own kind.
        {4, 600,
         question(QStringLiteral("600"), QStringLiteral("1"), QStringLiteral("单甲")) +
             option(Under::None, "radio", QStringLiteral("600"), QStringLiteral("61"),
                    QStringLiteral("A"), QStringLiteral("o1")) +
             option(Under::None, "radio", QStringLiteral("600"), QStringLiteral("62"),
                    QStringLiteral("B"), QStringLiteral("o2"))},
        {4, 601,
         question(QStringLiteral("601"), QStringLiteral("2"), QStringLiteral("多甲")) +
             option(Under::None, "checkbox", QStringLiteral("601"), QStringLiteral("63"),
                    QStringLiteral("A"), QStringLiteral("p1")) +
             option(Under::None, "checkbox", QStringLiteral("601"), QStringLiteral("64"),
                    QStringLiteral("B"), QStringLiteral("p2"))},
        {4, 611,
         stem(QStringLiteral("材料甲")) +
             question(QStringLiteral("611"), QStringLiteral("5"), QStringLiteral("成员一")) +
             option(Under::Stem, "radio", QStringLiteral("611"), QStringLiteral("65"),
                    QStringLiteral("A"), QStringLiteral("q1"))},
        {4, 621,
         stem(QStringLiteral("材料乙")) +
             question(QStringLiteral("621"), QStringLiteral("7"), QStringLiteral("成员三")) +
             option(Under::Stem, "checkbox", QStringLiteral("621"), QStringLiteral("67"),
                    QStringLiteral("A"), QStringLiteral("r1")) +
             option(Under::Stem, "checkbox", QStringLiteral("621"), QStringLiteral("68"),
                    QStringLiteral("B"), QStringLiteral("r2"))},
        {4, 640, QString()},  // a matching group of the paper: another row kind
        {8, 301, matching},
    };
    // The streamed kind and id name the failing case, because every case shares the same EXPECT
    // line.
    for (const auto& c : cases)
        EXPECT_EQ(FeedbackBody(db_, c.kind, c.id), c.page) << "kind " << c.kind << " id " << c.id;
}

// Saving twice for the same question and section kind must leave a single row holding the second
// report's values. The first note contains a quote, so it must survive the first save.
TEST_F(FeedbackReportTest, AReportIsKeptInOneRowPerQuestionAndKind) {
    FeedbackReport report;
    // The ten flags map in order onto image_not_show through repeat_problem, the column list used
    // by StoredRows below.
    report.flags = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    report.note = QStringLiteral("图片'看不见");
    report.questionId = 101;
    report.sectionKind = 3;
    // Nothing is stored yet, so the load yields an empty result.
    EXPECT_FALSE(LoadLocalFeedback(db_, 101, 3));
    SaveLocalFeedback(db_, report);
    report.flags = {0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    report.note = QStringLiteral("改过了");
    SaveLocalFeedback(db_, report);

    // Traced from the second flags {0,1,0,0,0,0,0,0,1,0}: not_in_outline and train_error_word are
    // 1 and every other flag column is 0, followed by the second note.
    EXPECT_EQ(StoredRows(db_,
                         "LEVEL_ID,LEVEL_TYPE,image_not_show,not_in_outline,not_in_subject,"
                         "old_problem,error_word,train_not_stem,train_not_image,train_not_answer,"
                         "train_error_word,repeat_problem,FEEDBACK_CONTENT",
                         "TBL_ERROR_FEEDBACK"),
              "101 3 0 1 0 0 0 0 0 0 1 0 改过了");
    // Loading returns the flags and note exactly as last saved.
    const auto kept = LoadLocalFeedback(db_, 101, 3);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->flags, report.flags);
    EXPECT_EQ(kept->note, report.note);
}

}  // namespace
