#include "review_plan.h"

#include "collect_tree.h"
#include "database.h"
#include "exam_date.h"
#include "fsrs.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

struct Replayed {
    qint64 levelId = 0;
    int sectionKind = 0;
    qint64 treeId = 0;
    fsrs::ItemState item;
    bool everWrong = false;
    bool booked = false;
};

// "yyyy-MM-ddTHH:mm:ss" to its day number.
int dayOf(const QString& at) {
    return int(QDate::fromString(at.left(10), QStringLiteral("yyyy-MM-dd")).toJulianDay());
}

}  // namespace

QList<PlannedQuestion> ReviewPlan(kv::Database& db, const QDate& on) {
    const fsrs::Parameters parameters = fsrs::Parameters::Defaults();
    QList<Replayed> questions;
    QHash<QPair<int, qint64>, qsizetype> byKey;
    const auto entry = [&](int kind, qint64 levelId, qint64 treeId) -> Replayed& {
        const auto key = qMakePair(kind, levelId);
        const auto found = byKey.constFind(key);
        if (found != byKey.cend())
            return questions[*found];
        byKey.insert(key, questions.size());
        questions.append({levelId, kind, treeId, {}, false, false});
        return questions.last();
    };
    if (db.hasTable(QStringLiteral("KV_ANSWER_LOG"))) {
        kv::Query log = db.prepare(QStringLiteral(
            "select SECTION_KIND, LEVEL_ID, TREE_ID, ANSWERED_AT, RIGHT from KV_ANSWER_LOG order "
            "by SECTION_KIND, LEVEL_ID, ANSWERED_AT, ID"));
        while (log.next()) {
            Replayed& q = entry(int(log.integer("SECTION_KIND")), log.integer("LEVEL_ID"),
                                log.integer("TREE_ID"));
            const bool right = log.integer("RIGHT") != 0;
            q.everWrong = q.everWrong || !right;
            q.item = fsrs::Review(q.item, dayOf(log.text("ANSWERED_AT")), fsrs::GradeFor(right),
                                  parameters);
        }
    }
    kv::Query book = db.prepare(QStringLiteral(
        "select c.LEVEL_ID, c.TREE_ID, t.level_type from tbl_collect c left join "
        "ICOM_QUESTION_TREE_TABLE t on t.tree_id=c.TREE_ID where c.FUNCTION_TYPE=3"));
    while (book.next())
        entry(int(book.integer("level_type")), book.integer("LEVEL_ID"), book.integer("TREE_ID"))
            .booked = true;

    std::optional<int> examDay;
    if (const auto exam = LoadExamDate(db))
        examDay = int(exam->date().toJulianDay());
    const int today = int(on.toJulianDay());
    QList<PlannedQuestion> plan;
    for (const Replayed& q : std::as_const(questions)) {
        if (!q.booked && !q.everWrong)
            continue;
        PlannedQuestion p{q.levelId, q.sectionKind, q.treeId, on, 0, 0, 0, true};
        if (q.item.memory) {
            const fsrs::MemoryState memory = *q.item.memory;
            const int last = q.item.lastReviewDay;
            // An exam day not after the last answer is over: the plan goes on without it.
            const std::optional<int> exam =
                examDay && *examDay > last ? examDay : std::optional<int>();
            const int next = fsrs::PlannedReviewDay(memory, last, exam, parameters);
            p.nextReview = QDate::fromJulianDay(next);
            p.stability = memory.stability;
            p.difficulty = memory.difficulty;
            p.recall =
                fsrs::Retrievability(std::max(0, today - last), memory.stability, parameters);
            p.due = next <= today;
            const int judged = examDay && *examDay > today ? *examDay : today;
            p.recallOnExamDay =
                fsrs::Retrievability(std::max(0, judged - last), memory.stability, parameters);
        }
        plan.append(p);
    }
    std::sort(plan.begin(), plan.end(), [](const PlannedQuestion& a, const PlannedQuestion& b) {
        return std::tie(a.nextReview, a.sectionKind, a.levelId) <
               std::tie(b.nextReview, b.sectionKind, b.levelId);
    });
    return plan;
}

void FillReviewCollection(kv::Database& db, const QList<PlannedQuestion>& plan) {
    kv::Transaction transaction(db);
    ClearCollection(db, kReviewCollection);
    QSet<qint64> filed;  // sections already in the collection's tree
    for (const PlannedQuestion& q : plan) {
        if (!q.due)
            continue;
        db.execute(QStringLiteral("insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,"
                                  "FUNCTION_TYPE) values (?,?,?,?)"),
                   {q.levelId, q.sectionKind, q.treeId, kReviewCollection});
        if (!filed.contains(q.treeId)) {
            filed.insert(q.treeId);
            AddToCollectTree(db, kReviewCollection, q.treeId);
        }
    }
    transaction.commit();
}

QString ReviewNoteText(const PlannedQuestion& q) {
    if (q.recallOnExamDay < 0)
        return QStringLiteral("复习计划：今天复习（尚无作答记录）");
    if (q.recallOnExamDay >= 0.95)
        return QStringLiteral("复习计划：已掌握");
    return QStringLiteral("复习计划：下次复习 %1，当前记忆约 %2%")
        .arg(q.nextReview.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(qRound(q.recall * 100));
}
