/*
 * Builds the demo bank once from its source folder into a temporary database file, then checks
 * through SQL counts that it holds every kind of content the features need, including empty, null
 * and odd values. The fixture shares one built file across all tests of the suite, and each test
 * opens its own connection to it with the bank key in SetUp. One test checks that every picture
 * path named in question markup exists under the assets folder. The last runs the kvbank tool's
 * check command on the built file and expects one report line per kind of question.
 */
#include "bank_builder.h"
#include "bank_connection.h"
#include "database.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The demo bank is what a candidate first studies from and what the features are tried on:
// it must hold every kind of content, including the awkward ones.
class DemoBank : public ::testing::Test {
protected:
    // Runs once before the first test, so the bank is built once per suite rather than once per
    // test. The directory is held by pointer so that TearDownTestSuite decides when it and the
    // built file go away.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        path_ = dir_->filePath(QStringLiteral("demo.db3"));
        BuildBankFromSource(QStringLiteral(KV_DEMO_SOURCE_DIR), path_);
    }
    // Deleting the QTemporaryDir removes its folder, and with it the built bank, once the last
    // test has run.
    static void TearDownTestSuite() { delete dir_; }
    // gtest constructs a new fixture for each test, so each test gets a fresh db_ opened on the
    // shared path.
    void SetUp() override { db_.open(path_, QByteArray(kBankKey)); }

    // Returns the single value of a one-value query as a 64-bit integer; the count(*) queries
    // below rely on it.
    qint64 count(const char* sql) { return db_.scalar(QString::fromUtf8(sql)).toLongLong(); }

    // Inline statics need no out-of-class definition, and SetUpTestSuite fills them before any
    // test reads them.
    static inline QTemporaryDir* dir_ = nullptr;
    static inline QString path_;
    kv::Database db_;
};

