/*
 * Checks the section list, chapter tree and syllabus queries against a fresh empty bank in a
 * temporary folder, filled with the kBank rows. Each test creates the bank in SetUp, then calls
 * RebuildSectionList, ChapterTreeRows or SyllabusRows and SyllabusText and compares what comes
 * back, with listed() flattening each section row into one string.
 */
#include "section_list.h"
#include "bank_builder.h"
#include "database.h"
#include "syllabus.h"
#include "tree_rows.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Chapter 2 holds sections of every kind, with gaps in their display order; chapter 3 has none.
const char* const kBank = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'药学',0,10,1),(2,1,'第一章',0,10,1),(3,1,'第二章',0,20,1),
  (10,2,'单选',1,30,1),(11,2,'多选',2,10,1),(12,2,'病例',3,15,1),(13,2,'真题',4,50,1),(14,2,'问答',6,55,1),
  (15,2,'配伍',8,70,1),(16,2,'英语',9,80,1),(17,2,'空节',1,90,1),(18,2,'种类五',5,95,1),(19,2,'种类七',7,99,1);
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE) values (1,10,1),(2,10,9),(3,18,4),(4,19,4);
insert into ICOM_CHECK_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE) values (5,11,12);
insert into ICOM_ALL_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE,UPPER_LEVEL_ID) values (6,12,1,-1),(7,12,3,6);
insert into ICOM_EXERCISE_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE,UPPER_LEVEL_ID) values (8,13,40,-1);
insert into ICOM_MAIN_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE,UPPER_LEVEL_ID) values (9,14,8,-1),(10,14,6,9);
insert into ICOM_B_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE,UPPER_LEVEL_ID) values (11,15,5,-1);
insert into ICOM_GB_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE,UPPER_LEVEL_ID) values (12,16,7,-1);
)SQL";

class SectionList : public ::testing::Test {
protected:
    void SetUp() override {
        CreateEmptyBank(db_, dir_.filePath(QStringLiteral("bank.db3")));
        db_.exec(QString::fromUtf8(kBank));
    }
    // One string per row: chapter label, title, kind and question count.
    QStringList listed() {
        QStringList out;
        for (const SectionRow& r : SectionListRows(db_))
            out << QStringLiteral("%1 %2 %3 %4").arg(r.chapters, r.title).arg(r.kind).arg(r.count);
        return out;
    }
    QTemporaryDir dir_;
    kv::Database db_;
};

TEST_F(SectionList, ListsTheSectionsNumberedInDisplayOrderWithTheirCounts) {
    // Rows follow the display order column (10, 15, 30 and so on) and are labelled 1 to 10 in that
    // order; the two sections whose kinds have no level rows of their own list 0 even though radio
    // rows point at them.
    const QStringList expected{
        QStringLiteral("第1章 多选 2 12"),  QStringLiteral("第2章 病例 3 3"),
        QStringLiteral("第3章 单选 1 9"),   QStringLiteral("第4章 真题 4 40"),
        QStringLiteral("第5章 问答 6 6"),   QStringLiteral("第6章 配伍 8 5"),
        QStringLiteral("第7章 英语 9 7"),   QStringLiteral("第8章 空节 1 0"),
        QStringLiteral("第9章 种类五 5 0"), QStringLiteral("第10章 种类七 7 0")};
    RebuildSectionList(db_, 2);
    EXPECT_EQ(listed(), expected);
    // Choosing the same chapter again lists the same rows, numbered from 1 again.
    RebuildSectionList(db_, 2);
    EXPECT_EQ(listed(), expected);
    // A chapter without sections empties the list.
    RebuildSectionList(db_, 3);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(SectionList, AFailingRebuildLeavesThePreviousList) {
    RebuildSectionList(db_, 2);
    const QStringList before = listed();
    db_.exec(QStringLiteral("drop table ICOM_MAIN_LEVEL_TABLE"));
    // The dropped table makes the rebuild throw DbError, and the list read afterwards is
    // unchanged.
    EXPECT_THROW(RebuildSectionList(db_, 2), kv::DbError);
    EXPECT_EQ(listed(), before);
}

TEST_F(SectionList, TheChapterTreeHoldsTopNodesAndChaptersOnly) {
    QStringList captions;
    // Only the top node and the two chapters come back; section rows are left out.
    for (const TreeRow& row : ChapterTreeRows(db_))
        captions << row.caption;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("药学"), QStringLiteral("第一章"),
                                     QStringLiteral("第二章")}));
}

TEST_F(SectionList, ASyllabusEntryShowsItsFirstTextRowOrNothing) {
    db_.exec(QStringLiteral(
        "insert into ICOM_OUTLINE_TABLE values (1,-1,'一'),(2,1,'（一）'),(3,1,'（二）');"
        "insert into ICOM_OUTLINE_VALUE_TABLE values (2,'<p>first</p>'),(2,'<p>second</p>');"));
    EXPECT_EQ(SyllabusRows(db_).size(), 3);
    // Entry 2 has two text rows and shows the first; entry 3 has none and gives a null QString.
    EXPECT_EQ(SyllabusText(db_, 2), QStringLiteral("<p>first</p>"));
    EXPECT_EQ(SyllabusText(db_, 3), QString());
}

}  // namespace
