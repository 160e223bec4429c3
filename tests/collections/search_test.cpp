/*
 * Checks SearchQuestions against a small bank in which each case searches the ticked scopes of
 * kBank's questions. Each case must report a message kind, a text and a count of stored hits. The
 * hits land in tbl_collect and COLLECT_TREE under the function type passed in, 4 here, next to
 * favourites with function type 1 that no case may change. Rows are read back through a second
 * connection, so only what the search committed counts.
 */
#include "question_search.h"

#include "database.h"
#include "program_folder.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Message = SearchOutcome::Message;

// Two subjects: sections of single-choice (10), shared-answer (11) and case (12) questions, and a
// section (13) that holds an earlier search's result. Question 101 is also a favourite.
const char* const kBank = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'药学专业知识',0,10,1),(2,1,'第一章',0,10,1),
  (3,1,'第二章',0,20,1),(10,2,'最佳选择题',1,10,1),(11,2,'配伍选择题',8,20,1),
  (12,3,'综合分析选择题',3,10,1),(4,-1,'药事管理与法规',0,20,2),(5,4,'第一章',0,10,2),
  (13,5,'最佳选择题',1,10,2);
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE) values
  (101,10,'阿司匹林的作用机制是',1),(102,10,'布洛芬属于',2),(104,10,'华法林过量时的解救药是',3),
  (105,10,'帕金森病（Parkinson''s disease）首选',4),(106,10,'苯妥英钠的不良反应是',5);
insert into ICOM_RADIO_QUESTION_TABLE values (1,101,'A','环氧酶抑制剂',1),(2,101,'B','磷脂酶抑制剂',0),
  (3,102,'A','非甾体抗炎药',1),(4,102,'B','糖皮质激素',0),(5,104,'A','维生素K1',1),
  (6,104,'B','鱼精蛋白',0),(7,105,'A','左旋多巴',1),(8,106,'A','牙龈增生',1);
insert into ICOM_B_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,UPPER_LEVEL_ID) values
  (201,11,'A.地西泮 B.卡马西平 C.丙戊酸钠',0,-1),(202,11,'治疗癫痫持续状态首选',1,201),
  (203,11,'治疗三叉神经痛首选',2,201),(204,11,'苯妥英钠可引起',3,201);
insert into ICOM_ALL_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,UPPER_LEVEL_ID,level_type)
  values (301,12,'患者，男，58岁，高血压伴糖尿病。',0,-1,0),(302,12,'该患者降压宜首选',1,301,null),
  (303,12,'该患者用药后应监测',2,301,null),(304,12,'长期服用华法林者应定期',3,-1,null);
insert into ICOM_ALL_QUESTION_TABLE values (11,302,'A','缬沙坦',1),(12,302,'B','氨氯地平',0),
  (13,303,'A','血钾',1),(14,303,'B','血糖',0),(15,304,'A','监测INR',1);
insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) values (101,1,10,1),(107,1,13,4);
insert into COLLECT_TREE values (10,2,1,'最佳选择题',1,1),(2,1,1,'第一章',0,1),(1,-1,1,'药学专业知识',0,1),
  (13,5,2,'最佳选择题',1,4),(5,4,2,'第一章',0,4),(4,-1,2,'药事管理与法规',0,4);
-- Storing question 204 fails, as a full disk would make a write fail.
create trigger refuse_204 before insert on tbl_collect when new.LEVEL_ID=204
  begin select raise(abort,'disk full'); end;
)SQL";

// Rows of tbl_collect matching where, as StoredRows writes them: fields joined by spaces and rows
// by " | ", an empty string when none match.
std::string collected(kv::Database& db, const char* where) {
    return StoredRows(db, "LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE", "tbl_collect", where);
}

std::string treeNodes(kv::Database& db, const char* where) {
    return StoredRows(db, "TREE_ID,FUNCTION_TYPE", "COLLECT_TREE", where);
}

// kNone ticks no scope; kCases ticks the two boxes over the case table, which the case list
// expects to search it only once.
constexpr SearchBoxes kNone{};
constexpr SearchBoxes kAll{true, true, true, true};
constexpr SearchBoxes kRadio{.singleChoice = true};
constexpr SearchBoxes kShared{.sharedAnswers = true};
constexpr SearchBoxes kCases{.sharedStems = true, .cases = true};

// The texts SearchQuestions must return: kTooShort for fewer than three characters once blanks are
// trimmed, kFaulty for a single quote and for a failed write, and kTooLong for anything longer
// than kLongestText.
const char kTooShort[] = "您输入的查询条件不符合,请重新输入，必须大于2个字！";
const char kFaulty[] = "您输入的查询条件不符合,请不要输入特殊字符！";
const char kTooLong[] = "您输入的查询条件过长，请缩短后重新输入！";
// SQLite takes a LIKE pattern of at most 50,000 bytes; the pattern is the text between two "%".
const std::string kLongestText(49998, 'x');

