/*
 * Tests the part rules of the exam. These cover how CountParts finds each part's last page and
 * open items, and when DecideMove refuses to leave a part and which part notices it shows. They
 * also cover how ExamNavigatorLayout places headings and buttons, and how RecordAnswer stores a
 * click. Papers come from paper(), and most cases run inside a transaction that is rolled back, so
 * one bank serves every case. Item rows are told from stem rows by level_type, because stems share
 * lsids with items.
 */
#include "exam_rules.h"

#include "database.h"
#include "program_folder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

// A paper with `sizes` items in its four exam parts, numbered 1, 2, 3 … in part order, nothing
// answered. Part 1's serino is its lsid; the stems of parts 2 to 4 have lsid 21, 26 and 31, as in
// a full draw, and their items' serino is the stem's lsid, a full stop and the position.
QByteArray paper(std::array<int, 4> sizes) {
    // problem_type_config pairs each stem's subject type (1, 8, 3, 7) with the level_type of its
    // items (1, 98, 93, 97).
    QString sql = QStringLiteral(
        "insert into problem_type_config (SUBJECT_TYPE_ID,SUBJECT_TYPE_TITLE,Real_Type_id) values "
        "(1,'单选题',1),(8,'共用备选答案',98),(3,'共用题干单选题',93),(7,'案例分析题',97);");
    const QString row = QStringLiteral(
        "insert into ICOM_Person_Machine (level_type,lsid,serino) values (%1,%2,'%3');");
    for (int i = 1; i <= sizes[0]; ++i)
        sql += row.arg(1).arg(i).arg(i);
    // Items of parts 2 to 4 go on numbering from the last part-1 lsid, so with kRulesPaper part 2
    // is 21-28, part 3 is 29-33 and part 4 is 34-37. The fixed stem lsids 21, 26 and 31 then fall
    // on item lsids as well.
    int lsid = sizes[0];
    const struct {
        int stemCode, itemCode, stemLsid;
    } stems[] = {{8, 98, 21}, {3, 93, 26}, {7, 97, 31}};
    for (int s = 0; s < 3; ++s) {
        // The stem row comes first, with the stem code as level_type and its lsid as serino, then
        // its items as 21.1, 21.2 and so on.
        sql += row.arg(stems[s].stemCode).arg(stems[s].stemLsid).arg(stems[s].stemLsid);
        for (int i = 1; i <= sizes[s + 1]; ++i)
            sql += row.arg(stems[s].itemCode)
                       .arg(++lsid)
                       .arg(QStringLiteral("%1.%2").arg(stems[s].stemLsid).arg(i));
    }
    return sql.toUtf8();
}

// Pages 1-20, 21-28, 29-33 and 34-37.
const std::array<int, 4> kRulesPaper = {20, 8, 5, 4};
// Indexed by part number, the level_type of that part's items; entry 0 is not used.
const char* const kItemCodes[] = {"", "1", "98", "93", "97"};

// Marks every item of the parts listed in `complete` ("13": parts 1 and 3) answered, right in odd
// parts and wrong in even ones, then page `gap` unanswered again (0: none), then runs `change`.
void answer(kv::Database& db, const char* complete, int gap, const char* change) {
    // IF_TRUE 1 marks right, 2 wrong and 0 unanswered; a digit p picks kItemCodes[p], so only item
    // rows change.
    for (const char* p = complete; *p; ++p)
        db.exec(QStringLiteral("update ICOM_Person_Machine set IF_TRUE=%1 where level_type=%2")
                    .arg((*p - '0') % 2 ? 1 : 2)
                    .arg(QLatin1String(kItemCodes[*p - '0'])));
    // Only item rows are reopened, since a stem can share the gap's lsid; gap 0 matches no row
    // because lsids start at 1.
    db.exec(QStringLiteral("update ICOM_Person_Machine set IF_TRUE=0 where lsid=%1 and "
                           "level_type not in (3,7,8)")
                .arg(gap));
    db.exec(QString::fromUtf8(change));
}

// Empties part 3 while its stem row stays.
const char kWithoutPart3[] = "delete from ICOM_Person_Machine where level_type=93";

// The notices as the candidate reads them, by the number of the part they open.
const char* const kNoticeTexts[] = {
    "提示：进入此部分后不能修改上一部分已答题目；本部分在答题过程中不能回退。\r共用备选答案（每个"
    "提问有1个得分点）：以下每\r道考题有2-5个提问，每道考题从五个共用备选答\r案中选择一个最佳答"
    "案。",
    "提示：进入此部分后不能修改上一部分已答题目；本部分在答题过程中不能回退。\r共用题干单选题：（"
    "每个提问有1个得分点）：以下每道考题有2~6个提问，每个提问有五个备选答案，请选择一个最佳答案。",
    "提示：进入此部分后不能修改上一部分已答题目；本部分在答题过程中不能回退。\r案例分析题：请从11"
    "个案例中任选8个案例作答。每个案例至少有3个提问，每个提问有6~12个备选答案，其中正确答案有1个"
    "或几个，每选择一个正确答案得1个得分点，每选择一个错误答案扣1个得分点，扣至本提问得分点为0！",
};

