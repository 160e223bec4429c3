#pragma once

#include <QString>

namespace kv {
class Database;
}

// The four boxes of the search window: which kinds of question the search looks through.
struct SearchBoxes {
    bool singleChoice = false;   // 单选题: single-choice questions and their options
    bool sharedAnswers = false;  // 共用备选答案: rows of the shared-answer groups
    bool sharedStems = false;    // 共用题干单选题: case rows and their options
    bool cases = false;          // 案例分析题: the same case rows
};

// What a search ends with: the message to show (none when the search ran through) and how many
// hits it stored.
struct SearchOutcome {
    enum class Message { None, Plain, Info };
    Message kind = Message::None;
    QString text;
    int stored = 0;
};

// Replaces the results of collection `functionType` (the search results) by the questions whose
// text contains `text`, within the ticked kinds; their sections and ancestors join the
// collection's tree. Without a ticked box, or with a text too long for SQLite's pattern, nothing
// changes; otherwise the previous results are gone even when the text is refused or a statement
// fails, and hits stored before a failure stay.
// The whole search is one transaction.
SearchOutcome SearchQuestions(kv::Database& db, int functionType, const QString& text,
                              const SearchBoxes& boxes);
