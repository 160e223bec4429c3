#pragma once

#include <QDateTime>
#include <QString>

namespace kv {
class Database;
}

// Every answer the candidate gives, wherever it is given, kept in the bank beside the questions:
// the question (its id within the level table of its section's kind), the section, the time,
// right or wrong, and where it was given. The log is the candidate's own data, and what review
// planning and progress are worked out from. Beside it the bank keeps each answered question's
// memory as FSRS has it after the question's last answer, and the number of answers each day, so
// that a plan or the statistics read one row a question or a day instead of the whole log.

enum class AnswerPlace { Practice = 1, Collection = 2, Exam = 3 };

struct LoggedAnswer {
    qint64 levelId = 0;
    int sectionKind = 0;  // the kind of section the question belongs to (1 single choice …)
    qint64 treeId = 0;    // its section
    bool right = false;
    AnswerPlace place = AnswerPlace::Practice;
    QDateTime at;  // local time, to the second
};

// Appends the answer and brings the question's kept memory up to it, in one transaction; false
// when it could not be written. A failure (a full disk, a bank kept busy by another program) is
// written to the diagnostics and goes no further: the answer has been judged and shown all the
// same.
bool LogAnswer(kv::Database& db, const LoggedAnswer& answer);

// Folds into each question's kept memory the answers logged since it was last brought up to
// date: answers another program appended to the log, or a bank whose log predates the kept
// memory. An answer logged with a time before a question's last one has that question worked
// out again from its whole log, so that the memory is always the log replayed in time order.
// Throws kv::DbError.
void CatchUpReviewState(kv::Database& db);

// Forgets the kept memory and works it out again from the whole log, for a log that was changed
// other than by appending. Throws kv::DbError.
void RebuildReviewState(kv::Database& db);

// The kind of the section a question of a level table sits in, from its section in the tree;
// 0 when the section is not in the tree.
int SectionKindOfTree(kv::Database& db, qint64 treeId);