// Notices and flags as the numbers of the parts they belong to: "23".
std::string numbers(const QList<QString>& notices) {
    // Each notice becomes its part's digit, or '?' for a text not in kNoticeTexts, so a changed
    // wording fails visibly.
    std::string out;
    for (const QString& text : notices) {
        const auto known =
            std::find_if(std::begin(kNoticeTexts), std::end(kNoticeTexts),
                         [&](const char* t) { return text == QString::fromUtf8(t); });
        out += known == std::end(kNoticeTexts) ? '?' : char('2' + (known - kNoticeTexts));
    }
    return out;
}
// This and the next numbers() convert between a digit string and NoticeFlags, for the flags shown
// before and after a move.
NoticeFlags flags(const std::string& shown) {
    const auto has = [&](char p) { return shown.find(p) != std::string::npos; };
    return {has('2'), has('3'), has('4')};
}
std::string numbers(const NoticeFlags& f) {
    return std::string(f.part2Shown ? "2" : "") + (f.part3Shown ? "3" : "") +
           (f.part4Shown ? "4" : "");
}

// E[k] is the last page of part k and U[k] counts its unanswered items. Wrong answers count as
// answered. An empty part ends where the part before it ends, so without part 3, E3 is 28 and part
// 4 runs from 29 to 32.
TEST(ExamPartRules, CountsTheLastPageAndTheUnansweredItemsOfEachPart) {
    const struct {
        const char* name;
        const char* complete;
        int gap;
        const char* change;
        const char* counts;  // E1 E2 E3 E4 / U1 U2 U3 U4
    } cases[] = {
        {"nothing answered", "", 0, "", "20 28 33 37 / 20 8 5 4"},
        {"parts 1 and 3 answered, one item of part 1 again not", "13", 7, "",
         "20 28 33 37 / 1 8 0 4"},
        {"wrong answers count as answered", "24", 0, "", "20 28 33 37 / 20 0 5 0"},
        {"a paper without part-3 items", "", 0, kWithoutPart3, "20 28 28 32 / 20 8 0 4"},
    };
    ProgramFolder folder(paper(kRulesPaper).constData());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rolled back, so that every case starts from the unanswered paper.
        const kv::Transaction undone(folder.dm->db());
        answer(folder.dm->db(), c.complete, c.gap, c.change);
        const PartCounts counts = CountParts(folder.dm->db());
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 / %5 %6 %7 %8")
                      .arg(counts.E[1])
                      .arg(counts.E[2])
                      .arg(counts.E[3])
                      .arg(counts.E[4])
                      .arg(counts.U[1])
                      .arg(counts.U[2])
                      .arg(counts.U[3])
                      .arg(counts.U[4])
                      .toStdString(),
                  c.counts);
    }
}

