/*
 * Turns the kept review state into a plan and writes a plan's due questions into the review
 * collection. ReviewPlan brings the kept state up to the log and reads one row a question from the
 * ever-wrong questions and the wrong-answer book. It then works each known memory into a next day
 * and predicted recalls with the fsrs functions, and sorts the result.
 */
#include "review_plan.h"

#include "answer_log.h"
#include "collect_tree.h"
#include "database.h"
#include "exam_date.h"
#include "fsrs.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

QList<PlannedQuestion> ReviewPlan(kv::Database& db, const QDate& on) {
    const fsrs::Parameters parameters = fsrs::Parameters::Defaults();
    std::optional<int> examDay;
    if (const auto exam = LoadExamDate(db))
        examDay = int(exam->date().toJulianDay());
    const int today = int(on.toJulianDay());

    // This must run before the query, or answers appended since the last catch-up would be missing
    // from KV_REVIEW_STATE; its kv::DbError goes to the caller.
    CatchUpReviewState(db);
    // Every question once answered wrong, then the wrong-answer book's other questions with what
    // is known of them (nothing, when not answered since the log began).
    kv::Query scheduled = db.prepare(QStringLiteral(
        "select SECTION_KIND, LEVEL_ID, TREE_ID, STABILITY, DIFFICULTY, LAST_DAY from "
        "KV_REVIEW_STATE where EVER_WRONG=1 union all select t.level_type, c.LEVEL_ID, "
        "coalesce(s.TREE_ID, c.TREE_ID), s.STABILITY, s.DIFFICULTY, s.LAST_DAY from tbl_collect c "
        "left join ICOM_QUESTION_TREE_TABLE t on t.tree_id=c.TREE_ID left join KV_REVIEW_STATE s "
        "on s.SECTION_KIND=t.level_type and s.LEVEL_ID=c.LEVEL_ID where c.FUNCTION_TYPE=3 and "
        "s.EVER_WRONG is not 1"));
    // The book's half of the query keeps a question only when its kept row is missing or not ever
    // wrong, since `is not 1` is true for null; its tree id comes from the kept row when there is
    // one.
    QList<PlannedQuestion> plan;
    QSet<QPair<int, qint64>> seen;  // a question booked twice is planned once
    while (scheduled.next()) {
        // These are the values for a question with no kept memory: next review on the day asked
        // for, due, and recallOnExamDay left at −1.
        PlannedQuestion p{scheduled.integer("LEVEL_ID"),
                          int(scheduled.integer("SECTION_KIND")),
                          scheduled.integer("TREE_ID"),
                          on,
                          0,
                          0,
                          0,
                          true};
        // The first row seen for a question wins.
        if (seen.contains({p.sectionKind, p.levelId}))
            continue;
        seen.insert({p.sectionKind, p.levelId});
        if (!scheduled.isNull("STABILITY")) {
            const fsrs::MemoryState memory{scheduled.value("STABILITY").toDouble(),
                                           scheduled.value("DIFFICULTY").toDouble()};
            const int last = int(scheduled.integer("LAST_DAY"));
            // An exam day not after the last answer is over: the plan goes on without it.
            const std::optional<int> exam =
                examDay && *examDay > last ? examDay : std::optional<int>();
            const int next = fsrs::PlannedReviewDay(memory, last, exam, parameters);
            p.nextReview = QDate::fromJulianDay(next);
            p.stability = memory.stability;
            p.difficulty = memory.difficulty;
            p.recall =
                fsrs::Retrievability(std::max(0, today - last), memory.stability, parameters);
            // PlannedReviewDay returns a day after last, so a question answered today is not due
            // today.
            p.due = next <= today;
            // An exam day not after today is replaced by today.
            const int judged = examDay && *examDay > today ? *examDay : today;
            p.recallOnExamDay =
                fsrs::Retrievability(std::max(0, judged - last), memory.stability, parameters);
        }
        plan.append(p);
    }
    // Unanswered questions carry the day asked for, so they sort among those due that day.
    std::sort(plan.begin(), plan.end(), [](const PlannedQuestion& a, const PlannedQuestion& b) {
        return std::tie(a.nextReview, a.sectionKind, a.levelId) <
               std::tie(b.nextReview, b.sectionKind, b.levelId);
    });
    return plan;
}

void FillReviewCollection(kv::Database& db, const QList<PlannedQuestion>& plan) {
    // Clearing and refilling share one transaction, which is committed only after every due
    // question is inserted.
    kv::Transaction transaction(db);
    ClearCollection(db, kReviewCollection);
    CollectTreeFiler tree(db, kReviewCollection);
    for (const PlannedQuestion& q : plan) {
        if (!q.due)
            continue;
        db.execute(QStringLiteral("insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,"
                                  "FUNCTION_TYPE) values (?,?,?,?)"),
                   {q.levelId, q.sectionKind, q.treeId, kReviewCollection});
        tree.file(q.treeId);
    }
    transaction.commit();
}

QString ReviewNoteText(const PlannedQuestion& q) {
    if (q.recallOnExamDay < 0)
        return QStringLiteral("复习计划：今天复习（尚无作答记录）");
    if (q.recallOnExamDay >= 0.95)
        return QStringLiteral("复习计划：已掌握");
    // Recall is shown as a whole percent: 0.874 becomes 87.
    return QStringLiteral("复习计划：下次复习 %1，当前记忆约 %2%")
        .arg(q.nextReview.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(qRound(q.recall * 100));
}
