/*
 * Loads real practice pages, built from a demo bank, into a WebBrowserView and answers them
 * through script as a candidate would. The bank is built once for the whole suite. Each test opens
 * it, sizes the view and installs a navigation handler that records the answer links the page
 * follows. For each kind in kTargets the test builds and loads the page for the lowest section of
 * that kind. It then looks up the first answerable question and its right letters with the
 * target's SQL, answers right and then wrong, and checks the reported links and the question's
 * result_ value.
 */
#include "action_link.h"
#include "bank_builder.h"
#include "bank_connection.h"
#include "database.h"
#include "page_document.h"
#include "practice_builders.h"
#include "web_browser_view.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The first answerable question of a section of each kind in the demo bank, with its answer.
struct Target {
    int kind;
    const char* question;  // selects LEVEL_ID, LEVEL_CODE and the right answer
    bool dropDown;
};

// For choice kinds, the right answer is the codes of the right options joined without a separator
// in code order, so options A and D give AD. Kinds 8 and 9 read the stored ANSWER, trimmed for
// kind 9, and kind 9 only takes items whose Answer_Count is positive.
const Target kTargets[] = {
    {1,
     "select q.LEVEL_ID, q.LEVEL_CODE, (select group_concat(QUESTION_CODE,'') from (select * from "
     "ICOM_RADIO_QUESTION_TABLE o where o.LEVEL_ID=q.LEVEL_ID and IF_RIGHT=1 order by "
     "QUESTION_CODE)) "
     "from ICOM_RADIO_LEVEL_TABLE q where TREE_ID=? order by config_id, LEVEL_CODE limit 1",
     false},
    {2,
     "select q.LEVEL_ID, q.LEVEL_CODE, (select group_concat(QUESTION_CODE,'') from (select * from "
     "ICOM_CHECK_QUESTION_TABLE o where o.LEVEL_ID=q.LEVEL_ID and IF_RIGHT=1 order by "
     "QUESTION_CODE)) "
     "from ICOM_CHECK_LEVEL_TABLE q where TREE_ID=? order by config_id, LEVEL_CODE limit 1",
     false},
    {3,
     "select q.LEVEL_ID, q.LEVEL_CODE, (select group_concat(QUESTION_CODE,'') from (select * from "
     "ICOM_ALL_QUESTION_TABLE o where o.LEVEL_ID=q.LEVEL_ID and IF_RIGHT=1 order by "
     "QUESTION_CODE)) "
     "from ICOM_ALL_LEVEL_TABLE q where TREE_ID=? and UPPER_LEVEL_ID<>-1 order by LEVEL_CODE limit "
     "1",
     false},
    {4,
     "select q.LEVEL_ID, q.LEVEL_CODE, (select group_concat(QUESTION_CODE,'') from (select * from "
     "ICOM_EXERCISE_QUESTION_TABLE o where o.LEVEL_ID=q.LEVEL_ID and IF_RIGHT=1 order by "
     "QUESTION_CODE)) "
     "from ICOM_EXERCISE_LEVEL_TABLE q where TREE_ID=? and level_type=1 order by LEVEL_CODE limit "
     "1",
     false},
    {8,
     "select LEVEL_ID, LEVEL_CODE, ANSWER from ICOM_B_RADIO_LEVEL_TABLE where TREE_ID=? and "
     "UPPER_LEVEL_ID<>-1 order by LEVEL_CODE limit 1",
     true},
    {9,
     "select LEVEL_ID, LEVEL_CODE, trim(ANSWER) from ICOM_GB_RADIO_LEVEL_TABLE where TREE_ID=? and "
     "Answer_Count>0 order by LEVEL_CODE limit 1",
     true},
};

