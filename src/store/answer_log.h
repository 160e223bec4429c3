#pragma once

#include <QDateTime>
#include <QString>

namespace kv {
class Database;
}

// Every answer the candidate gives, wherever it is given, kept in the bank beside the questions:
// the question (its id within the level table of its section's kind), the section, the time,
// right or wrong, and where it was given. The log is the candidate's own data, and what review
// planning and progress are worked out from.

enum class AnswerPlace { Practice = 1, Collection = 2, Exam = 3 };

struct LoggedAnswer {
    qint64 levelId = 0;
    int sectionKind = 0;  // the kind of section the question belongs to (1 single choice …)
    qint64 treeId = 0;    // its section
    bool right = false;
    AnswerPlace place = AnswerPlace::Practice;
    QDateTime at;  // local time, to the second
};

// Appends the answer; false when it could not be written. A failure (a full disk, a bank kept busy
// by another program) is written to the diagnostics and goes no further: the answer has been
// judged and shown all the same.
bool LogAnswer(kv::Database& db, const LoggedAnswer& answer);

// The kind of the section a question of a level table sits in, from its section in the tree;
// 0 when the section is not in the tree.
int SectionKindOfTree(kv::Database& db, qint64 treeId);