// A hit is stored with its LEVEL_TYPE and TREE_ID, and its tree path up to the root goes into
// COLLECT_TREE once per node. 华法林 hits 104 (tree 10) and 304 (tree 12), giving nodes 10, 2, 1,
// then 12 and 3, with root 1 only once. An option hit stores its group, so 缬沙坦 of 302 stores 301.
// Too short or faulty text clears the earlier result 107, while no ticked box or too long a text
// keeps it.
TEST(QuestionSearch, ReplacesTheSearchResultsByTheHitsOfTheTickedScopes) {
    const struct {
        const char* name;
        SearchBoxes boxes;
        std::string text;
        Message kind;
        const char* message;
        int stored;
        const char* collect;  // LEVEL_ID LEVEL_TYPE TREE_ID FUNCTION_TYPE, beside the favourites
        const char* tree;     // TREE_ID FUNCTION_TYPE, beside the favourites' nodes
    } cases[] = {
        {"no box ticked keeps the earlier results", kNone, "华法林", Message::Plain,
         "请选择查询范围！", 0, "107 1 13 4", "13 4 | 5 4 | 4 4"},
        {"two characters", kAll, "阿司", Message::Info, kTooShort, 0, "", ""},
        {"two characters among blanks", kAll, " \t阿司 \r\n", Message::Info, kTooShort, 0, "", ""},
        {"three characters among blanks, in two scopes", kAll, "\t华法林 ", Message::None, "", 2,
         "104 1 10 4 | 304 3 12 4", "10 4 | 2 4 | 1 4 | 12 4 | 3 4"},
        {"a single quote", kAll, "son's dis", Message::Info, kFaulty, 0, "", ""},
        {"percent sign as a wildcard", kRadio, "阿司%机制", Message::None, "", 1, "101 1 10 4",
         "10 4 | 2 4 | 1 4"},
        {"underscore as a wildcard", kRadio, "布_芬", Message::None, "", 1, "102 1 10 4",
         "10 4 | 2 4 | 1 4"},
        {"two options of one question", kRadio, "酶抑制剂", Message::None, "", 1, "101 1 10 4",
         "10 4 | 2 4 | 1 4"},
        {"shared answers store scope 2", kShared, "三叉神经痛", Message::None, "", 1, "203 2 11 4",
         "11 4 | 2 4 | 1 4"},
        {"both case boxes search once, an option stores its group", kCases, "缬沙坦", Message::None,
         "", 1, "301 3 12 4", "12 4 | 3 4 | 1 4"},
        {"two hits in one group store the group twice", kAll, "该患者", Message::None, "", 2,
         "301 3 12 4 | 301 3 12 4", "12 4 | 3 4 | 1 4"},
        {"nothing found", kAll, "青霉素G", Message::None, "", 0, "", ""},
        {"a failure keeps the hits before it", kAll, "苯妥英钠", Message::Info, kFaulty, 1,
         "106 1 10 4", "10 4 | 2 4 | 1 4"},
        {"the longest text among blanks", kAll, "\t" + kLongestText + " ", Message::None, "", 0, "",
         ""},
        {"a longer text keeps the earlier results", kAll, kLongestText + "x", Message::Info,
         kTooLong, 0, "107 1 13 4", "13 4 | 5 4 | 4 4"},
    };
    // A fresh folder for each case, so no case sees another's stored results.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder(kBank);
        // 苯妥英钠 hits 106 and 204; the trigger aborts 204's insert, yet 106 stays committed and
        // stored is 1.
        const SearchOutcome outcome =
            SearchQuestions(folder.dm->db(), 4, QString::fromStdString(c.text), c.boxes);
        // Compared as int, so a mismatch prints plain numbers.
        EXPECT_EQ(int(outcome.kind), int(c.kind));
        EXPECT_EQ(outcome.text.toStdString(), c.message);
        EXPECT_EQ(outcome.stored, c.stored);

        // A second connection sees only what was committed.
        kv::Database committed;
        committed.open(BankPath(folder.path()), QByteArray(kBankKey));
        EXPECT_EQ(collected(committed, "FUNCTION_TYPE<>1"), c.collect);
        EXPECT_EQ(treeNodes(committed, "FUNCTION_TYPE<>1"), c.tree);
        // Favourite 101 and its three nodes must come through every case as they were inserted.
        EXPECT_EQ(collected(committed, "FUNCTION_TYPE=1") + " / " +
                      treeNodes(committed, "FUNCTION_TYPE=1"),
                  "101 1 10 1 / 10 1 | 2 1 | 1 1");
    }
}

}  // namespace
