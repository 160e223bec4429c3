#pragma once

#include <QByteArray>

namespace kv {
class Database;
}

// A window's read-only copy of one question, shown above what the candidate writes about it (a
// note, an error report): the question's text and options as its section has them, without
// answer block or action bar, and with answer controls that store nothing.

// What the copies of the windows differ in.
struct QuestionCopyRules {
    // Matching drop-downs keep the practice page's answer link ("http://stat" + number + "_" +
    // id), which the view refuses, so choosing in them goes nowhere; otherwise they have no
    // handler at all.
    bool matchingLink = false;
    // Matching questions of mixed past papers are copied; otherwise such a paper's copies are its
    // choice questions and the questions under its cases only.
    bool mixedMatching = true;
};

// The copy of question `questionId` of a section of kind `sectionKind`: a single (1) or multiple
// (2) choice question, a question under its case (3), a mixed past-paper item by its own kind
// (4), a written-answer question under its group (6), a matching question under its options (8),
// an English item under its passage and question (9). Empty for other kinds and for a question
// that is not there. UTF-8, as pages are written.
QByteArray QuestionCopy(kv::Database& db, int sectionKind, qint64 questionId,
                        const QuestionCopyRules& rules = {});
