#pragma once

#include "exam_rules.h"

#include <QSet>

#include <optional>

namespace kv {
class Database;
}

// The exam's 120 minutes, in seconds.
inline constexpr int kExamSeconds = 120 * 60;

// What the examination room keeps of a paper beside its rows, so that a paper left before its
// hand-in can be taken up again: the time left, the page shown, the part notices already shown,
// whether it has been scored, and the items the candidate flagged (their lsids).
struct Sitting {
    int secondsLeft = kExamSeconds;
    int currentPage = 1;
    NoticeFlags notices;
    bool handedIn = false;
    QSet<int> flags;
};

// The sitting is stored with a fingerprint of the paper. A program that draws papers without
// knowing of it leaves an old sitting behind; that sitting is then not the paper's.

// Starts the sitting of the paper just assembled: full time, page 1, nothing flagged.
void StartSitting(kv::Database& db);
// The sitting of the current paper; nothing when none was kept for it.
std::optional<Sitting> LoadSitting(kv::Database& db);
// Keeps the sitting as that of the current paper.
void SaveSitting(kv::Database& db, const Sitting& sitting);
