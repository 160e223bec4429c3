#pragma once

#include "exam_rules.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <utility>

// What the examination room offers beside the paper: the count before a hand-in, the review of a
// handed-in paper by a filter, and the clock's face and warnings. Marks are the items' IF_TRUE by
// lsid (0 not answered, 1 right, 2 wrong), as ItemMarks gives them; flags are lsids.
using ItemMarkList = QVector<std::pair<int, int>>;

// The state of a paper before its hand-in.
struct PaperTally {
    int answered = 0;
    int unanswered = 0;
    int flagged = 0;
    // The unanswered item to go to instead of handing in: the first of the current page's part,
    // which the part rules do not let the candidate leave, else the first of the paper; 0 when
    // every item is answered.
    int firstUnanswered = 0;
};
PaperTally TallyPaper(const ItemMarkList& marks, const QSet<int>& flags, const PartCounts& parts,
                      int currentPage);

// The question before a manual hand-in, and the way to the first unanswered item instead.
QString HandInCheckText(const PaperTally& tally);
QString GoToUnansweredText();

// The items a handed-in paper is reviewed by: 全部, 错题, 未答, 标记.
enum class ReviewFilter { All, Wrong, Unanswered, Flagged };
inline constexpr ReviewFilter kReviewFilters[] = {ReviewFilter::All, ReviewFilter::Wrong,
                                                  ReviewFilter::Unanswered, ReviewFilter::Flagged};
QString ReviewFilterTitle(ReviewFilter filter);
// The filter's items in lsid order.
QList<int> ReviewItems(ReviewFilter filter, const ItemMarkList& marks, const QSet<int>& flags);
// The item `step` places after (or before, for a negative step) `current` among `items`, which
// need not hold `current`; 0 when there is none.
int StepThrough(const QList<int>& items, int current, int step);

// The minutes label: whole minutes, rounded up so that the first minute shows 120; in the last
// five minutes minutes and seconds, "4:59". The stage colours it.
enum class TimeStage { Plenty, Under30, Under10, Under5 };
struct ClockFace {
    QString text;
    TimeStage stage;
};
ClockFace ClockFaceOf(int secondsLeft);
// The warnings due when the time left falls from `before` to `after` seconds: the minutes (30,
// 10, 5) whose mark was passed, in the order passed.
QList<int> WarningsPassed(int before, int after);
QString TimeWarningText(int minutes);