TEST_F(DemoBank, CoversEveryKindOfContent) {
    // Each row names a feature, the query that counts its occurrences and the lowest count
    // accepted. In the gap query, a row counts when its ORDERNUMBER is above its siblings' minimum
    // and no sibling holds the number one below it: with siblings numbered 1, 2 and 4, only the
    // row numbered 4 counts. In the three-level join, s is a section, c its parent and t c's
    // parent, and t must be a top node (parent -1). The size queries read max(LEVEL_CODE) per
    // TREE_ID as the section's size.
    const struct {
        const char* what;
        const char* sql;
        qint64 atLeast;
    } needs[] = {
        {"two subjects", "select count(*) from ICOM_QUESTION_TREE_TABLE where ICO_TREE_ID=-1", 2},
        {"sections three levels down",
         "select count(*) from ICOM_QUESTION_TREE_TABLE s join ICOM_QUESTION_TREE_TABLE c on "
         "s.ICO_TREE_ID=c.TREE_ID join ICOM_QUESTION_TREE_TABLE t on c.ICO_TREE_ID=t.TREE_ID "
         "where t.ICO_TREE_ID=-1 and s.level_type in (1,2,3,4,6,8,9)",
         14},
        {"gaps in the display order",
         "select count(*) from ICOM_QUESTION_TREE_TABLE a where a.ORDERNUMBER > (select "
         "min(ORDERNUMBER) from ICOM_QUESTION_TREE_TABLE b where b.ICO_TREE_ID=a.ICO_TREE_ID) and "
         "not exists (select 1 from ICOM_QUESTION_TREE_TABLE b where b.ICO_TREE_ID=a.ICO_TREE_ID "
         "and b.ORDERNUMBER=a.ORDERNUMBER-1)",
         1},
        {"a section of more than 60 questions",
         "select count(*) from (select TREE_ID from ICOM_RADIO_LEVEL_TABLE group by TREE_ID having "
         "max(LEVEL_CODE) > 60)",
         1},
        {"sections of more than 20 questions",
         "select count(*) from (select TREE_ID from ICOM_CHECK_LEVEL_TABLE group by TREE_ID having "
         "max(LEVEL_CODE) > 20 union all select TREE_ID from ICOM_ALL_LEVEL_TABLE group by TREE_ID "
         "having max(LEVEL_CODE) > 20)",
         2},
        {"40 single-answer questions", "select count(*) from ICOM_RADIO_LEVEL_TABLE", 40},
        {"mixed papers with every row kind",
         "select count(*) from (select TREE_ID from ICOM_EXERCISE_LEVEL_TABLE where level_type in "
         "(1,2,3,7,6,8) group by TREE_ID having count(distinct level_type)=6)",
         2},
        {"8 one-answer case stems of 2 to 6 questions",
         "select count(*) from ICOM_ALL_LEVEL_TABLE s where UPPER_LEVEL_ID=-1 and level_type=0 and "
         "(select count(*) from ICOM_ALL_LEVEL_TABLE q where q.UPPER_LEVEL_ID=s.LEVEL_ID) between "
         "2 "
         "and 6",
         8},
        {"8 several-answer case stems of 2 to 6 questions",
         "select count(*) from ICOM_ALL_LEVEL_TABLE s where UPPER_LEVEL_ID=-1 and level_type=1 and "
         "(select count(*) from ICOM_ALL_LEVEL_TABLE q where q.UPPER_LEVEL_ID=s.LEVEL_ID) between "
         "2 "
         "and 6",
         8},
        {"a case stem without a level type",
         "select count(*) from ICOM_ALL_LEVEL_TABLE where UPPER_LEVEL_ID=-1 and level_type is null",
         1},
        {"a case question without options",
         "select count(*) from ICOM_ALL_LEVEL_TABLE q where UPPER_LEVEL_ID<>-1 and not exists "
         "(select 1 from ICOM_ALL_QUESTION_TABLE o where o.LEVEL_ID=q.LEVEL_ID)",
         1},
        {"8 matching stems",
         "select count(*) from ICOM_B_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID=-1", 8},
        {"a matching stem of 5 letters",
         "select count(*) from ICOM_B_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID=-1 and Answer_Count=5",
         1},
        {"a matching stem of 20 letters",
         "select count(*) from ICOM_B_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID=-1 and "
         "Answer_Count=20",
         1},
        {"English items under questions under passages",
         "select count(*) from ICOM_GB_RADIO_LEVEL_TABLE i join ICOM_GB_RADIO_LEVEL_TABLE q on "
         "i.UPPER_LEVEL_ID=q.LEVEL_ID join ICOM_GB_RADIO_LEVEL_TABLE p on "
         "q.UPPER_LEVEL_ID=p.LEVEL_ID "
         "where p.UPPER_LEVEL_ID=-1 and i.Answer_Count > 0",
         4},
        {"an English answer with blanks around it",
         "select count(*) from ICOM_GB_RADIO_LEVEL_TABLE where ANSWER like ' %'", 1},
        {"written-answer questions under groups",
         "select count(*) from ICOM_MAIN_LEVEL_TABLE q join ICOM_MAIN_LEVEL_TABLE g on "
         "q.UPPER_LEVEL_ID=g.LEVEL_ID where g.UPPER_LEVEL_ID=-1",
         4},
        {"an explanation of exactly 略",
         "select count(*) from ICOM_RADIO_LEVEL_TABLE where EXPLAIN_VALUE='略'", 1},
        {"an explanation containing null",
         "select count(*) from ICOM_RADIO_LEVEL_TABLE where EXPLAIN_VALUE like '%null%'", 1},
        {"an empty explanation",
         "select count(*) from ICOM_RADIO_LEVEL_TABLE where EXPLAIN_VALUE=''", 1},
        {"a missing explanation",
         "select count(*) from ICOM_RADIO_LEVEL_TABLE where EXPLAIN_VALUE is null", 1},
        {"a question without a right option",
         "select count(*) from ICOM_RADIO_LEVEL_TABLE q where not exists (select 1 from "
         "ICOM_RADIO_QUESTION_TABLE o where o.LEVEL_ID=q.LEVEL_ID and o.IF_RIGHT=1)",
         1},
        {"a picture from images/",
         "select count(*) from ICOM_EXERCISE_LEVEL_TABLE where LEVEL_VALUE like '%src=\"images/%'",
         1},
        {"a syllabus three levels deep",
         "select count(*) from ICOM_OUTLINE_TABLE l join ICOM_OUTLINE_TABLE m on "
         "l.ICO_OUTLINE_ID=m.OUTLINE_ID join ICOM_OUTLINE_TABLE t on m.ICO_OUTLINE_ID=t.OUTLINE_ID "
         "where t.ICO_OUTLINE_ID=-1",
         4},
        {"a syllabus leaf with two text rows",
         "select count(*) from (select OUTLINE_ID from ICOM_OUTLINE_VALUE_TABLE group by "
         "OUTLINE_ID "
         "having count(*)=2)",
         1},
    };
    // EXPECT rather than ASSERT, so a run reports every missing feature, each tagged with its
    // description.
    for (const auto& need : needs)
        EXPECT_GE(count(need.sql), need.atLeast) << need.what;

    // Each of the seven section kinds must appear at least twice; the kind is bound to the ?
    // placeholder.
    for (int kind : {1, 2, 3, 4, 6, 8, 9})
        EXPECT_GE(db_.scalar(QStringLiteral("select count(*) from ICOM_QUESTION_TREE_TABLE where "
                                            "level_type=?"),
                             {kind})
                      .toInt(),
                  2)
            << "sections of kind " << kind;
}

