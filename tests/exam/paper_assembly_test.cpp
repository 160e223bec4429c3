/*
 * Checks that AssemblePaper draws a paper from a bank into ICOM_Person_Machine and copies the
 * options into ICOM_Person_Machine_Answer. Each bank is built from a SQL template that a
 * ProgramFolder runs. The fixture's bank holds 21 single-answer questions and the stems in
 * kFullStems. The expected numbering and copies are derived from whichever rows the draw picked,
 * so the checks hold for any random choice. Failure tests add a trigger that aborts one insert,
 * then require the stored paper to be unchanged and the error to carry both the fixed prefix and
 * the database message. The kvbank tests run the command-line tool on a demo bank and parse its
 * summary of each part.
 */
#include "paper_assembly.h"

#include "database.h"
#include "program_folder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <ostream>

// Shown when a summary differs from the one expected.
void PrintTo(const PaperPart& p, std::ostream* os) {
    *os << p.subjectTypeId << " " << p.title.toStdString() << " " << p.items << " " << p.firstLsid
        << "-" << p.lastLsid;
}

namespace {

// A bank of %1 single-answer questions (ids 1 …) and the stems listed in %2 as
// (level_id, questions under it, kind): kind 8 a matching stem, 0 or 1 a case stem of that
// level_type, null a case stem that no draw takes. The questions under stem s are s*10+1 …,
// numbered backwards so that their id order is not their LEVEL_CODE order. Every row of a table
// with options has options, stems too, so that a row left without them was left so on purpose.
const char kBankTemplate[] = R"SQL(
insert into problem_type_config values (1,1,'单选题',1),(2,8,'共用备选答案',98),
  (3,3,'共用题干单选题',93),(4,7,'案例分析题',97);
with recursive n(i) as (select 1 union all select i+1 from n where i<%1)
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,SUBJECT_ID)
  select i,10,'单选题'||i,i,'解析'||i,1 from n;
create temp table stem (id integer, questions integer, kind integer);
insert into stem values %2;
create temp table k (k integer);
insert into k values (1),(2),(3),(4);
insert into ICOM_B_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,
  SUBJECT_ID,UPPER_LEVEL_ID,Answer_Count,ANSWER)
  select id,11,'A.甲 B.乙 C.丙',id,'配伍解析'||id,2,-1,3,'C' from stem where kind=8
  union all
  select id*10+k,11,'配伍题'||(id*10+k),10-k,'解析'||(id*10+k),2,id,null,char(64+k)
  from stem join k on k<=questions where kind=8;
insert into ICOM_ALL_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,SUBJECT_ID,
  UPPER_LEVEL_ID,level_type)
  select id,12,'病例'||id,id,'病例解析'||id,3,-1,kind from stem where kind is not 8
  union all
  select id*10+k,12,'病例题'||(id*10+k),10-k,'解析'||(id*10+k),3,id,kind
  from stem join k on k<=questions where kind is not 8;
insert into ICOM_RADIO_QUESTION_TABLE (LEVEL_ID,QUESTION_CODE,QUESTION_VALUE,IF_RIGHT)
  select LEVEL_ID,char(64+k),'选项'||LEVEL_ID||char(64+k),k=2 from ICOM_RADIO_LEVEL_TABLE join k;
insert into ICOM_CHECK_QUESTION_TABLE (LEVEL_ID,QUESTION_CODE,QUESTION_VALUE,IF_RIGHT)
  select LEVEL_ID,char(64+k),'备选'||LEVEL_ID||char(64+k),k=1 from ICOM_B_RADIO_LEVEL_TABLE
  join k on k<=2;
insert into ICOM_ALL_QUESTION_TABLE (LEVEL_ID,QUESTION_CODE,QUESTION_VALUE,IF_RIGHT)
  select LEVEL_ID,char(64+k),'病例选项'||LEVEL_ID||char(64+k),k<>2 from ICOM_ALL_LEVEL_TABLE
  join k on k<=3;
)SQL";

