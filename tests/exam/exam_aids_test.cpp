/*
 * Tests the exam helpers that need no page: the tally of a paper before hand-in, review filters
 * and stepping, the countdown clock and its warnings, and the saved sitting. Papers are built from
 * parts(), which gives the last page of each part, and marks(), which gives one mark per item. The
 * sitting test uses a bank folder whose current paper decides whether LoadSitting returns the
 * stored sitting.
 */
#include "exam_aids.h"
#include "exam_sitting.h"

#include "program_folder.h"

#include <gtest/gtest.h>

namespace {

// Parts of 4, 2, 2 and 2 items: pages 1-4, 5-6, 7-8, 9-10.
PartCounts parts() {
    // E[k] is the last page of part k, and E[0] is 0, so part k covers pages E[k-1]+1 to E[k].
    PartCounts p;
    const int ends[] = {0, 4, 6, 8, 10};
    std::copy(std::begin(ends), std::end(ends), p.E);
    return p;
}

// Marks written as a string, one digit an item from lsid 1: "1200" is 1 right, 2 wrong, 3 and 4
// unanswered.
ItemMarkList marks(const char* digits) {
    // Each digit becomes the pair {lsid, mark}, with lsid counting from 1.
    ItemMarkList out;
    for (int i = 0; digits[i]; ++i)
        out.append({i + 1, digits[i] - '0'});
    return out;
}

// Wrong answers (2) count as answered. With items 5 and 10 open and page 7 in the complete part 3,
// the first unanswered item is 5. With 5, 9 and 10 open and page 10 in part 4, the part's own 9
// comes first. firstUnanswered is 0 when nothing is open, and a flag counts only for an item on
// the paper: of 3, 11 and 0, only 3 counts.
TEST(ExamAids, TheCheckCountsThePaperAndFindsTheUnansweredItemToGoTo) {
    const struct {
        const char* name;
        const char* marks;
        QSet<int> flags;
        int page;
        PaperTally tally;
    } cases[] = {
        {"all answered", "1212121212", {2, 9}, 9, {10, 0, 2, 0}},
        {"the first unanswered of the paper, the current part being complete",
         "1112011210",
         {},
         7,
         {8, 2, 0, 5}},
        {"the current part's own unanswered item before an earlier one",
         "1112012100",
         {},
         10,
         {7, 3, 0, 9}},
        {"flags of items the paper does not hold are not counted",
         "0000000000",
         {3, 11, 0},
         1,
         {0, 10, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PaperTally t = TallyPaper(marks(c.marks), c.flags, parts(), c.page);
        EXPECT_EQ(t.answered, c.tally.answered);
        EXPECT_EQ(t.unanswered, c.tally.unanswered);
        EXPECT_EQ(t.flagged, c.tally.flagged);
        EXPECT_EQ(t.firstUnanswered, c.tally.firstUnanswered);
    }
    // Only the first three fields reach the text.
    EXPECT_EQ(HandInCheckText({70, 4, 2, 9}),
              QStringLiteral("已答 70 题，未答 4 题，标记 2 题。确定交卷吗？"));
}

// In 1202102021, item 2 is wrong, item 3 unanswered, and so on; each list comes back in lsid
// order, the flagged one too, and the title serves only as the failure note.
TEST(ExamAids, AReviewFilterWalksOnlyItsItems) {
    const ItemMarkList paper = marks("1202102021");
    const QSet<int> flags{9, 2, 6};
    const struct {
        ReviewFilter filter;
        QList<int> items;
    } cases[] = {
        {ReviewFilter::All, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {ReviewFilter::Wrong, {2, 4, 7, 9}},
        {ReviewFilter::Unanswered, {3, 6, 8}},
        {ReviewFilter::Flagged, {2, 6, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReviewItems(c.filter, paper, flags), c.items)
            << ReviewFilterTitle(c.filter).toStdString();

    // StepThrough returns the next or previous entry of the list by step, and 0 past either end;
    // from 5, which is not in the list, it goes to 8 or to 4.
    const QList<int> wrong{2, 4, 8};
    const struct {
        int current, step, target;
    } steps[] = {
        {2, 1, 4},
        {4, 1, 8},
        {8, 1, 0},
        {8, -1, 4},
        {2, -1, 0},
        // From an item outside the list: the neighbours on either side.
        {5, 1, 8},
        {5, -1, 4},
        {1, -1, 0},
        {9, -1, 8},
    };
    for (const auto& s : steps)
        EXPECT_EQ(StepThrough(wrong, s.current, s.step), s.target) << s.current << " by " << s.step;
}

// Above 300 seconds the face shows whole minutes rounded up (7141 s is 119 min 1 s, so 120). From
// 300 down it shows m:ss, and negative time shows 0:00. The stage drops at 1800, 600 and 300
// seconds inclusive.
TEST(ExamAids, TheClockShowsMinutesThenSecondsAndWarnsOnceAtEachMark) {
    const struct {
        int seconds;
        const char* text;
        TimeStage stage;
    } faces[] = {
        {7200, "120", TimeStage::Plenty}, {7141, "120", TimeStage::Plenty},
        {7140, "119", TimeStage::Plenty}, {1801, "31", TimeStage::Plenty},
        {1800, "30", TimeStage::Under30}, {601, "11", TimeStage::Under30},
        {600, "10", TimeStage::Under10},  {301, "6", TimeStage::Under10},
        {300, "5:00", TimeStage::Under5}, {299, "4:59", TimeStage::Under5},
        {61, "1:01", TimeStage::Under5},  {0, "0:00", TimeStage::Under5},
        {-3, "0:00", TimeStage::Under5},
    };
    for (const auto& f : faces) {
        const ClockFace face = ClockFaceOf(f.seconds);
        EXPECT_EQ(face.text, QString::fromUtf8(f.text)) << f.seconds;
        EXPECT_EQ(face.stage, f.stage) << f.seconds;
    }

    // A warning comes for each mark of 1800, 600 or 300 seconds that before is above and after is
    // at or below. So 1800 to 1799 gives none, and a jump from 2000 to 200 gives all three in
    // order.
    const struct {
        int before, after;
        QList<int> warnings;
    } ticks[] = {
        {1801, 1800, {30}}, {1800, 1799, {}}, {601, 599, {10}},
        {301, 300, {5}},    {7200, 7199, {}}, {2000, 200, {30, 10, 5}},  // a machine that slept
        {300, 0, {}},
    };
    for (const auto& t : ticks)
        EXPECT_EQ(WarningsPassed(t.before, t.after), t.warnings) << t.before << " to " << t.after;
}

// A paper of three single-answer items.
const char kPaper[] =
    "insert into ICOM_Person_Machine (level_id,level_type,lsid,serino) values "
    "(11,1,1,'1'),(12,1,2,'2'),(13,1,3,'3');";

TEST(ExamSitting, IsKeptWithItsPaperOnly) {
    ProgramFolder folder(kPaper);
    kv::Database& db = folder.dm->db();
    // A bank without our table (an older program's) gets it when it opens; no sitting yet.
    EXPECT_FALSE(LoadSitting(db));

    // StartSitting writes a fresh sitting with the full kExamSeconds and no flags.
    StartSitting(db);
    ASSERT_TRUE(LoadSitting(db));
    EXPECT_EQ(LoadSitting(db)->secondsLeft, kExamSeconds);
    EXPECT_TRUE(LoadSitting(db)->flags.isEmpty());

    Sitting s;
    s.secondsLeft = 3599;
    s.currentPage = 3;
    s.notices.part3Shown = true;
    s.flags = {1, 3};
    // Every field written is read back, while part2Shown and handedIn keep their defaults.
    SaveSitting(db, s);
    const std::optional<Sitting> back = LoadSitting(db);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->secondsLeft, 3599);
    EXPECT_EQ(back->currentPage, 3);
    EXPECT_FALSE(back->notices.part2Shown);
    EXPECT_TRUE(back->notices.part3Shown);
    EXPECT_FALSE(back->handedIn);
    EXPECT_EQ(back->flags, (QSet<int>{1, 3}));

    // A new paper drawn by a program that does not keep sittings: the old one is not its own.
    db.exec(QStringLiteral("delete from ICOM_Person_Machine;") + QString::fromLatin1(kPaper));
    db.exec(QStringLiteral("update ICOM_Person_Machine set level_id=level_id+10"));
    EXPECT_FALSE(LoadSitting(db));
}

}  // namespace