// Checks two things. No row in any of the seven level tables may point at a config without a
// matching subject type, and the exam's part configuration must list exactly the four expected
// parts.
TEST_F(DemoBank, EveryConfigurationHasAHeadingAndTheExamHasItsFourParts) {
    for (const char* table :
         {"ICOM_RADIO_LEVEL_TABLE", "ICOM_CHECK_LEVEL_TABLE", "ICOM_ALL_LEVEL_TABLE",
          "ICOM_EXERCISE_LEVEL_TABLE", "ICOM_MAIN_LEVEL_TABLE", "ICOM_B_RADIO_LEVEL_TABLE",
          "ICOM_GB_RADIO_LEVEL_TABLE"}) {
        // A table name cannot be bound as a parameter, so it is substituted from the fixed list. A
        // row counts as an orphan when its config_id has no ICOM_SUBJECT_TYPE_CONFIG row, or when
        // that config's SUBJECT_TYPE_ID has no ICOM_SUBJECT_TYPE_TABLE row; every table must have
        // zero orphans.
        EXPECT_EQ(
            db_.scalar(QStringLiteral("select count(*) from %1 a where not exists (select 1 "
                                      "from ICOM_SUBJECT_TYPE_CONFIG b, "
                                      "ICOM_SUBJECT_TYPE_TABLE c where b.CONFIG_ID=a.config_id "
                                      "and b.SUBJECT_TYPE_ID=c.SUBJECT_TYPE_ID)")
                           .arg(QLatin1String(table)))
                .toInt(),
            0)
            << table;
    }

    // Ordering by CONFIG_ID makes the comparison below sensitive to order as well as content.
    kv::Query parts =
        db_.prepare(QStringLiteral("select SUBJECT_TYPE_ID, SUBJECT_TYPE_TITLE, Real_Type_id from "
                                   "problem_type_config order by "
                                   "CONFIG_ID"));
    QStringList got;
    // Each row becomes its type id, title and real type id, separated by single spaces.
    while (parts.next())
        got << QStringLiteral("%1 %2 %3")
                   .arg(parts.text(QStringLiteral("SUBJECT_TYPE_ID")),
                        parts.text(QStringLiteral("SUBJECT_TYPE_TITLE")),
                        parts.text(QStringLiteral("Real_Type_id")));
    // Exact list equality, so an extra, missing or reordered part fails the test.
    EXPECT_EQ(got, (QStringList{QStringLiteral("1 单选题 1"), QStringLiteral("8 共用备选答案 98"),
                                QStringLiteral("3 共用题干单选题 93"),
                                QStringLiteral("7 案例分析题 97")}));
    // The bank must hold exactly one kemu row.
    EXPECT_EQ(count("select count(*) from kemu"), 1);
}

TEST_F(DemoBank, PicturesNamedByQuestionsExist) {
    kv::Query q = db_.prepare(QStringLiteral(
        "select LEVEL_VALUE from ICOM_EXERCISE_LEVEL_TABLE where LEVEL_VALUE like '%<img%'"));
    // Captures the file name after images/ up to the closing quote. globalMatch yields every
    // picture in a question, not just the first one.
    const QRegularExpression src(QStringLiteral("src=\"images/([^\"]+)\""));
    int pictures = 0;
    while (q.next()) {
        auto it = src.globalMatch(q.text(QStringLiteral("LEVEL_VALUE")));
        while (it.hasNext()) {
            const QString file = it.next().captured(1);
            // KV_DEMO_SOURCE_DIR expands to a string literal, so it joins "/../../assets/" at
            // compile time; the assets folder lies two levels above the source folder.
            EXPECT_TRUE(
                QFileInfo::exists(QStringLiteral(KV_DEMO_SOURCE_DIR "/../../assets/") + file))
                << file.toStdString();
            ++pictures;
        }
    }
    // Keeps the test from passing vacuously when no question contains a picture.
    EXPECT_GE(pictures, 1);
}

TEST_F(DemoBank, KvbankCheckReportsEveryKind) {
    // ASSERT stops the test on a failed check, so the line matching below never runs against error
    // output.
    const auto r = RunProgram(QStringLiteral(KVBANK_EXE), {QStringLiteral("check"), path_});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* kind : {"single answer", "multiple answer", "case", "mixed past paper",
                             "written answer", "matching", "English"}) {
        // The pattern wants a digit, two spaces, the kind's name, then two positive whole numbers
        // without leading zeros, each preceded by whitespace, and then the end of the line. For
        // example, "1  matching   8   40" followed by a newline matches, while a count of 0 in
        // either column does not.
        const QRegularExpression line(
            QStringLiteral("\\d  %1\\s+[1-9]\\d*\\s+[1-9]\\d*\\n").arg(QString::fromLatin1(kind)));
        EXPECT_TRUE(line.match(r.out).hasMatch()) << kind << "\n" << r.out.toStdString();
    }
}

}  // namespace
