#pragma once

#include <array>
#include <optional>

// FSRS-6 spaced-repetition scheduling on whole day numbers. Pure arithmetic: no clock, no
// storage; the caller says which day it is.
namespace fsrs {

// The four grades of the algorithm. The program itself only asks right or wrong (see GradeFor);
// Hard and Easy are kept so that the model stays the published one.
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

constexpr Grade GradeFor(bool answeredRight) {
    return answeredRight ? Grade::Good : Grade::Again;
}

// What the model knows about one item after at least one review.
struct MemoryState {
    double stability = 0;   // days until the predicted recall falls to 90%
    double difficulty = 0;  // 1 (easy) to 10 (hard)
};

// An item as stored: no memory state while it has never been reviewed.
struct ItemState {
    std::optional<MemoryState> memory;
    int lastReviewDay = 0;
};

struct Parameters {
    std::array<double, 21> weights{};
    double desiredRetention = 0.9;  // the recall the next review is timed for
    int maximumInterval = 36500;    // days

    // The published FSRS-6 defaults, fitted to many learners.
    static Parameters Defaults();
};

// The state after the very first review of an item.
MemoryState FirstReview(Grade grade, const Parameters& parameters);

// The state after a review `elapsedDays` after the previous one. Zero (or less) days means a
// second look on the same day, which FSRS-6 treats with its own short-term formula.
MemoryState NextState(MemoryState state, int elapsedDays, Grade grade,
                      const Parameters& parameters);

// FirstReview or NextState, whichever the item needs, for a review on `day`.
ItemState Review(const ItemState& item, int day, Grade grade, const Parameters& parameters);

// The predicted probability of recall `elapsedDays` after the last review, on FSRS-6's power
// forgetting curve whose decay is the trainable weight 20.
double Retrievability(double elapsedDays, double stability, const Parameters& parameters);

// Days until the predicted recall falls to the desired retention, rounded to the nearest day,
// at least 1 and at most the maximum interval.
int NextInterval(double stability, const Parameters& parameters);

// The day of the next review of an item reviewed on `today`, whose state is now `memory`.
//  - Without an exam day, or with one not after today: today + NextInterval.
//  - With an exam day after today:
//    - a due day before the exam day is kept;
//    - otherwise, when the recall predicted on the exam day without any further review already
//      reaches the desired retention, the exam day itself is returned: nothing is due before the
//      exam;
//    - otherwise the latest day strictly between today and the exam day after which a review
//      answered right (Good) lifts the recall predicted on the exam day to the desired
//      retention;
//    - and when no such day exists (the exam is tomorrow, or the item is too weak), tomorrow.
//  No review is ever planned after the exam day.
int PlannedReviewDay(MemoryState memory, int today, std::optional<int> examDay,
                     const Parameters& parameters);

}  // namespace fsrs
