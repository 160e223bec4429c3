#pragma once

#include <QString>
#include <QVector>

namespace kv {
class Database;
}

// One exam part of the paper as the exam window pages it: a row of problem_type_config and the
// answerable items of the part, whose lsid run from firstLsid to lastLsid without gaps.
struct PaperPart {
    qint64 subjectTypeId = 0;  // SUBJECT_TYPE_ID: 1, 8, 3 or 7
    QString title;             // SUBJECT_TYPE_TITLE
    int items = 0;
    int firstLsid = 0;  // both 0 when the part has no items
    int lastLsid = 0;
    bool operator==(const PaperPart&) const = default;
};

// Throws the current paper away and draws a new one from the bank into ICOM_Person_Machine and
// ICOM_Person_Machine_Answer: 20 single-answer questions, then 5 stems each of matching items,
// one-answer cases and several-answer cases with all their questions. The answerable items are
// numbered 1, 2, 3 … in that order, so page n is the item with lsid n; a bank too small for a
// full draw gives a shorter paper numbered the same way. Returns the parts in the order of
// problem_type_config.
// All of it is one transaction: when a statement fails, the previous paper stays as it was and a
// kv::DbError says that the paper could not be assembled and why.
QVector<PaperPart> AssemblePaper(kv::Database& db);
