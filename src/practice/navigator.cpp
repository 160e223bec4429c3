/*
 * Places the navigator's question buttons and counts the answers given. NavigatorRowsFor picks the
 * first row's top and the row pitch from the question count in fixed bands. NavigatorButtonPos
 * turns a 1-based number into a pixel position from those values. NavigatorState keeps one answer
 * state per question, all unanswered at first, and derives the three counter texts from them.
 */
#include "navigator.h"

#include <algorithm>

// For example, 20 questions give {111, 35} and 95 give {120, 35}. Some bands give a pitch below
// the 27-pixel button side, such as 21 → 26 or 81 → 26, so those rows overlap.
NavigatorRows NavigatorRowsFor(int count) {
    if (count <= 20)
        return {111, count + 15};
    if (count <= 30)
        return {110, count + 5};
    if (count <= 50)
        return {110, count};
    if (count <= 60)
        return {110, count - 20};
    if (count <= 70)
        return {110, count - 30};
    if (count <= 80)
        return {110, count - 40};
    if (count <= 90)
        return {115, count - 55};
    if (count <= 100)
        return {120, count - 60};
    if (count <= 110)
        return {110, count - 70};
    // The pitch grows with the count from here; unbounded, a section of thousands of questions
    // would put its rows thousands of pixels apart. It stops at the 35 of most counts above.
    return {110, std::min(count - 90, 35)};
}

// Columns are 30 apart from x = 10. For button 8 of 45: column 7 % 6 = 1 gives x = 40, and row 7 /
// 6 = 1 gives y = 110 + 45 = 155.
QPoint NavigatorButtonPos(int n, int count) {
    const NavigatorRows rows = NavigatorRowsFor(count);
    return {(n - 1) % kNavigatorPerRow * 30 + 10,
            rows.firstTop + (n - 1) / kNavigatorPerRow * rows.pitch};
}

// A negative count gives no questions.
NavigatorState::NavigatorState(int count) : states_(std::max(count, 0), AnswerState::Unanswered) {}

void NavigatorState::record(int n, const QString& result) {
    if (n < 1 || n > count())
        return;
    // Only the two known results change a state, so record() can never turn a question back to
    // unanswered.
    if (result == QStringLiteral("right"))
        states_[n - 1] = AnswerState::Right;
    else if (result == QStringLiteral("error"))
        states_[n - 1] = AnswerState::Wrong;
}

AnswerState NavigatorState::state(int n) const {
    return n >= 1 && n <= count() ? states_[n - 1] : AnswerState::Unanswered;
}

int NavigatorState::unanswered() const {
    return int(std::count(states_.begin(), states_.end(), AnswerState::Unanswered));
}

QString NavigatorState::totalText() const {
    return QStringLiteral("共    计：%1题").arg(count());
}
QString NavigatorState::openText() const {
    return QStringLiteral("未完成：%1题").arg(unanswered());
}
QString NavigatorState::doneText() const {
    return QStringLiteral("已完成：%1题").arg(count() - unanswered());
}
