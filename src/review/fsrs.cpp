/*
 * FSRS-6 memory updates and scheduling on whole day numbers, worked out afresh on each call from a
 * Parameters value, with no kept state. The helpers in the anonymous namespace hold the formulas
 * for difficulty, for three stability updates (same day, after a recall, after a lapse) and for
 * the power forgetting curve, all read from the 21 weights. Review picks FirstReview or NextState,
 * NextState picks a stability formula from the gap and the grade, and PlannedReviewDay combines
 * NextInterval with trial Good reviews to keep reviews on or before an exam day.
 */
#include "fsrs.h"

#include <algorithm>
#include <cmath>

namespace fsrs {

namespace {

// The bounds the reference implementations hold the state to.
constexpr double kMinimumStability = 0.001;
constexpr double kMaximumStability = 36500.0;
constexpr double kMinimumDifficulty = 1.0;
constexpr double kMaximumDifficulty = 10.0;

double GradeValue(Grade grade) {
    return static_cast<double>(static_cast<int>(grade));
}

double ClampStability(double stability) {
    return std::clamp(stability, kMinimumStability, kMaximumStability);
}

double ClampDifficulty(double difficulty) {
    return std::clamp(difficulty, kMinimumDifficulty, kMaximumDifficulty);
}

// This is weight 20 negated, -0.1542 with the defaults, so the curve's power is negative and
// recall falls as days pass.
double Decay(const Parameters& parameters) {
    return -parameters.weights[20];
}

// Scales the curve so that recall is exactly 90% when the elapsed days equal the stability,
// whatever the decay.
double CurveFactor(const Parameters& parameters) {
    // With the defaults, 0.9^(1/-0.1542) − 1 ≈ 0.98, and at elapsed days equal to the stability (1
    // + 0.98)^(−0.1542) ≈ 0.90.
    return std::pow(0.9, 1.0 / Decay(parameters)) - 1.0;
}

// Unclamped: mean reversion pulls towards the initial difficulty of Easy as the formula gives
// it, even below 1.
double InitialDifficulty(Grade grade, const Parameters& parameters) {
    const auto& w = parameters.weights;
    // With the defaults Again gives 6.41 and Good about 2.12, but Easy gives about −4.77;
    // FirstReview clamps that value, while the mean reversion uses it raw.
    return w[4] - std::exp(w[5] * (GradeValue(grade) - 1.0)) + 1.0;
}

double NextDifficulty(double difficulty, Grade grade, const Parameters& parameters) {
    const auto& w = parameters.weights;
    const double change = -w[6] * (GradeValue(grade) - 3.0);
    // Damped so that difficulty approaches 10 ever more slowly.
    const double damped = difficulty + change * (10.0 - difficulty) / 9.0;
    // Good changes nothing before reversion, Again adds 2 × weight 6 (about 6.04) and Easy
    // subtracts weight 6. Weight 7 is 0.001 by default, so the pull is slight: difficulty 5
    // answered Again damps to 5 + 6.04 × 5 / 9 ≈ 8.36 and reverts to about 8.34.
    const double reverted =
        w[7] * InitialDifficulty(Grade::Easy, parameters) + (1.0 - w[7]) * damped;
    return ClampDifficulty(reverted);
}

double SameDayStability(double stability, Grade grade, const Parameters& parameters) {
    const auto& w = parameters.weights;
    // With the defaults and stability 2.3065, Good gives a growth of about 0.99, which is raised
    // to 1, so stability stays; Again gives about 0.34, leaving about 0.78 days.
    double growth =
        std::exp(w[17] * (GradeValue(grade) - 3.0 + w[18])) * std::pow(stability, -w[19]);
    // A passing grade never lowers stability.
    if (grade != Grade::Again)
        growth = std::max(growth, 1.0);
    return stability * growth;
}

double StabilityAfterRecall(double stability, double difficulty, double retrievability, Grade grade,
                            const Parameters& parameters) {
    const auto& w = parameters.weights;
    const double hardPenalty = grade == Grade::Hard ? w[15] : 1.0;
    const double easyBonus = grade == Grade::Easy ? w[16] : 1.0;
    // The factor is 1 at retrievability 1 and grows as recall at review time falls, as difficulty
    // falls and as stability is smaller. With the defaults, stability 2.3065, difficulty 2.118,
    // retrievability 0.9 and Good give about 11.9 days.
    return stability *
           (1.0 + std::exp(w[8]) * (11.0 - difficulty) * std::pow(stability, -w[9]) *
                      (std::exp((1.0 - retrievability) * w[10]) - 1.0) * hardPenalty * easyBonus);
}

double StabilityAfterLapse(double stability, double difficulty, double retrievability,
                           const Parameters& parameters) {
    const auto& w = parameters.weights;
    const double longTerm = w[11] * std::pow(difficulty, -w[12]) *
                            (std::pow(stability + 1.0, w[13]) - 1.0) *
                            std::exp((1.0 - retrievability) * w[14]);
    // A lapse may not leave the item stronger than a same-day Again would.
    const double sameDayBound = stability / std::exp(w[17] * w[18]);
    return std::min(longTerm, sameDayBound);
}

}  // namespace

Parameters Parameters::Defaults() {
    Parameters parameters;
    parameters.weights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                          0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                          1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    return parameters;
}

MemoryState FirstReview(Grade grade, const Parameters& parameters) {
    // Weights 0 to 3 are indexed by grade − 1: a first Good starts at 2.3065 days with the
    // defaults, a first Again at 0.212.
    const double stability = parameters.weights[static_cast<int>(grade) - 1];
    return {ClampStability(stability), ClampDifficulty(InitialDifficulty(grade, parameters))};
}

MemoryState NextState(MemoryState state, int elapsedDays, Grade grade,
                      const Parameters& parameters) {
    double stability;
    // Any gap of zero or less, a day number before the last review included, takes the same-day
    // formula, and the forgetting curve is not consulted for it.
    if (elapsedDays <= 0) {
        stability = SameDayStability(state.stability, grade, parameters);
    } else {
        const double retrievability = Retrievability(elapsedDays, state.stability, parameters);
        stability = grade == Grade::Again ? StabilityAfterLapse(state.stability, state.difficulty,
                                                                retrievability, parameters)
                                          : StabilityAfterRecall(state.stability, state.difficulty,
                                                                 retrievability, grade, parameters);
    }
    // Stability is computed from the difficulty before this review, as the reference does.
    return {ClampStability(stability), NextDifficulty(state.difficulty, grade, parameters)};
}

ItemState Review(const ItemState& item, int day, Grade grade, const Parameters& parameters) {
    const MemoryState memory =
        item.memory ? NextState(*item.memory, day - item.lastReviewDay, grade, parameters)
                    : FirstReview(grade, parameters);
    return {memory, day};
}

double Retrievability(double elapsedDays, double stability, const Parameters& parameters) {
    const double elapsed = std::max(elapsedDays, 0.0);
    return std::pow(1.0 + CurveFactor(parameters) * elapsed / ClampStability(stability),
                    Decay(parameters));
}

int NextInterval(double stability, const Parameters& parameters) {
    const double decay = Decay(parameters);
    // At desired retention 0.9 the bracket equals CurveFactor, so the exact interval is the
    // stability itself: 11.9 days rounds to 12, and 0.212 rounds to 0 and is raised to 1.
    const double exact = ClampStability(stability) / CurveFactor(parameters) *
                         (std::pow(parameters.desiredRetention, 1.0 / decay) - 1.0);
    const double days =
        std::clamp(std::round(exact), 1.0, static_cast<double>(parameters.maximumInterval));
    return static_cast<int>(days);
}

int PlannedReviewDay(MemoryState memory, int today, std::optional<int> examDay,
                     const Parameters& parameters) {
    const int dueDay = today + NextInterval(memory.stability, parameters);
    if (!examDay || *examDay <= today || dueDay < *examDay)
        return dueDay;
    const double target = parameters.desiredRetention;
    // Example: stability 30 with the exam 20 days ahead predicts a recall above 0.9, so nothing is
    // planned before the exam day.
    if (Retrievability(*examDay - today, memory.stability, parameters) >= target)
        return *examDay;
    // Days are tried latest first, so the first that passes is the latest; each try costs one
    // NextState.
    for (int day = *examDay - 1; day > today; --day) {
        const MemoryState refreshed = NextState(memory, day - today, Grade::Good, parameters);
        if (Retrievability(*examDay - day, refreshed.stability, parameters) >= target)
            return day;
    }
    return today + 1;
}

}  // namespace fsrs
