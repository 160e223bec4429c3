#include "fsrs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The expected numbers are the published test vectors of the FSRS reference implementations,
// all with the FSRS-6 default parameters (w20 = 0.1542) unless a row says otherwise:
//  - fsrs-rs (github.com/open-spaced-repetition/fsrs-rs), src/inference.rs at commit
//    479cbf42f858aa8086d6e2c4900bc62a9e66c79c (crate 5.0.0): test_memory_state,
//    test_next_interval, current_retrievability;
//  - fsrs-rs src/model_v6.rs at commit 48b7d2f61fa51b16b1c74c9271b01f33fd5adbb0 (crate 6.0.0):
//    test_forward, test_next_difficulty, test_next_stability, test_power_forgetting_curve;
//  - py-fsrs (github.com/open-spaced-repetition/py-fsrs), tests/test_basic.py of the FSRS-6
//    line (py-fsrs 6.x, 21 parameters): test_review_card, test_memo_state.
// The references compute in single precision, hence the tolerances.

namespace {

using fsrs::Grade;

constexpr double kStateTolerance = 1e-4;
constexpr double kRecallTolerance = 1e-6;

const fsrs::Parameters kDefaults = fsrs::Parameters::Defaults();

// fsrs-rs test_forward: a first review, then a second one with the same grade a day or two later.
TEST(Fsrs, FirstTwoReviewsMatchReference) {
    const struct {
        Grade grade;
        int elapsedDays;
        double stability, difficulty;
    } rows[] = {
        {Grade::Again, 1, 0.10088589, 8.806304},  {Grade::Hard, 1, 3.2494123, 6.7404594},
        {Grade::Good, 1, 7.3153, 2.1112142},      {Grade::Easy, 1, 18.014914, 1.0},
        {Grade::Again, 2, 0.112798266, 8.806304}, {Grade::Hard, 2, 4.4694576, 6.7404594},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "grade " << static_cast<int>(row.grade) << " after "
                                        << row.elapsedDays << " days");
        const fsrs::MemoryState first = fsrs::FirstReview(row.grade, kDefaults);
        const fsrs::MemoryState second =
            fsrs::NextState(first, row.elapsedDays, row.grade, kDefaults);
        EXPECT_NEAR(second.stability, row.stability, kStateTolerance);
        EXPECT_NEAR(second.difficulty, row.difficulty, kStateTolerance);
    }
}

// fsrs-rs test_next_stability (short-term) and test_next_difficulty: a second look on the same
// day at an item of stability 5 and difficulty 5. A passing grade never lowers stability.
TEST(Fsrs, SameDayReviewMatchesReference) {
    const struct {
        Grade grade;
        double stability, difficulty;
    } rows[] = {
        {Grade::Again, 1.596818, 8.341763},
        {Grade::Hard, 5.0, 6.6659956},
        {Grade::Good, 5.0, 4.990228},
        {Grade::Easy, 8.12961, 3.3144615},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "grade " << static_cast<int>(row.grade));
        const fsrs::MemoryState after = fsrs::NextState({5.0, 5.0}, 0, row.grade, kDefaults);
        EXPECT_NEAR(after.stability, row.stability, kStateTolerance);
        EXPECT_NEAR(after.difficulty, row.difficulty, kStateTolerance);
    }
}

// FSRS-6 bounds a lapse by a same-day Again: a fragile item forgotten a year later must not come
// out stronger than it went in, as the long-term formula alone would have it.
TEST(Fsrs, LapseNeverStrengthensItem) {
    const fsrs::MemoryState fragileItem{0.05, 1.0};
    EXPECT_LT(fsrs::NextState(fragileItem, 365, Grade::Again, kDefaults).stability,
              fragileItem.stability);
}

// fsrs-rs test_memory_state and py-fsrs test_memo_state: Again, then Good five times after
// 0, 1, 3, 8 and 21 days; once more with the same-day weights 17 to 19 set to zero.
TEST(Fsrs, ReviewHistoryMatchesReference) {
    fsrs::Parameters withoutSameDayTerms = kDefaults;
    withoutSameDayTerms.weights[17] = withoutSameDayTerms.weights[18] =
        withoutSameDayTerms.weights[19] = 0.0;
    const struct {
        const fsrs::Parameters& parameters;
        double stability, difficulty;
    } rows[] = {
        {kDefaults, 53.62691, 6.3574867},
        {withoutSameDayTerms, 53.335106, 6.3574867},
    };
    const Grade grades[] = {Grade::Again, Grade::Good, Grade::Good,
                            Grade::Good,  Grade::Good, Grade::Good};
    const int elapsedDays[] = {0, 0, 1, 3, 8, 21};
    for (const auto& row : rows) {
        fsrs::ItemState item;
        int day = 1000;
        for (int i = 0; i < 6; ++i) {
            day += elapsedDays[i];
            item = fsrs::Review(item, day, grades[i], row.parameters);
        }
        ASSERT_TRUE(item.memory);
        EXPECT_EQ(item.lastReviewDay, 1033);
        EXPECT_NEAR(item.memory->stability, row.stability, kStateTolerance);
        EXPECT_NEAR(item.memory->difficulty, row.difficulty, kStateTolerance);
    }
}

