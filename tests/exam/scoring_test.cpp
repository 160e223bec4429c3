/*
 * Checks that handing in a paper scores each question kind from the seeded paper, books every
 * wrong item once in the wrong-answer book (FUNCTION_TYPE 3) together with its section's path in
 * COLLECT_TREE, and records the hand-in in the history tables. Each case seeds a fresh program
 * folder with kPaper, applies its answers as SQL and then calls HandInPaper. The score table,
 * history and book are all read back through StoredRows in the same " | "-joined form that text()
 * produces, so one expected string serves both the returned parts and the stored rows. A failing
 * case must leave every table as it was before the hand-in.
 */
#include "scoring.h"

#include "database.h"
#include "program_folder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <string>

namespace {

// A paper of 20 single-answer items (level_id 101-120, pages 1-20), 8 matching items (201-208,
// pages 21-28), 13 items under a stem (301-313, pages 29-41) and 4 under a case (401-404, pages
// 42-45), nothing answered yet; each stem row stands before its items. The sections hang under
// two chapters of one top node. A previous hand-in left its score row, and question 118 is a
// favourite.
const char* const kPaper = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'药学专业知识一',0,10,1),(2,1,'第一章',0,10,1),
  (3,1,'第二章',0,20,1),(10,2,'最佳选择题',1,10,1),(11,2,'配伍选择题',8,20,1),
  (12,3,'综合分析选择题',3,10,1),(13,3,'多项选择题',7,20,1);
insert into problem_type_config (SUBJECT_TYPE_ID,SUBJECT_TYPE_TITLE,Real_Type_id) values
  (1,'单选题',1),(8,'共用备选答案',98),(3,'共用题干单选题',93),(7,'案例分析题',97);
create table counter (k integer primary key);
insert into counter with recursive c(k) as (select 1 union all select k+1 from c where k<20)
  select k from c;
insert into ICOM_Person_Machine (level_id,tree_id,level_type,lsid,serino)
  select 100+k,10,1,k,k from counter;
insert into ICOM_Person_Machine (level_id,tree_id,level_type,lsid,serino) values (200,11,8,21,'21');
insert into ICOM_Person_Machine (level_id,tree_id,level_type,lsid,serino)
  select 200+k,11,98,20+k,'21.'||k from counter where k<=8;
insert into ICOM_Person_Machine (level_id,tree_id,level_type,lsid,serino) values (300,12,3,26,'26');
insert into ICOM_Person_Machine (level_id,tree_id,level_type,lsid,serino)
  select 300+k,12,93,28+k,'26.'||k from counter where k<=13;
insert into ICOM_Person_Machine (level_id,tree_id,level_type,lsid,serino) values (400,13,7,31,'31');
insert into ICOM_Person_Machine (level_id,tree_id,level_type,lsid,serino)
  select 400+k,13,97,41+k,'31.'||k from counter where k<=4;
insert into TBL_KNOWLEDGE_SCORE values (1,'单选题',20,5,20,5,25);
insert into tbl_collect values (118,1,10,1,null);
insert into COLLECT_TREE values (10,2,1,'最佳选择题',1,1),(2,1,1,'第一章',0,1),
  (1,-1,1,'药学专业知识一',0,1);
)SQL";

// 17 single-answer items right and 3 wrong; 8 of the 13 items under the stem right.
const char kSeventeenAndEight[] =
    "update ICOM_Person_Machine set IF_TRUE=case when level_id<=117 then 1 else 2 end "
    "where level_type=1;"
    "update ICOM_Person_Machine set IF_TRUE=1 where level_id between 301 and 308;";

// Booking the wrong item 401 fails, as a full disk would make a write fail, after item 118 was
// booked and three score rows were written.
const char kFailingBooking[] =
    "update ICOM_Person_Machine set IF_TRUE=2 where level_id in (118,401);"
    "create trigger refuse_401 before insert on tbl_collect when new.LEVEL_ID=401 "
    "begin select raise(abort,'disk full'); end;";

// Renders the parts as "id title items right available scored accuracy", one part per " |
// "-separated group, so that a whole hand-in compares as one string.
std::string text(const QVector<PartScore>& scores) {
    // Shortest round-trip formatting prints 20.02 and 12.32 as written, without trailing zeros or
    // binary noise, and whole values such as 20 without a decimal point.
    const auto number = [](double v) {
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    };
    QStringList out;
    // Parts keep the order HandInPaper returns them in, so the expected strings also fix the order
    // of the parts.
    for (const PartScore& s : scores)
        out << QStringList{QString::number(s.partId),  s.title,
                           QString::number(s.items),   QString::number(s.right),
                           number(s.available),        number(s.scored),
                           QString::number(s.accuracy)}
                   .join(u' ');
    return out.join(QStringLiteral(" | ")).toStdString();
}

