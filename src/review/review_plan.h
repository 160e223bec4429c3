#pragma once

#include <QDate>
#include <QList>

namespace kv {
class Database;
}

// The review plan of a candidate: which questions come back on which day, worked out with FSRS from
// each question's memory kept beside the answer log, and kept short of the exam day when one is
// set. The plan itself is not stored: the exam day and today change it without any answer.

struct PlannedQuestion {
    qint64 levelId = 0;
    int sectionKind = 0;
    qint64 treeId = 0;
    QDate nextReview;
    double stability = 0;  // 0: booked in the wrong-answer book, never answered since the log began
    double difficulty = 0;
    double recall = 0;  // predicted on the day the plan is asked for
    bool due = false;   // on or before that day
    // Predicted on the exam day when one is set ahead, else on the day asked for; -1 before any
    // answer.
    double recallOnExamDay = -1;
};

// Every question in the wrong-answer book and every question answered wrong at least once, as of
// `on`, by next review day, then by section kind and id. Each answer is one review: wrong is Again,
// right is Good. With an exam date after a question's last answer, no review of it is planned after
// the exam day.
QList<PlannedQuestion> ReviewPlan(kv::Database& db, const QDate& on);

// The collection of today's review: the questions of the plan due, kept in the collection tables
// under their own collection (5), so that the collection browser shows them by section and their
// pages answer as any collection page does. It replaces the previous day's.
inline constexpr int kReviewCollection = 5;
void FillReviewCollection(kv::Database& db, const QList<PlannedQuestion>& plan);

// What the wrong-answer book says of a question beside it: "已掌握" once the recall predicted on
// the exam day (or today, without one) reaches 95 %, else its next review and its recall now.
QString ReviewNoteText(const PlannedQuestion& question);
