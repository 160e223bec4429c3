/*
 * Tests the shell's bank-side logic. `CountdownText` turns an optional exam start into whole days,
 * truncated toward zero. The exam date is stored as a single row in an empty bank made per test by
 * the `Bank` fixture. `BankQuestionCount` is checked against hand-built tree and level rows, and
 * against a per-section count on a demo bank and a synthetic one.
 */
#include "bank_builder.h"
#include "bank_connection.h"
#include "database.h"
#include "exam_date.h"
#include "question_count.h"
#include "section_count.h"
#include "synth.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Days are counted from now to the exam day's first moment and truncated toward zero. Two days
// ahead at 10:00 leaves 1 day 14 h, shown as "1". Ten days ago at 08:00 is −10 days 8 h, shown as
// "-10". With no date stored, "0" is shown.
TEST(Countdown, WholeDaysToTheStartOfTheExamDay) {
    const QDate today(2026, 12, 12);
    const struct {
        const char* name;
        std::optional<QDate> exam;
        QTime now;
        const char* shown;
    } cases[] = {
        {"no date stored", std::nullopt, QTime(9, 30), "0"},
        {"exam today, early", today, QTime(0, 0, 1), "0"},
        {"exam today, late", today, QTime(23, 59, 59), "0"},
        {"exam tomorrow", today.addDays(1), QTime(10, 0), "0"},
        {"two days ahead", today.addDays(2), QTime(10, 0), "1"},
        {"thirty days ahead, at midnight", today.addDays(30), QTime(0, 0), "30"},
        {"ten days ago, morning", today.addDays(-10), QTime(8, 0), "-10"},
        {"ten days ago, night", today.addDays(-10), QTime(23, 0), "-10"},
    };
    for (const auto& c : cases) {
        // The date becomes its start-of-day moment, the form `LoadExamDate` returns.
        const std::optional<QDateTime> exam =
            c.exam ? std::optional<QDateTime>(c.exam->startOfDay()) : std::nullopt;
        EXPECT_EQ(CountdownText(exam, QDateTime(today, c.now)), QString::fromLatin1(c.shown))
            << c.name;
    }
}

class Bank : public ::testing::Test {
protected:
    // Each test gets a new empty bank in its own temporary folder. `dir_` is declared before
    // `db_`, so `db_` is destroyed first and the folder is removed only after the database object
    // is gone.
    void SetUp() override { CreateEmptyBank(db_, dir_.filePath(QStringLiteral("bank.db3"))); }
    QTemporaryDir dir_;
    kv::Database db_;
};

TEST_F(Bank, TheExamDateIsOneRowWithIdOne) {
    EXPECT_FALSE(LoadExamDate(db_).has_value());
    SaveExamDate(db_, QDate(2027, 4, 18));
    // A second save replaces the first: afterwards there is one row, with id 1, holding the later
    // date.
    SaveExamDate(db_, QDate(2027, 10, 24));
    EXPECT_EQ(db_.scalar(QStringLiteral("select count(*) from TBL_SETDATE")).toInt(), 1);
    EXPECT_EQ(db_.scalar(QStringLiteral("select id from TBL_SETDATE")).toInt(), 1);
    EXPECT_EQ(LoadExamDate(db_), QDate(2027, 10, 24).startOfDay());
}

TEST_F(Bank, QuestionCountAddsTheHighestNumberOfEachCountedSection) {
    db_.exec(QStringLiteral(R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'top',0,10,1),(2,1,'chapter',0,10,1),
  (10,2,'single',1,10,1),(11,2,'written',6,20,1),(12,2,'English',9,30,1),(13,2,'kind 5',5,40,1),
  (14,2,'kind 7',7,50,1),(15,2,'empty single',1,60,1),(16,2,'case',3,70,1);
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE) values (1,10,1),(2,10,7),(3,13,50),(4,14,60);
insert into ICOM_MAIN_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE,UPPER_LEVEL_ID) values
  (5,11,9,-1),(6,11,3,5),(7,11,4,5);
insert into ICOM_GB_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE,UPPER_LEVEL_ID) values (8,12,5,-1);
insert into ICOM_ALL_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE,UPPER_LEVEL_ID) values (9,16,2,-1),(10,16,12,9);
)SQL"));
    // single 7 + written 4 (the group's 9 is not a question) + case 12; English, kinds 5 and 7
    // and the empty section add nothing.
    EXPECT_EQ(BankQuestionCount(db_), 23);
}

// The bank's size as it was counted before: one statement per section.
qint64 perSectionCount(kv::Database& db) {
    // Sums, for every tree node, the scalar from that node's kind-specific count statement.
    qint64 count = 0;
    kv::Query nodes =
        db.prepare(QStringLiteral("select TREE_ID, level_type from "
                                  "ICOM_QUESTION_TREE_TABLE"));
    while (nodes.next()) {
        const qint64 kind = nodes.integer("level_type");
        // Kind 9 is left out, and so is any kind whose statement is empty. Each statement is
        // completed by appending the node's TREE_ID text.
        if (kind != 9 && !SectionCountStatement(kind).isEmpty())
            count += db.scalar(SectionCountStatement(kind) + nodes.text("TREE_ID")).toLongLong();
    }
    return count;
}

TEST(QuestionCount, TheGroupedCountEqualsTheCountSectionBySection) {
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo.db3"));
    const QString synthetic = dir.filePath(QStringLiteral("synthetic.db3"));
    BuildBankFromSource(QStringLiteral(KV_DEMO_SOURCE_DIR), demo);
    SynthesizeBank(synthetic, 5000, 7);
    for (const QString& bank : {demo, synthetic}) {
        kv::Database db;
        db.open(bank, QByteArray(kBankKey));
        // A count above zero keeps the equality below from passing as 0 == 0 on an empty bank.
        EXPECT_GT(BankQuestionCount(db), 0);
        EXPECT_EQ(BankQuestionCount(db), perSectionCount(db)) << bank.toStdString();
    }
}

}  // namespace