// Moves within a part pass, but a move out of a part with open items is refused in either
// direction: an unfinished part 2 refuses both 21 to 20 and 28 to 29. A jump forward from a
// complete part 1 passes over unfinished parts. Notices come in part order for each part entered
// or passed, but only while every part before it is complete; flags already set and empty parts
// are skipped. With parts 1 and 2 complete, 5 to 30 shows notices 2 and 3.
TEST(ExamPartRules, RefuseLeavingAnUnfinishedPartAndShowEachNoticeOncePerPaper) {
    const struct {
        const char* name;
        const char* complete;  // parts fully answered
        int gap;               // a page of them unanswered again
        const char* shown;     // notices shown before the move
        int a, b;
        bool refused;
        const char* notices;  // shown by the move, in order
        const char* change = "";
    } cases[] = {
        {"next on page 20 with one part-1 item unanswered", "1", 7, "", 20, 21, true, ""},
        {"a jump from page 3 to page 25 with part 1 unfinished", "1", 7, "", 3, 25, true, ""},
        {"back from page 20 to 19 with part 1 unfinished", "1", 7, "", 20, 19, false, ""},
        {"part 1 complete: next on page 20 shows notice 2", "1", 0, "", 20, 21, false, "2"},
        {"and again without the notice", "1", 0, "2", 20, 21, false, ""},
        {"back from page 21 with part 2 unfinished", "1", 0, "2", 21, 20, true, ""},
        {"back within the unfinished part 2", "1", 0, "2", 25, 22, false, ""},
        {"next on the last page of the unfinished part 2", "1", 0, "2", 28, 29, true, ""},
        {"part 2 complete: back into part 1", "12", 0, "2", 21, 20, false, ""},
        {"and forward again without notice 2", "12", 0, "2", 20, 21, false, ""},
        {"part 1 complete: a jump to part 3 shows notice 2 only", "1", 0, "", 5, 30, false, "2"},
        {"parts 1 and 2 complete: the same jump shows notices 2 and 3", "12", 0, "", 5, 30, false,
         "23"},
        {"part 2 complete: next on its last page shows notice 3", "12", 0, "2", 28, 29, false, "3"},
        {"back out of the unfinished part 3", "12", 0, "23", 29, 28, true, ""},
        {"forward out of the unfinished part 3", "12", 0, "23", 33, 34, true, ""},
        {"part 3 complete: next on its last page shows notice 4", "123", 0, "23", 33, 34, false,
         "4"},
        {"a jump from part 1 to part 4 with part 3 unfinished: no notice 4", "12", 0, "", 20, 34,
         false, "23"},
        {"the same with part 2 unfinished: notice 2 only", "13", 0, "", 20, 34, false, "2"},
        {"part 4 unfinished: back into part 3", "123", 0, "234", 34, 33, true, ""},
        {"part 4 unfinished: back into part 1", "123", 0, "234", 37, 5, true, ""},
        {"part 4 unfinished: back within it", "123", 0, "234", 37, 35, false, ""},
        {"part 4 unfinished: forward within it", "123", 0, "234", 34, 36, false, ""},
        {"part 4 complete: back into part 1", "1234", 0, "234", 37, 5, false, ""},
        {"a second paper's fresh flags show the notices again", "123", 0, "", 20, 34, false, "234"},
        {"a paper without part-3 items skips notice 3", "12", 0, "2", 28, 29, false, "4",
         kWithoutPart3},
    };
    ProgramFolder folder(paper(kRulesPaper).constData());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::Transaction undone(folder.dm->db());
        answer(folder.dm->db(), c.complete, c.gap, c.change);
        NoticeFlags shown = flags(c.shown);
        const MoveDecision decision = DecideMove(CountParts(folder.dm->db()), c.a, c.b, shown);
        EXPECT_EQ(decision.refused, c.refused);
        EXPECT_EQ(numbers(decision.notices), c.notices);
        // shown ends as the earlier flags plus exactly the notices this move showed, so a second
        // paper's cleared flags bring every notice back.
        EXPECT_EQ(numbers(shown), std::string(c.shown) + c.notices);
    }
    EXPECT_EQ(RefusedMoveMessage(), QStringLiteral("请答完您所答的题型，才允许答下一个题型"));
}

