#pragma once

#include <QString>
#include <QVector>

#include <optional>
#include <utility>

namespace kv {
class Database;
}

// One row of the score table TBL_KNOWLEDGE_SCORE: an exam part's counts and points.
struct PartScore {
    qint64 partId = 0;
    QString title;
    qint64 items = 0;  // answerable items, answered or not
    qint64 right = 0;
    double available = 0;  // points available
    double scored = 0;     // points scored
    qint64 accuracy = 0;   // percentage of items right, shown as "85%"
};

// The hand-in's counting and booking, over the marks the answering left in the current paper.
// Refills the score table with one row per exam part of problem_type_config, in its order, up to
// the first part without items in the paper, and books every wrongly answered item of those parts
// into the wrong-answer book (collection 3) unless it is there already. Returns the score table
// as written, for the report.
// The paper's result is also added to the exam history, with the time and the seconds the
// candidate used (none when not known); a history that cannot be written is logged and the
// hand-in goes on without it.
// All of it is one transaction: when a statement fails, the score table and the book stay as
// they were and a kv::DbError says that the hand-in was not recorded and why; the caller then
// stays in its answering state.
QVector<PartScore> HandInPaper(kv::Database& db, std::optional<int> secondsUsed);

// The mark of every answerable item of the paper (IF_TRUE: 0 not answered, 1 right, 2 wrong), by
// its lsid.
QVector<std::pair<int, int>> ItemMarks(kv::Database& db);

// The score table as the last hand-in left it.
QVector<PartScore> PartScores(kv::Database& db);
