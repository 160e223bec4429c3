#include "review_plan.h"
#include "answer_log.h"
#include "exam_date.h"

#include "program_folder.h"

#include <gtest/gtest.h>

namespace {

// A section of single-answer questions 101-105 in the tree; question 104 sits in the wrong-answer
// book without ever having been answered since the log began.
const char kBank[] = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'top',0,10,1),(10,1,'single',1,10,1);
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE) values
  (101,10,1),(102,10,2),(103,10,3),(104,10,4),(105,10,5);
insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) values (104,1,10,3),(105,1,10,1);
)SQL";

// 101 wrong on 1 March; 102 right only; 103 wrong on 1 March, right on 2 and 5 March; 105 (a
// favourite, not in the book) right twice.
const char kLog[] = R"SQL(
insert into KV_ANSWER_LOG (LEVEL_ID,SECTION_KIND,TREE_ID,ANSWERED_AT,RIGHT,PLACE) values
  (101,1,10,'2026-03-01T09:00:00',0,1),
  (102,1,10,'2026-03-01T09:01:00',1,1),
  (103,1,10,'2026-03-01T09:02:00',0,1),
  (103,1,10,'2026-03-02T20:00:00',1,1),
  (103,1,10,'2026-03-05T08:00:00',1,3),
  (105,1,10,'2026-03-01T09:03:00',1,2),
  (105,1,10,'2026-03-04T09:03:00',1,2);
)SQL";

TEST(ReviewPlan, PlansTheBookAndEveryQuestionOnceAnsweredWrong) {
    ProgramFolder folder(kBank);
    kv::Database& db = folder.dm->db();
    db.exec(QString::fromLatin1(kLog));
    const QDate on(2026, 3, 6);
    const QList<PlannedQuestion> plan = ReviewPlan(db, on);
    ASSERT_EQ(plan.size(), 3);
    // By next review day: 101 the day after its lapse, the booked question now, 103 further out.
    EXPECT_EQ(plan[0].levelId, 101);
    EXPECT_EQ(plan[0].nextReview, QDate(2026, 3, 2));
    EXPECT_TRUE(plan[0].due);
    EXPECT_LT(plan[0].recall, 0.9);
    EXPECT_EQ(plan[1].levelId, 104);
    EXPECT_EQ(plan[1].nextReview, on);
    EXPECT_TRUE(plan[1].due);
    EXPECT_EQ(plan[2].levelId, 103);
    EXPECT_GT(plan[2].nextReview, on);
    EXPECT_FALSE(plan[2].due);
    EXPECT_GT(plan[2].stability, plan[0].stability);
    EXPECT_GT(plan[2].recall, 0.9);
    for (const PlannedQuestion& q : plan) {
        EXPECT_EQ(q.sectionKind, 1);
        EXPECT_EQ(q.treeId, 10);
    }
}

// With an exam date set, no review comes after it; a date already past changes nothing.
TEST(ReviewPlan, PlansNoReviewAfterTheExamDay) {
    ProgramFolder folder(kBank);
    kv::Database& db = folder.dm->db();
    db.exec(QString::fromLatin1(kLog));
    const QDate on(2026, 3, 6);
    const QDate free = ReviewPlan(db, on).last().nextReview;
    const struct {
        QDate exam;
        bool limits;
    } exams[] = {{QDate(2026, 5, 5), false},   // 60 days after the last answer
                 {QDate(2026, 3, 15), true},   // 10
                 {QDate(2026, 3, 6), true},    // 1
                 {QDate(2026, 3, 5), false},   // the day of the last answer
                 {QDate(2026, 2, 1), false}};  // past
    for (const auto& e : exams) {
        SaveExamDate(db, e.exam);
        const PlannedQuestion last = ReviewPlan(db, on).last();
        SCOPED_TRACE(e.exam.toString(Qt::ISODate).toStdString());
        if (e.limits)
            EXPECT_LE(last.nextReview, e.exam);
        else
            EXPECT_EQ(last.nextReview, free);
    }
}

// The memory kept beside the log is the log replayed in time order, however the answers arrive:
// one by one as the windows log them, late (a time before a question's last answer), or appended
// by another program.
TEST(ReviewPlan, KeptMemoryIsTheLogReplayedInTimeOrder) {
    const struct {
        qint64 levelId;
        const char* at;
        bool right;
    } answers[] = {{101, "2026-03-01T09:00:00", false}, {103, "2026-03-01T09:02:00", false},
                   {103, "2026-03-02T20:00:00", true},  {103, "2026-03-05T08:00:00", true},
                   {101, "2026-03-03T10:00:00", true},  {103, "2026-03-04T07:00:00", false}};
    const int n = int(std::size(answers));
    const QList<QList<int>> arrivals = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {3, 0, 5, 1, 4, 2}};
    const QDate on(2026, 3, 6);
    QList<PlannedQuestion> first;
    for (const QList<int>& order : arrivals) {
        ProgramFolder folder(kBank);
        kv::Database& db = folder.dm->db();
        for (int i = 0; i < n; ++i) {
            const auto& a = answers[order[i]];
            const QDateTime at = QDateTime::fromString(QString::fromLatin1(a.at), Qt::ISODate);
            if (i == n - 1)  // the last as another program appends it, without the kept memory
                db.execute(QStringLiteral("insert into KV_ANSWER_LOG (LEVEL_ID,SECTION_KIND,"
                                          "TREE_ID,ANSWERED_AT,RIGHT,PLACE) values (?,1,10,?,?,1)"),
                           {a.levelId, QString::fromLatin1(a.at), a.right ? 1 : 0});
            else
                ASSERT_TRUE(LogAnswer(db, {a.levelId, 1, 10, a.right, AnswerPlace::Practice, at}));
        }
        const QList<PlannedQuestion> plan = ReviewPlan(db, on);
        RebuildReviewState(db);
        const QList<PlannedQuestion> replayed = ReviewPlan(db, on);
        ASSERT_EQ(plan.size(), 3);
        if (first.isEmpty())
            first = replayed;
        for (const QList<PlannedQuestion>& other : {replayed, first})
            for (int i = 0; i < plan.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(plan[i].levelId, other[i].levelId);
                EXPECT_EQ(plan[i].nextReview, other[i].nextReview);
                EXPECT_DOUBLE_EQ(plan[i].stability, other[i].stability);
                EXPECT_DOUBLE_EQ(plan[i].difficulty, other[i].difficulty);
            }
    }
}

TEST(ReviewPlan, TheBookSaysWhenAQuestionComesBackOrThatItIsMastered) {
    const struct {
        double recall, recallOnExamDay;
        const char* text;
    } notes[] = {
        {0, -1, "复习计划：今天复习（尚无作答记录）"},
        {0.823, 0.6, "复习计划：下次复习 2026-03-09，当前记忆约 82%"},
        {0.99, 0.949, "复习计划：下次复习 2026-03-09，当前记忆约 99%"},
        {0.99, 0.95, "复习计划：已掌握"},
    };
    for (const auto& n : notes) {
        PlannedQuestion q;
        q.nextReview = QDate(2026, 3, 9);
        q.recall = n.recall;
        q.recallOnExamDay = n.recallOnExamDay;
        EXPECT_EQ(ReviewNoteText(q), QString::fromUtf8(n.text));
    }
}

}  // namespace