class PracticePages : public ::testing::Test {
protected:
    // The bank is built once for all tests. dir_ is a static pointer, so the directory and the
    // bank in it last until TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        BuildBankFromSource(QStringLiteral(KV_DEMO_SOURCE_DIR),
                            dir_->filePath(QStringLiteral("demo.db3")));
    }
    static void TearDownTestSuite() { delete dir_; }
    void SetUp() override {
        db_.open(dir_->filePath(QStringLiteral("demo.db3")), QByteArray(kBankKey));
        view_.resize(900, 700);
        // The first callback asks ParseActionLink whether the URL is a practice link. The second
        // appends each URL it receives to reported_, which the tests count and compare.
        view_.setNavigationHandler(
            {[](const QString& url) {
                 return ParseActionLink(url, LinkHost::Practice).has_value();
             },
             [this](const QString& url, const LinkValues&) { reported_ << url; }});
    }
    // The lowest section id with the given level_type, which is the same section the target's
    // query is bound to.
    qint64 sectionOf(int kind) {
        return db_
            .scalar(QStringLiteral(
                        "select min(TREE_ID) from ICOM_QUESTION_TREE_TABLE where level_type=?"),
                    {kind})
            .toLongLong();
    }
    QString value(const QString& id) { return view_.attribute(id, QStringLiteral("value")); }
    // Answers as a candidate does: ticks the letters, or picks the letter from the drop-down.
    void answer(const QString& id, const QString& letters, bool dropDown) {
        if (dropDown) {
            // Setting value from script fires no change event, so one is dispatched to run the
            // page's onchange handler.
            view_.runScript(
                QStringLiteral("var s=document.getElementById('problem_%1');s.value='%2';"
                               "s.dispatchEvent(new Event('change'));")
                    .arg(id, letters));
            return;
        }
        // Clicks the input for each letter in turn. On a checkbox, a second click on the same
        // letter unticks it.
        for (const QChar letter : letters)
            view_.runScript(
                QStringLiteral(
                    "document.querySelector('input[name=\"answer_%1\"][value=\"%2\"]').click()")
                    .arg(id, letter));
    }

    static inline QTemporaryDir* dir_ = nullptr;
    kv::Database db_;
    WebBrowserView view_;
    QStringList reported_;
};

TEST_F(PracticePages, EveryKindLoadsAndReportsEachAnswer) {
    for (const Target& t : kTargets) {
        SCOPED_TRACE(t.kind);
        const qint64 tree = sectionOf(t.kind);
        const auto body = practice::PracticePageBody(db_, t.kind, tree);
        ASSERT_TRUE(body.has_value());
        LoadPage(&view_, *body);

        kv::Query q = db_.prepare(QString::fromLatin1(t.question));
        q.bind(1, tree);
        ASSERT_TRUE(q.next());
        const QString id = q.value(0).toString(), code = q.value(1).toString(),
                      right = q.value(2).toString();
        ASSERT_FALSE(right.isEmpty());
        // The trailing slash is how a parsed http URL with an empty path comes back.
        const QString link = QStringLiteral("http://stat%1_%2/").arg(code, id);

        reported_.clear();
        answer(id, right, t.dropDown);
        // Waits for one report per letter answered, for example two for AD, then checks the last
        // link and the result_<id> value.
        ASSERT_TRUE(waitFor([&] { return reported_.size() == right.size(); }));
        EXPECT_EQ(reported_.last(), link);
        EXPECT_EQ(value(QStringLiteral("result_") + id), QStringLiteral("right"));

        // Another choice: still reported, now judged wrong.
        const QString wrong =
            right == QStringLiteral("A") ? QStringLiteral("B") : QStringLiteral("A");
        reported_.clear();
        // Single-answer kinds and drop-downs switch to another letter: B if the right answer is A,
        // otherwise A. For multiple answers, clicking the first right letter again unticks it, so
        // AD leaves only D and is judged wrong.
        if (t.dropDown || t.kind == 1 || t.kind == 3 || t.kind == 4)
            answer(id, wrong, t.dropDown);
        else
            answer(id, right.left(1), false);  // unticking one of the right letters
        ASSERT_TRUE(waitFor([&] { return !reported_.isEmpty(); }));
        EXPECT_EQ(reported_.last(), link);
        EXPECT_EQ(value(QStringLiteral("result_") + id), QStringLiteral("error"));
    }
}

TEST_F(PracticePages, WrittenAnswerPagesLoadWithoutAnswerLinks) {
    const auto body = practice::PracticePageBody(db_, 6, sectionOf(6));
    ASSERT_TRUE(body.has_value());
    // Written-answer rows carry no stat links, so there is nothing to report. The page must still
    // load with its textareas.
    EXPECT_FALSE(body->contains("http://stat"));
    LoadPage(&view_, *body);
    EXPECT_GT(
        view_.evaluate(QStringLiteral("document.getElementsByTagName('textarea').length")).toInt(),
        0);
}

}  // namespace