// The paper's 20.02 points for 13 stem items are 1.54 an item, so 8 right score 8 × 1.54 = 12.32,
// and 8/13 = 61.5% is reported as 62. In the same way, 17 of 20 single answers at one point each
// score 17, an accuracy of 85.
TEST(HandInScoring, CountsEachPartAndBooksTheWrongAnswersOnce) {
    const struct {
        const char* name;
        const char* answers;  // run on the paper before the hand-in
        const char* scores;   // the score table
        const char* booked;   // the wrong-answer book: LEVEL_ID LEVEL_TYPE TREE_ID FUNCTION_TYPE
        const char* tree;     // its tree: TREE_ID ICO_TREE_ID SUBJECT_ID TREE_TITLE LEVEL_TYPE
        // When it is set, the case expects HandInPaper to throw, and every stored table is
        // expected to keep its seeded contents.
        const char* error = nullptr;  // part of the message when the hand-in fails
    } cases[] = {
        {"nothing answered", "",
         "1 单选题 20 0 20 0 0 | 8 共用备选答案 8 0 20 0 0 | 3 共用题干单选题 13 0 20.02 0 0 | "
         "7 案例分析题 4 0 40 0 0",
         "", ""},
        {"17 of 20 and 8 of 13 right; the wrong ones, a favourite among them, are booked once "
         "with their section's path",
         kSeventeenAndEight,
         "1 单选题 20 17 20 17 85 | 8 共用备选答案 8 0 20 0 0 | 3 共用题干单选题 13 8 20.02 "
         "12.32 62 | 7 案例分析题 4 0 40 0 0",
         "118 1 10 3 | 119 1 10 3 | 120 1 10 3",
         "10 2 1 最佳选择题 1 | 2 1 1 第一章 0 | 1 -1 1 药学专业知识一 0"},
        {"1 of 8 matching items right rounds 12.5 to the even 12; the wrong one is booked under "
         "its part's kind",
         "update ICOM_Person_Machine set IF_TRUE=1 where level_id=201;"
         "update ICOM_Person_Machine set IF_TRUE=2 where level_id=202;",
         "1 单选题 20 0 20 0 0 | 8 共用备选答案 8 1 20 2.5 12 | 3 共用题干单选题 13 0 20.02 0 0 | "
         "7 案例分析题 4 0 40 0 0",
         "202 8 11 3", "11 2 1 配伍选择题 8 | 2 1 1 第一章 0 | 1 -1 1 药学专业知识一 0"},
        {"an item already in the book adds nothing",
         "insert into tbl_collect values (118,1,10,3,null);"
         "update ICOM_Person_Machine set IF_TRUE=2 where level_id=118;",
         "1 单选题 20 0 20 0 0 | 8 共用备选答案 8 0 20 0 0 | 3 共用题干单选题 13 0 20.02 0 0 | "
         "7 案例分析题 4 0 40 0 0",
         "118 1 10 3", ""},
        {"a chapter already in the book's tree gets only the missing section",
         "insert into tbl_collect values (301,3,12,3,null);"
         "insert into COLLECT_TREE values (12,3,1,'综合分析选择题',3,3),(3,1,1,'第二章',0,3),"
         "  (1,-1,1,'药学专业知识一',0,3);"
         "update ICOM_Person_Machine set IF_TRUE=2 where level_id=401;",
         "1 单选题 20 0 20 0 0 | 8 共用备选答案 8 0 20 0 0 | 3 共用题干单选题 13 0 20.02 0 0 | "
         "7 案例分析题 4 0 40 0 0",
         "301 3 12 3 | 401 7 13 3",
         "12 3 1 综合分析选择题 3 | 3 1 1 第二章 0 | 1 -1 1 药学专业知识一 0 | "
         "13 3 1 多项选择题 7"},
        {"a part absent from the paper ends the rows, and the later parts are not booked",
         "delete from ICOM_Person_Machine where level_type in (8,98);"
         "update ICOM_Person_Machine set IF_TRUE=2 where level_id in (101,301);",
         "1 单选题 20 0 20 0 0", "101 1 10 3",
         "10 2 1 最佳选择题 1 | 2 1 1 第一章 0 | 1 -1 1 药学专业知识一 0"},
        {"a failing statement leaves the scores and the book as they were", kFailingBooking,
         "1 单选题 20 5 20 5 25", "", "", "disk full"},
    };
    // Each case gets its own ProgramFolder, so no answers, book rows or history from one case
    // carry over into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(kPaper);
        kv::Database& db = folder.dm->db();
        // Answers run as plain SQL on the bank before the hand-in. IF_TRUE 1 marks an item right
        // and 2 marks it wrong.
        db.exec(QString::fromUtf8(c.answers));
        if (c.error) {
            try {
                // 300 is the time used, and it is stored as SECONDS_USED in the history.
                HandInPaper(db, 300);
                ADD_FAILURE() << "the hand-in did not fail";
            } catch (const kv::DbError& e) {
                // The message must carry both the hand-in's own prefix and the underlying database
                // error, here the trigger's "disk full".
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("交卷未能完成")) &&
                            e.message().contains(QString::fromUtf8(c.error)))
                    << e.message().toStdString();
            }
        } else {
            // A successful hand-in returns the parts it scored, and they must match the rows it
            // stored.
            EXPECT_EQ(text(HandInPaper(db, 300)), c.scores);
        }
        // Each paper handed in is also kept in the history, with its parts as scored.
        EXPECT_EQ(StoredRows(db, "PART_ID,TITLE,ITEMS,RIGHT_COUNT,AVAILABLE,SCORE,ACCURACY",
                             "KV_EXAM_HISTORY_PART", "1"),
                  c.error ? "" : c.scores);
        EXPECT_EQ(StoredRows(db, "SECONDS_USED", "KV_EXAM_HISTORY", "1"), c.error ? "" : "300");
        // "is not" also counts parts whose PAPER_ID is null, so no part may be stored without a
        // history row to belong to.
        EXPECT_EQ(StoredRows(db, "count(*)", "KV_EXAM_HISTORY_PART",
                             "PAPER_ID is not (select ID from KV_EXAM_HISTORY)"),
                  "0");
        // On failure, the seeded score row "1 单选题 20 5 20 5 25" must survive. The earlier writes
        // of the failing hand-in are therefore undone along with the failing booking.
        EXPECT_EQ(
            StoredRows(db,
                       "SUBJECT_TYPE_ID,SUBJECT_TYPE_TITLE,PROBLEM_TOTAL,RIGHT_TOTAL,SCORE_TOTAL,"
                       "SCORE,ACCURACY",
                       "TBL_KNOWLEDGE_SCORE", "1"),
            c.scores);
        // Only rows with FUNCTION_TYPE 3 are checked, so the favourite row for 118 (FUNCTION_TYPE
        // 1) stays separate even when 118 is also booked as wrong.
        EXPECT_EQ(StoredRows(db, "LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE", "tbl_collect",
                             "FUNCTION_TYPE=3"),
                  c.booked);
        EXPECT_EQ(StoredRows(db, "TREE_ID,ICO_TREE_ID,SUBJECT_ID,TREE_TITLE,LEVEL_TYPE",
                             "COLLECT_TREE", "FUNCTION_TYPE=3"),
                  c.tree);
    }
}

