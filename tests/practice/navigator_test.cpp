/*
 * Pins down the navigator's layout arithmetic and its answer bookkeeping. NavigatorRowsFor gives
 * the first row's top and the row pitch for a question count, and NavigatorButtonPos places a
 * button from those. NavigatorState tracks each question's state and the counter texts.
 */
#include "navigator.h"

#include <gtest/gtest.h>

namespace {

TEST(Navigator, RowsStartAndStepByTheQuestionCount) {
    const struct {
        int count;
        int firstTop, pitch;
        int n;
        QPoint at;
    } cases[] = {
        {0, 111, 15, 1, {10, 111}},      {7, 111, 22, 7, {10, 133}},
        {12, 111, 27, 12, {160, 138}},   {20, 111, 35, 20, {40, 216}},
        {21, 110, 26, 21, {70, 188}},    {45, 110, 45, 45, {70, 425}},
        {55, 110, 35, 55, {10, 425}},    {65, 110, 35, 64, {100, 460}},
        {75, 110, 35, 75, {70, 530}},    {85, 115, 30, 85, {10, 535}},
        {95, 120, 35, 95, {130, 645}},   {105, 110, 35, 105, {70, 705}},
        {111, 110, 21, 111, {70, 488}},  {125, 110, 35, 125, {130, 810}},
        {150, 110, 35, 150, {160, 950}}, {5000, 110, 35, 5000, {40, 29265}},
    };
    for (const auto& c : cases) {
        const NavigatorRows rows = NavigatorRowsFor(c.count);
        EXPECT_EQ(rows.firstTop, c.firstTop) << c.count;
        EXPECT_EQ(rows.pitch, c.pitch) << c.count;
        // The expected positions fit six columns 30 pixels apart starting at x=10, with y =
        // firstTop + row·pitch. Button 20 of 20 is in row 3, column 1, at (40, 111+3·35=216).
        // Button 5000 of 5000 is in row 833, at y=110+833·35=29265.
        EXPECT_EQ(NavigatorButtonPos(c.n, c.count), c.at) << c.count << " button " << c.n;
    }
    // Seven questions: the second row starts 22 pixels down and overlaps the 27-pixel buttons.
    EXPECT_EQ(NavigatorButtonPos(7, 7).y() - NavigatorButtonPos(1, 7).y(), 22);
}

TEST(Navigator, AnswersColourTheirButtonAndTheCountersNeverGoBack) {
    // Five questions, all of them open at the start.
    NavigatorState state(5);
    EXPECT_EQ(state.totalText(), QStringLiteral("共    计：5题"));
    EXPECT_EQ(state.openText(), QStringLiteral("未完成：5题"));
    const struct {
        int n;
        const char* result;
        AnswerState now;
        int open;
    } steps[] = {
        {2, "right", AnswerState::Right, 4},
        {2, "error", AnswerState::Wrong, 4},  // a green question answered wrongly turns red
        {3, "none", AnswerState::Unanswered, 4},
        {3, "", AnswerState::Unanswered, 4},
        {9, "right", AnswerState::Unanswered, 4},  // no such button
        {5, "error", AnswerState::Wrong, 3},
        {5, "right", AnswerState::Right, 3},
    };
    // Only the first "right" or "error" lowers the open count; a later answer changes the state
    // but not the count. "none", an empty result and a number beyond the count leave both
    // unchanged.
    for (const auto& s : steps) {
        state.record(s.n, QString::fromLatin1(s.result));
        EXPECT_EQ(state.state(s.n), s.now) << s.n << " " << s.result;
        EXPECT_EQ(state.unanswered(), s.open) << s.n << " " << s.result;
    }
    // Questions 2 and 5 were answered, which gives two done and three open.
    EXPECT_EQ(state.doneText(), QStringLiteral("已完成：2题"));
    EXPECT_EQ(state.openText(), QStringLiteral("未完成：3题"));
    // A count of zero gives no open questions.
    EXPECT_EQ(NavigatorState(0).unanswered(), 0);
}

}  // namespace