// Both placeholders are filled in one arg call, so nothing in the stems list is substituted again.
// bank(3, "(101,2,8)") gives single-answer questions 1 to 3 and matching stem 101 with questions
// 1011 and 1012.
QByteArray bank(int singleAnswer, const char* stems) {
    return QString::fromUtf8(kBankTemplate)
        .arg(QString::number(singleAnswer), QLatin1String(stems))
        .toUtf8();
}

// Enough for full draws, with one more of each kind but the one-answer cases, so that each of
// those five stems is drawn every time, 203 among them without questions.
const char kFullStems[] =
    "(101,2,8),(102,3,8),(103,1,8),(104,2,8),(105,3,8),(106,2,8),"
    "(201,2,0),(202,3,0),(203,0,0),(204,1,0),(205,2,0),"
    "(211,3,1),(212,2,1),(213,4,1),(214,1,1),(215,2,1),(216,3,1),(221,1,null)";

int count(kv::Database& db, const QString& sql) {
    // Reads the first value of the query's first row as an int.
    return db.scalar(sql).toInt();
}

// The paper's answerable items, "lsid code serino level_code level_id upper_level_id", in lsid
// order.
QStringList items(kv::Database& db) {
    // Stem rows, codes 3, 7 and 8, are left out, so only answerable items remain; single-answer
    // rows have no upper_level_id and show "-".
    return Column(db, QStringLiteral("select lsid||' '||level_type||' '||serino||' '||level_code||"
                                     "' '||level_id||' '||ifnull(upper_level_id,'-') from "
                                     "ICOM_Person_Machine where level_type not in (3,7,8) order "
                                     "by lsid"));
}

QString item(int lsid, int code, const QString& serino, const QString& levelCode, qint64 levelId,
             const QString& upper) {
    // Two-argument arg fills %3 and %4 together. item(7, 97, "6.1", "1", 2112, "211") gives "7 97
    // 6.1 1 2112 211".
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(lsid)
        .arg(code)
        .arg(serino, levelCode)
        .arg(levelId)
        .arg(upper);
}

class PaperAssembly : public ::testing::Test {
protected:
    // 21 single-answer questions leave one undrawn when a full draw takes 20.
    ProgramFolder folder{bank(21, kFullStems).constData()};
    // Bound after folder is built, because members are initialised in declaration order.
    kv::Database& db = folder.dm->db();