// py-fsrs test_review_card: each review falls on the day the previous one planned. A 0 is the
// reference's learning step bringing the item back the same day, not an FSRS interval.
TEST(Fsrs, IntervalsAlongHistoryMatchReference) {
    const struct {
        Grade grade;
        int interval;
    } reviews[] = {
        {Grade::Good, 0},   {Grade::Good, 2},   {Grade::Good, 11}, {Grade::Good, 46},
        {Grade::Good, 163}, {Grade::Good, 498}, {Grade::Again, 0}, {Grade::Again, 0},
        {Grade::Good, 2},   {Grade::Good, 4},   {Grade::Good, 7},  {Grade::Good, 12},
        {Grade::Good, 21},
    };
    fsrs::ItemState item;
    int day = 0;
    std::vector<int> intervals;
    for (const auto& review : reviews) {
        item = fsrs::Review(item, day, review.grade, kDefaults);
        const int interval =
            review.interval == 0 ? 0 : fsrs::NextInterval(item.memory->stability, kDefaults);
        intervals.push_back(interval);
        day += interval;
    }
    EXPECT_EQ(intervals, (std::vector<int>{0, 2, 11, 46, 163, 498, 0, 0, 2, 4, 7, 12, 21}));
}

// fsrs-rs test_next_interval: stability 1 for desired retention 0.1 to 1.0. The reference does
// not cap; here the first value is held to the maximum interval of 36500 days, and retention 1.0
// still gives the minimum of one day.
TEST(Fsrs, NextIntervalFollowsDesiredRetention) {
    const int expected[] = {36500, 34793, 2508, 387, 90, 27, 9, 3, 1, 1};
    for (int tenths = 1; tenths <= 10; ++tenths) {
        fsrs::Parameters parameters = kDefaults;
        parameters.desiredRetention = tenths / 10.0;
        SCOPED_TRACE(testing::Message() << "retention " << parameters.desiredRetention);
        EXPECT_EQ(fsrs::NextInterval(1.0, parameters), expected[tenths - 1]);
    }
}

// fsrs-rs test_power_forgetting_curve (default decay) and current_retrievability (decay 0.2).
TEST(Fsrs, RetrievabilityFollowsTrainableDecay) {
    const struct {
        double decay, elapsedDays, stability, recall;
    } rows[] = {
        {0.1542, 0, 1, 1.0},       {0.1542, 1, 2, 0.9403443}, {0.1542, 2, 3, 0.9253786},
        {0.1542, 3, 4, 0.9185229}, {0.1542, 4, 4, 0.9},       {0.1542, 5, 2, 0.8261359},
        {0.2, 1, 1, 0.9},          {0.2, 2, 1, 0.84028935},   {0.2, 3, 1, 0.7985001},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "decay " << row.decay << ", " << row.elapsedDays
                                        << " days, stability " << row.stability);
        fsrs::Parameters parameters = kDefaults;
        parameters.weights[20] = row.decay;
        EXPECT_NEAR(fsrs::Retrievability(row.elapsedDays, row.stability, parameters), row.recall,
                    kRecallTolerance);
    }
}

TEST(Fsrs, PlannedReviewDayRespectsExamDay) {
    const int today = 100;
    const fsrs::MemoryState steady{20.0, 5.0};  // due in 20 days
    const struct {
        const char* situation;
        fsrs::MemoryState memory;
        std::optional<int> examDay;
        int plannedDay;
    } rows[] = {
        {"no exam", steady, std::nullopt, 120},
        {"exam long after the due day", steady, 300, 120},
        {"exam today is no longer ahead", steady, today, 120},
        // Recall on day 115 is still about 92%.
        {"recall on the exam day already safe", steady, 115, 115},
        // 9.6 days round up to 10: on the exam day recall would be just under 90%, so the item
        // comes back the day before.
        {"due on the exam day but recall short", {9.6, 5.0}, 110, 109},
        // Nothing fits between today and the exam; never later than the exam.
        {"weak item, exam tomorrow", {0.5, 8.0}, 101, 101},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.situation);
        EXPECT_EQ(fsrs::PlannedReviewDay(row.memory, today, row.examDay, kDefaults),
                  row.plannedDay);
    }
}

}  // namespace
