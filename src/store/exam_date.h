#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kv {
class Database;
}

// The days left to the exam as the home page shows them: whole days between the exam day's start
// and now, negative once it has passed (an exam today shows 0). No stored date shows 0.
QString CountdownText(const std::optional<QDateTime>& examDate, const QDateTime& now);

// The stored exam date (the first row of TBL_SETDATE), if any.
std::optional<QDateTime> LoadExamDate(kv::Database& db);
// Stores the exam day (at midnight) in the one row with id 1.
void SaveExamDate(kv::Database& db, const QDate& day);