    // The numbering a full draw gives, derived from the stems drawn: single-answer questions
    // 1–20, stems 21–25, 26–30, 31–35, and the questions under the stems from 21 on, stem by stem
    // in LEVEL_CODE order, each numbered by its stem and its place under it.
    void expectFullNumbering(const QVector<PaperPart>& summary) {
        QStringList expected;
        // The ids of whichever 20 of the 21 questions were drawn, so the expectation follows the
        // random choice.
        const QStringList drawn = Column(db, QStringLiteral("select level_id from "
                                                            "ICOM_Person_Machine where "
                                                            "level_type=1 order by lsid"));
        ASSERT_EQ(drawn.size(), 20);
        for (int n = 1; n <= 20; ++n)
            expected << item(n, 1, QString::number(n), QString::number(n),
                             drawn[n - 1].toLongLong(), QStringLiteral("-"));

        // Each stem code with the bank table of its questions and the lsid of its first stem. Stem
        // lsids run apart from item lsids, which also continue from 21.
        const struct {
            int code;
            const char* table;
            int firstLsid;
            const char* title;
        } stemKinds[] = {{8, "ICOM_B_RADIO_LEVEL_TABLE", 21, "共用备选答案"},
                         {3, "ICOM_ALL_LEVEL_TABLE", 26, "共用题干单选题"},
                         {7, "ICOM_ALL_LEVEL_TABLE", 31, "案例分析题"}};
        // lsid counts answerable items only; the next one after the 20 single-answer items is 21.
        int lsid = 20;
        QVector<PaperPart> expectedParts{{1, QStringLiteral("单选题"), 20, 1, 20}};
        for (const auto& s : stemKinds) {
            const QStringList stems = Column(
                db, QStringLiteral("select level_id||' '||lsid||' '||level_code||' '||serino from "
                                   "ICOM_Person_Machine where level_type=%1 order by lsid")
                        .arg(s.code));
            ASSERT_EQ(stems.size(), 5) << s.code;
            // first is the lsid of this part's first question, used for the summary's range.
            const int first = lsid + 1;
            for (int k = 0; k < 5; ++k) {
                const QStringList stem = stems[k].split(u' ');
                const QString number = QString::number(s.firstLsid + k);
                // A stem's lsid, level_code and serino all equal its stem number, e.g. "28 28 28"
                // for the third one-answer case stem.
                EXPECT_EQ(stem.mid(1), (QStringList{number, number, number})) << s.code;
                // Ordered by LEVEL_CODE, which the template numbers against id order: stem 202's
                // questions come out as 2023, 2022, 2021.
                const QStringList questions = Column(
                    db, QStringLiteral("select LEVEL_ID from %1 where UPPER_LEVEL_ID=%2 order by "
                                       "LEVEL_CODE")
                            .arg(QLatin1String(s.table), stem[0]));
                for (int i = 1; i <= questions.size(); ++i)
                    expected << item(++lsid, s.code + 90, number + u'.' + QString::number(i),
                                     QString::number(i), questions[i - 1].toLongLong(), stem[0]);
            }
            // The item count is the width of the part's lsid range; a part without questions would
            // give 0.
            expectedParts.append(
                {s.code, QString::fromUtf8(s.title), lsid - first + 1, first, lsid});
        }
        EXPECT_EQ(items(db), expected);
        EXPECT_EQ(summary, expectedParts);
        // The one-answer stem without questions is on the paper and adds no item.
        EXPECT_EQ(count(db, QStringLiteral("select count(*) from ICOM_Person_Machine where "
                                           "level_id=203 and level_type=3")),
                  1);
    }

    // Each row copies its bank row, starts unanswered, and carries the options of its kind.
    void expectCopies() {
        const struct {
            int code;
            const char* table;
            const char* optionTable;
            bool optionsCopied;  // stems of cases and questions under matching stems get none
            bool answerCopied;
        } kinds[] = {
            {1, "ICOM_RADIO_LEVEL_TABLE", "ICOM_RADIO_QUESTION_TABLE", true, false},
            {8, "ICOM_B_RADIO_LEVEL_TABLE", "ICOM_CHECK_QUESTION_TABLE", true, true},
            {98, "ICOM_B_RADIO_LEVEL_TABLE", "ICOM_CHECK_QUESTION_TABLE", false, true},
            {3, "ICOM_ALL_LEVEL_TABLE", "ICOM_ALL_QUESTION_TABLE", false, false},
            {93, "ICOM_ALL_LEVEL_TABLE", "ICOM_ALL_QUESTION_TABLE", true, false},
            {7, "ICOM_ALL_LEVEL_TABLE", "ICOM_ALL_QUESTION_TABLE", false, false},
            {97, "ICOM_ALL_LEVEL_TABLE", "ICOM_ALL_QUESTION_TABLE", true, false},
        };
        // Running totals over all seven codes, compared at the end with the table totals.
        int rows = 0, options = 0;
        for (const auto& k : kinds) {
            SCOPED_TRACE(k.code);
            const int ofKind = count(
                db, QStringLiteral("select count(*) from ICOM_Person_Machine where level_type=%1")
                        .arg(k.code));
            // Every code must appear, otherwise that kind's copy checks pass without checking
            // anything.
            EXPECT_GT(ofKind, 0);
            rows += ofKind;
            // "is" treats two nulls as equal, so a null bank value must stay null. The count
            // equals ofKind only when every row of the code matches its bank row, starts
            // unanswered and has the answer column required for its kind.
            EXPECT_EQ(count(db, QStringLiteral(
                                    "select count(*) from ICOM_Person_Machine p join %1 b on "
                                    "b.LEVEL_ID=p.level_id where p.level_type=%2 and "
                                    "p.level_value is b.LEVEL_VALUE and p.explain_value is "
                                    "b.EXPLAIN_VALUE and p.tree_id is b.TREE_ID and p.subject_id "
                                    "is b.SUBJECT_ID and p.ANSWER is %3 and p.IF_TRUE=0 and "
                                    "p.USER_ANSWER is null and p.config_id is null")
                                    .arg(QLatin1String(k.table))
                                    .arg(k.code)
                                    .arg(k.answerCopied ? QStringLiteral("b.ANSWER")
                                                        : QStringLiteral("null"))),
                      ofKind);

            // QUESTION_ID is compared too, so copied options must keep the bank's ids and order.
            const QString optionRows = QStringLiteral(
                "select QUESTION_ID||' '||QUESTION_VALUE||' '||IF_RIGHT||' '||QUESTION_CODE from "
                "%1 where LEVEL_ID=%2 order by QUESTION_ID");
            for (const QString& id : Column(db, QStringLiteral("select level_id from "
                                                               "ICOM_Person_Machine where "
                                                               "level_type=%1")
                                                    .arg(k.code))) {
                const QStringList inBank =
                    Column(db, optionRows.arg(QLatin1String(k.optionTable), id));
                // The template gives every bank row options, so an empty copy can only come from
                // assembly.
                ASSERT_FALSE(inBank.isEmpty()) << id.toStdString();
                const QStringList copied =
                    Column(db, optionRows.arg(QStringLiteral("ICOM_Person_Machine_Answer"), id));
                EXPECT_EQ(copied, k.optionsCopied ? inBank : QStringList()) << id.toStdString();
                options += int(copied.size());
            }
        }
        // Equal totals mean there are no rows of any other code.
        EXPECT_EQ(count(db, QStringLiteral("select count(*) from ICOM_Person_Machine")), rows);
        EXPECT_EQ(count(db, QStringLiteral("select count(*) from ICOM_Person_Machine_Answer")),
                  options);
    }
};