// Buttons are 30 by 28, six to a row at x 14, 48, 82, 116, 150 and 184, one per item in lsid order
// and captioned with its serino. Each part, even an empty one, has a 100 by 30 heading at x 20.
// Part 1's heading is at y 62 and its rows start at 94, 34 apart, so lsid 20 (index 19) sits in
// row 3, column 1, at 48,196. Each part starts a new row. Part 3's 19 items reach a fourth row at
// y 473, and part 4's heading moves down to 510.
TEST(ExamNavigator, PlacesHeadingsAndSixButtonsToARow) {
    const struct {
        const char* name;
        std::array<int, 4> sizes;
        const char* headings;  // title x,y,w,h
        int buttons;
        std::array<int, 6> lsids;  // buttons shown, as lsid caption x,y,w,h
        const char* shown;
    } cases[] = {
        {"parts of 20, 5, 17 and 21 items",
         {20, 5, 17, 21},
         "单选题 20,62,100,30 | 共用备选答案 20,262,100,30 | 共用题干单选题 20,342,100,30 | "
         "案例分析题 20,482,100,30",
         63,
         {6, 7, 20, 25, 42, 63},
         "6 6 184,94,30,28 | 7 7 14,128,30,28 | 20 20 48,196,30,28 | 25 21.5 150,304,30,28 | "
         "42 26.17 150,436,30,28 | 63 31.21 82,635,30,28"},
        {"a small bank's 12 single-answer items, a part of 45 and an empty part",
         {12, 45, 0, 3},
         "单选题 20,62,100,30 | 共用备选答案 20,182,100,30 | 共用题干单选题 20,462,100,30 | "
         "案例分析题 20,522,100,30",
         60,
         {1, 12, 13, 57, 58, 60},
         "1 1 14,94,30,28 | 12 12 184,120,30,28 | 13 21.1 14,188,30,28 | 57 21.45 82,419,30,28 | "
         "58 31.1 14,604,30,28 | 60 31.3 82,604,30,28"},
        {"a part of 19 items needs four rows, more than its advance",
         {20, 5, 19, 3},
         "单选题 20,62,100,30 | 共用备选答案 20,262,100,30 | 共用题干单选题 20,342,100,30 | "
         "案例分析题 20,510,100,30",
         47,
         {20, 25, 44, 45, 46, 47},
         "20 20 48,196,30,28 | 25 21.5 150,304,30,28 | 44 26.19 14,473,30,28 | "
         "45 31.1 14,592,30,28 | 46 31.2 48,592,30,28 | 47 31.3 82,592,30,28"},
    };
    const auto rect = [](const QRect& r) {
        return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(paper(c.sizes).constData());
        // ExamItemCount must match the button count, so stems get no button: 20+5+17+21 gives 63.
        const NavigatorLayout layout = ExamNavigatorLayout(folder.dm->db());
        QStringList headings;
        for (const NavigatorHeading& h : layout.headings)
            headings << h.title + u' ' + rect(h.geometry);
        EXPECT_EQ(headings.join(QStringLiteral(" | ")).toStdString(), c.headings);
        ASSERT_EQ(layout.buttons.size(), c.buttons);
        EXPECT_EQ(ExamItemCount(folder.dm->db()), c.buttons);
        QStringList shown;
        for (int i = 0; i < c.buttons; ++i) {
            const NavigatorButton& b = layout.buttons[i];
            EXPECT_EQ(b.lsid, i + 1);
            if (std::find(c.lsids.begin(), c.lsids.end(), b.lsid) != c.lsids.end())
                shown << QStringLiteral("%1 %2 %3").arg(b.lsid).arg(b.caption, rect(b.geometry));
        }
        EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), c.shown);
        // No heading covers a button of the parts above it.
        int t = 0;
        // t sums the items of the parts above the heading of part, and each of their buttons must
        // end above that heading's top.
        for (int part = 1; part < layout.headings.size(); ++part) {
            t += c.sizes[part - 1];
            for (int i = 0; i < t; ++i)
                EXPECT_LT(layout.buttons[i].geometry.bottom(), layout.headings[part].geometry.top())
                    << "part " << part + 1 << " lsid " << i + 1;
        }
    }
}

// RecordAnswer returns the mark it stores: 1 for right, 2 for error and 0 for any other judgment,
// with the answer upper-cased. It writes only the item row of the lsid and not a stem that shares
// it (21). AnsweredCount counts items with a nonzero mark, so it falls back to 3 when the last
// click on lsid 1 stores 0.
TEST(ExamAnswers, StoreTheMarkAndTheUpperCasedAnswerOfTheItemOnly) {
    const struct {
        int lsid;
        const char* judgment;
        const char* answer;
        int mark;
        const char* stored;  // IF_TRUE and USER_ANSWER quoted
        int answered;
    } clicks[] = {
        {1, "right", "a", 1, "1 'A'", 1},
        {2, "error", "bd", 2, "2 'BD'", 2},
        {3, "none", "c", 0, "0 'C'", 2},
        {21, "error", "daan", 2, "2 'DAAN'", 3},  // a stem of the paper has lsid 21 too
        {22, "error", "", 2, "2 ''", 4},
        {23, "other", "x'y", 0, "0 'X''Y'", 4},
        {1, "none", "", 0, "0 ''", 3},  // the last click counts
    };
    // Items 1 to 35, with stems at lsids 21, 26 and 31 beside the items of the same numbers.
    ProgramFolder folder(paper({20, 5, 5, 5}).constData());
    kv::Database& db = folder.dm->db();
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.lsid);
        EXPECT_EQ(
            RecordAnswer(db, c.lsid, QString::fromUtf8(c.judgment), QString::fromUtf8(c.answer)),
            c.mark);
        // quote() shows the stored text as SQL writes it, so the apostrophe of x'y comes back
        // doubled and an empty answer as ''.
        EXPECT_EQ(Column(db, QStringLiteral("select IF_TRUE||' '||quote(USER_ANSWER) from "
                                            "ICOM_Person_Machine where lsid=%1 and level_type "
                                            "not in (3,7,8)")
                                 .arg(c.lsid)),
                  QStringList{QString::fromUtf8(c.stored)});
        EXPECT_EQ(AnsweredCount(db), c.answered);
    }
    // The three stem rows keep IF_TRUE 0 and a null USER_ANSWER after all the clicks.
    EXPECT_EQ(StoredRows(db, "IF_TRUE,quote(USER_ANSWER)", "ICOM_Person_Machine",
                         "level_type in (3,7,8)"),
              "0 NULL | 0 NULL | 0 NULL");
}

}  // namespace