// A history that cannot be written costs the candidate nothing of the hand-in.
TEST(HandIn, AFailingHistoryLeavesTheHandInWhole) {
    // In this test HandInPaper is called with no time at all, and the history cannot be written
    // because its parts table is dropped.
    ProgramFolder folder(kPaper);
    kv::Database& db = folder.dm->db();
    db.exec(
        QStringLiteral("update ICOM_Person_Machine set IF_TRUE=2 where level_id=101;"
                       "drop table KV_EXAM_HISTORY_PART"));
    // All four parts are still scored and item 101 is still booked, while no history header is
    // left without its parts.
    EXPECT_EQ(HandInPaper(db, std::nullopt).size(), 4);
    EXPECT_EQ(StoredRows(db, "LEVEL_ID", "tbl_collect", "FUNCTION_TYPE=3"), "101");
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from KV_EXAM_HISTORY")).toInt(), 0);
}

// Runs the kvbank command's hand-in on a prepared folder. It prints a tab-separated table with
// accuracy as a percentage and exits 0, or exits 1 with the failure on stderr.
TEST(KvbankHandIn, PrintsTheScoreTableOrTheFailure) {
    const struct {
        const char* name;
        const char* answers;
        int exitCode;
        const char* out;
        const char* errStart;
    } cases[] = {
        {"scored", kSeventeenAndEight, 0,
         "题型名称\t试题数目\t答对数目\t总分\t得分\t正确率\n"
         "单选题\t20\t17\t20\t17\t85%\n"
         "共用备选答案\t8\t0\t20\t0\t0%\n"
         "共用题干单选题\t13\t8\t20.02\t12.32\t62%\n"
         "案例分析题\t4\t0\t40\t0\t0%\n",
         ""},
        {"failing", kFailingBooking, 1, "", "kvbank: 交卷未能完成"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(kPaper);
        folder.dm->db().exec(QString::fromUtf8(c.answers));
        // The bank path comes from the folder, so the command works on the same seeded bank that
        // the answers were written to.
        const ProcessResult r = RunProgram(QStringLiteral(KVBANK_EXE),
                                           {QStringLiteral("hand-in"), BankPath(folder.path())});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out.toStdString(), c.out);
        EXPECT_TRUE(r.err.toStdString().starts_with(c.errStart)) << r.err.toStdString();
    }
}

}  // namespace