TEST_F(PaperAssembly, AFullDrawNumbersTheItemsPartByPart) {
    expectFullNumbering(AssemblePaper(db));
}

TEST_F(PaperAssembly, CopiesTheRowsAndTheOptionsOfEachExamCode) {
    AssemblePaper(db);
    expectCopies();
}

TEST_F(PaperAssembly, ASecondPaperReplacesTheFirstWithItsAnswers) {
    AssemblePaper(db);
    // Answers and option flags are dirtied so that the second paper's checks fail if anything from
    // the first survives.
    db.exec(
        QStringLiteral("update ICOM_Person_Machine set IF_TRUE=2, USER_ANSWER='AC';"
                       "update ICOM_Person_Machine_Answer set if_right=9"));
    expectFullNumbering(AssemblePaper(db));
    expectCopies();
}

TEST(PaperAssemblySmallBank, NumbersWhatWasDrawnWithoutGaps) {
    // Three single-answer questions, two matching stems, a several-answer case, no one-answer case.
    ProgramFolder folder(bank(3, "(101,2,8),(102,1,8),(211,2,1),(221,1,null)").constData());
    kv::Database& db = folder.dm->db();
    // Summary worked out: questions 1 to 3; matching stems 101 and 102 give 2 and 1 questions,
    // lsid 4 to 6; no one-answer case, so 0 items with range 0 to 0; case 211 gives 2 questions,
    // lsid 7 to 8. Stem 221 has no kind and is never drawn.
    const QVector<PaperPart> summary = AssemblePaper(db);

    EXPECT_EQ(summary, (QVector<PaperPart>{{1, QStringLiteral("单选题"), 3, 1, 3},
                                           {8, QStringLiteral("共用备选答案"), 3, 4, 6},
                                           {3, QStringLiteral("共用题干单选题"), 0, 0, 0},
                                           {7, QStringLiteral("案例分析题"), 2, 7, 8}}));
    // Stem lsids follow on from the single-answer items: 101 at 4, 102 at 5, 211 at 6.
    EXPECT_EQ(
        Column(db, QStringLiteral("select level_type||' '||lsid||' '||serino from "
                                  "ICOM_Person_Machine where level_type in (3,7,8) order "
                                  "by lsid")),
        (QStringList{QStringLiteral("8 4 4"), QStringLiteral("8 5 5"), QStringLiteral("7 6 6")}));
    // Items must be numbered 1 to 8 with no gap between parts.
    const QStringList paged = items(db);
    ASSERT_EQ(paged.size(), 8);
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(paged[n - 1].startsWith(QString::number(n) + u' '))
            << paged[n - 1].toStdString();
    // The case stem is drawn last, after both matching stems; its questions close the paper.
    EXPECT_EQ(
        paged.mid(6),
        (QStringList{
            item(7, 97, QStringLiteral("6.1"), QStringLiteral("1"), 2112, QStringLiteral("211")),
            item(8, 97, QStringLiteral("6.2"), QStringLiteral("2"), 2111, QStringLiteral("211"))}));
}

