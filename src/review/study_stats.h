#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace kv {
class Database;
}

// The numbers of the study statistics: the papers handed in, each chapter's accuracy and coverage,
// the answers of each day, and what the review plan holds ahead. Worked out from the exam history,
// the memory kept beside the answer log, its day counts and the plan, never from the whole log;
// the page and `kvbank stats` show exactly these.

struct PartResult {
    qint64 partId = 0;
    QString title;
    qint64 items = 0;
    qint64 right = 0;
    double points = 0;
    double available = 0;
};

struct PaperResult {
    QDateTime time;
    std::optional<int> secondsUsed;  // none for a paper handed in without the exam room's clock
    double total = 0;
    double available = 0;
    QList<PartResult> parts;
};

struct ChapterProgress {
    qint64 id = 0;
    QString title;
    qint64 answered = 0;   // its questions answered at least once
    qint64 right = 0;      // of those, the ones whose last answer was right
    qint64 questions = 0;  // its questions in the bank
};

struct DayActivity {
    QDate date;
    qint64 answers = 0;
};

inline constexpr int kActivityDays = 84;          // the last 12 weeks
inline constexpr double kDefaultPassShare = 0.6;  // of a paper's points: no bank names a pass line

// The predicted recall on the exam day (on the day asked, without one ahead) of every question
// answered so far, counted below 50 %, 50–70 %, 70–90 %, 90–95 % and from 95 % (mastered).
inline constexpr std::array<double, 4> kRecallBounds = {0.5, 0.7, 0.9, 0.95};
using RecallCounts = std::array<qint64, kRecallBounds.size() + 1>;

struct StudyStats {
    QDate on;
    std::optional<QDate> examDay;  // when set and not before `on`
    QList<PaperResult> papers;     // in the order handed in
    // Chapters holding questions, weakest first by the share of answered questions last answered
    // right; chapters never answered follow in the tree's order.
    QList<ChapterProgress> chapters;
    QList<DayActivity> days;  // kActivityDays days up to `on`, oldest first
    qint64 due7 = 0;          // questions the plan has due within the 7 days from `on`
    RecallCounts recall{};
};

// Throws kv::DbError.
StudyStats GatherStudyStats(kv::Database& db, const QDate& on);

// The numbers as the page and `kvbank stats` give them.
QJsonObject StudyStatsJson(const StudyStats& stats);

// Writes the answer log and the exam history as 答题记录.csv and 考试记录.csv into `folder`, in
// UTF-8 with a byte-order mark so that spreadsheet programs read the Chinese text. Each file is
// written whole or not at all. Returns the files written; throws std::runtime_error (a
// kv::DbError for the bank) with a message for the candidate.
QStringList ExportStudyCsv(kv::Database& db, const QString& folder);
