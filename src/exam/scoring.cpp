#include "scoring.h"

#include "collect_tree.h"
#include "database.h"
#include "logging.h"

#include <QDateTime>

namespace {

constexpr int kWrongAnswers = 3;  // the wrong-answer book's collection kind

// Hundredths of a point per item: a whole point for a single-answer question, otherwise the
// part's points shared among its items as the format "0.00" shows them (half away from zero).
// Kept in hundredths so that the part totals are exact products of the shown value. A part of
// another kind keeps the value of the part before it.
qint64 hundredthsPerItem(const QString& subjectTypeId, qint64 items, qint64 previous) {
    if (subjectTypeId == QLatin1String("1"))
        return 100;
    const qint64 partPoints = subjectTypeId == QLatin1String("7")   ? 40
                              : subjectTypeId == QLatin1String("3") ? 20
                              : subjectTypeId == QLatin1String("8") ? 20
                                                                    : 0;
    if (partPoints == 0)
        return previous;
    return (200 * partPoints + items) / (2 * items);
}

// right / items as a whole percentage, a tie going to the even neighbour; computed on integers
// so that a tie is recognised as one (1 of 8 gives 12).
qint64 accuracy(qint64 right, qint64 items) {
    const qint64 whole = 100 * right / items;
    const qint64 rest = 100 * right % items;
    const bool up = 2 * rest > items || (2 * rest == items && whole % 2 == 1);
    return up ? whole + 1 : whole;
}

// Files a wrongly answered item in the wrong-answer book once, with its place in the book's tree.
void book(kv::Database& db, qint64 levelId, const QVariant& partKind, qint64 treeId) {
    if (db.scalar(QStringLiteral("select count(*) from tbl_collect where level_id=%1 and "
                                 "FUNCTION_TYPE=3")
                      .arg(levelId))
            .toLongLong() != 0)
        return;
    db.execute(QStringLiteral("insert into tbl_collect (level_id,LEVEL_TYPE,tree_id,FUNCTION_TYPE) "
                              "values (?,?,?,?)"),
               {levelId, partKind, treeId, kWrongAnswers});
    AddToCollectTree(db, kWrongAnswers, treeId);
}

void countAndBook(kv::Database& db) {
    db.exec(QStringLiteral("delete from TBL_KNOWLEDGE_SCORE"));
    kv::Query parts = db.prepare(QStringLiteral("select * from problem_type_config"));
    qint64 hundredths = 0;
    while (parts.next()) {
        const QString subjectTypeId = parts.text("subject_type_id");
        const QVariant title = parts.value(QStringLiteral("subject_type_title"));
        kv::Query items =
            db.prepare(QStringLiteral("select * from ICOM_Person_Machine  where level_type=%1")
                           .arg(parts.integer("Real_Type_id")));
        qint64 total = 0, right = 0;
        while (items.next()) {
            ++total;
            const QString mark = items.text("if_true");
            if (mark == QLatin1String("1"))
                ++right;
            else if (mark == QLatin1String("2"))
                book(db, items.integer("LEVEL_ID"), subjectTypeId, items.integer("TREE_ID"));
        }
        // The parts stand in exam order: a part missing from the paper ends the hand-in, and the
        // parts after it are neither scored nor booked.
        if (total == 0)
            return;
        hundredths = hundredthsPerItem(subjectTypeId, total, hundredths);
        db.execute(
            QStringLiteral("insert into TBL_KNOWLEDGE_SCORE (SUBJECT_TYPE_ID,SUBJECT_TYPE_TITLE,"
                           "PROBLEM_TOTAL,RIGHT_TOTAL,SCORE_TOTAL,SCORE,ACCURACY) "
                           "values (?,?,?,?,?,?,?)"),
            {subjectTypeId, title, total, right, double(total * hundredths) / 100,
             double(right * hundredths) / 100, accuracy(right, total)});
    }
}

// The score table just written, kept as one more paper of the history. Within the hand-in's
// transaction, under a savepoint of its own: the history is the program's addition, and its
// failure must not cost the candidate the specified hand-in.
void keepInHistory(kv::Database& db, std::optional<int> secondsUsed) {
    db.exec(QStringLiteral("SAVEPOINT history"));
    try {
        db.execute(QStringLiteral("insert into KV_EXAM_HISTORY (HANDED_IN_AT, SECONDS_USED, SCORE, "
                                  "AVAILABLE) select ?, ?, total(SCORE), total(SCORE_TOTAL) from "
                                  "TBL_KNOWLEDGE_SCORE"),
                   {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                    secondsUsed ? QVariant(*secondsUsed) : QVariant()});
        // Read before the parts go in: each row inserted moves last_insert_rowid() on.
        const QVariant paper = db.scalar(QStringLiteral("select last_insert_rowid()"));
        db.execute(
            QStringLiteral(
                "insert into KV_EXAM_HISTORY_PART (PAPER_ID, PART_ID, TITLE, ITEMS, RIGHT_COUNT, "
                "SCORE, AVAILABLE, ACCURACY) select ?, SUBJECT_TYPE_ID, SUBJECT_TYPE_TITLE, "
                "PROBLEM_TOTAL, RIGHT_TOTAL, SCORE, SCORE_TOTAL, ACCURACY from "
                "TBL_KNOWLEDGE_SCORE"),
            {paper});
        db.exec(QStringLiteral("RELEASE history"));
    } catch (const kv::DbError& e) {
        qCWarning(lcStore) << "exam result not kept in the history:" << e.message();
        db.exec(QStringLiteral("ROLLBACK TO history; RELEASE history"));
    }
}

}  // namespace

QVector<PartScore> HandInPaper(kv::Database& db, std::optional<int> secondsUsed) {
    try {
        // The emptied score table joins the transaction, so that a failure keeps the last scores.
        kv::Transaction transaction(db);
        countAndBook(db);
        keepInHistory(db, secondsUsed);
        transaction.commit();
    } catch (const kv::DbError& e) {
        throw kv::DbError(
            QStringLiteral("交卷未能完成，本次成绩和错题均未保存。\n%1").arg(e.message()));
    }
    return PartScores(db);
}

QVector<std::pair<int, int>> ItemMarks(kv::Database& db) {
    kv::Query q = db.prepare(
        QStringLiteral("select * from ICOM_Person_Machine where LEVEL_TYPE <>3 and level_type<>7 "
                       "and LEVEL_TYPE <>8"));
    QVector<std::pair<int, int>> marks;
    while (q.next())
        marks.append({int(q.integer("LSID")), int(q.integer("if_true"))});
    return marks;
}

QVector<PartScore> PartScores(kv::Database& db) {
    QVector<PartScore> scores;
    kv::Query q = db.prepare(QStringLiteral("select * from TBL_KNOWLEDGE_SCORE"));
    while (q.next())
        scores.append(PartScore{
            q.integer("SUBJECT_TYPE_ID"), q.text("SUBJECT_TYPE_TITLE"), q.integer("PROBLEM_TOTAL"),
            q.integer("RIGHT_TOTAL"), q.value(QStringLiteral("SCORE_TOTAL")).toDouble(),
            q.value(QStringLiteral("SCORE")).toDouble(), q.integer("ACCURACY")});
    return scores;
}