// A question under a stem that offers no options could never be answered, and its part never left.
TEST(PaperAssemblySmallBank, LeavesOutQuestionsThatOfferNoOptions) {
    // Removing the options of 3111 and 2112 leaves stem 311 with 3112 as "2.1", and stem 211 with
    // 2113 as "3.1" and 2111 as "3.2", renumbered without gaps.
    ProgramFolder folder((bank(1, "(311,2,0),(211,3,1)") +
                          "delete from ICOM_ALL_QUESTION_TABLE where LEVEL_ID in (3111,2112);")
                             .constData());
    kv::Database& db = folder.dm->db();
    AssemblePaper(db);
    EXPECT_EQ(Column(db, QStringLiteral("select lsid||' '||level_id||' '||serino from "
                                        "ICOM_Person_Machine where level_type in (93,97) order "
                                        "by lsid")),
              (QStringList{QStringLiteral("2 3112 2.1"), QStringLiteral("3 2113 3.1"),
                           QStringLiteral("4 2111 3.2")}));
}

// A statement that fails part-way, as a full disk would make a write fail.
const struct {
    const char* name;
    const char* table;
    const char* when;
} kFailures[] = {
    {"while drawing the stems", "ICOM_Person_Machine", "new.level_type=7"},
    {"while copying the last questions", "ICOM_Person_Machine", "new.level_type=97"},
    {"while copying an option of a question under a stem", "ICOM_Person_Machine_Answer",
     "new.level_id>1000"},
};

QString failureTrigger(const char* table, const char* when) {
    // The trigger aborts the insert it fires on, with a database message that the test then
    // expects in the error.
    return QStringLiteral(
               "create trigger fail_paper after insert on %1 when %2 begin select "
               "raise(abort,'磁盘已满'); end")
        .arg(QLatin1String(table), QLatin1String(when));
}

TEST_F(PaperAssembly, AFailingStatementLeavesThePreviousPaperAsItWas) {
    for (const auto& f : kFailures) {
        SCOPED_TRACE(f.name);
        // Each pass starts from a successful paper, because the previous pass ends with one.
        AssemblePaper(db);
        // One answered item makes any reset of the old paper show in the snapshot.
        db.exec(
            QStringLiteral("update ICOM_Person_Machine set IF_TRUE=1, USER_ANSWER='B' where "
                           "lsid=1 and level_type=1"));
        // A full snapshot of both tables, to be compared after the failed attempt.
        const std::string rows = StoredRows(db, "*", "ICOM_Person_Machine");
        const std::string options = StoredRows(db, "*", "ICOM_Person_Machine_Answer");

        db.exec(failureTrigger(f.table, f.when));
        try {
            AssemblePaper(db);
            // Reaching this line means AssemblePaper returned instead of throwing.
            ADD_FAILURE() << "the paper was assembled";
        } catch (const kv::DbError& e) {
            // The message starts with the fixed prefix and carries the trigger's database text.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("组卷失败，原有试卷保持不变。")))
                << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("磁盘已满"))) << e.what();
        }
        EXPECT_EQ(StoredRows(db, "*", "ICOM_Person_Machine"), rows);
        EXPECT_EQ(StoredRows(db, "*", "ICOM_Person_Machine_Answer"), options);

        // Nothing of the failed attempt is pending: the next paper is assembled and kept.
        db.exec(QStringLiteral("drop trigger fail_paper"));
        // A full check, not just a success, proves the failed attempt left nothing that later
        // assembly would pick up.
        expectFullNumbering(AssemblePaper(db));
    }
}

ProcessResult kvbankPaper(const QString& bankPath) {
    // The tool is given the subcommand "paper" and the bank path.
    return RunProgram(QStringLiteral(KVBANK_EXE), {QStringLiteral("paper"), bankPath});
}

TEST(KvbankPaper, PrintsTheItemsOfEachPartOfAFullPaperFromTheDemoBank) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db3"));
    BuildBankFromSource(QStringLiteral(KV_DEMO_SOURCE_DIR), path);
    const ProcessResult r = kvbankPaper(path);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // One line per part: title, item count, and the first and last lsid.
    const QRegularExpression line(QStringLiteral(R"(^(\S+): (\d+) items, lsid (\d+)-(\d+)$)"));
    const char* const titles[] = {"单选题", "共用备选答案", "共用题干单选题", "案例分析题"};
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    kv::Database db;
    // The same file is opened with kBankKey to read what the tool wrote.
    db.open(path, QByteArray(kBankKey));
    // Each part must start right after the previous part's last lsid, and its count must equal its
    // range width and be positive.
    int last = 0;
    for (int p = 0; p < 4; ++p) {
        const auto m = line.match(lines[p]);
        ASSERT_TRUE(m.hasMatch()) << lines[p].toStdString();
        EXPECT_EQ(m.captured(1), QString::fromUtf8(titles[p]));
        EXPECT_EQ(m.captured(3).toInt(), last + 1) << lines[p].toStdString();
        last = m.captured(4).toInt();
        EXPECT_EQ(m.captured(2).toInt(), last - m.captured(3).toInt() + 1);
        EXPECT_GT(m.captured(2).toInt(), 0);
    }
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": 20 items, lsid 1-20")));
    // A full paper: all four draws complete, every question under the drawn stems on it.
    EXPECT_EQ(Column(db, QStringLiteral("select level_type||':'||count(*) from ICOM_Person_Machine "
                                        "where level_type in (1,3,7,8) group by level_type order "
                                        "by level_type")),
              (QStringList{QStringLiteral("1:20"), QStringLiteral("3:5"), QStringLiteral("7:5"),
                           QStringLiteral("8:5")}));
    // Total answerable items equal the last lsid, so the numbering runs from 1 with no gaps.
    EXPECT_EQ(count(db, QStringLiteral("select count(*) from ICOM_Person_Machine where level_type "
                                       "not in (3,7,8)")),
              last);
}

TEST(KvbankPaper, ReportsAFailureAndKeepsThePaper) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db3"));
    BuildBankFromSource(QStringLiteral(KV_DEMO_SOURCE_DIR), path);
    ASSERT_EQ(kvbankPaper(path).exitCode, 0);
    std::string before;
    {
        kv::Database db;
        db.open(path, QByteArray(kBankKey));
        before = StoredRows(db, "*", "ICOM_Person_Machine");
        // The trigger is stored in the file, so it fires inside the tool when the first
        // one-answer-case question is inserted.
        db.exec(failureTrigger("ICOM_Person_Machine", "new.level_type=93"));
    }
    const ProcessResult r = kvbankPaper(path);
    // On failure the tool exits with code 1, prints nothing on stdout, and reports on stderr with
    // its "kvbank: " prefix followed by a line break.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("kvbank: 组卷失败，原有试卷保持不变。\n")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("磁盘已满"))) << r.err.toStdString();
    kv::Database db;
    db.open(path, QByteArray(kBankKey));
    EXPECT_EQ(StoredRows(db, "*", "ICOM_Person_Machine"), before);
}

}  // namespace
