/*
 * Builds the bank that practice tests read: a tree with one chapter holding a section of every
 * practice kind plus an empty one, the tables naming each config's question type, each section's
 * questions with their options, and collection rows. The rows are laid out so that the order they
 * come back in, the heading written for each config, and the options, answers and explanations
 * shown can each be checked against fixed values. MakePracticeFixture creates the empty bank at
 * the given path and then runs the whole script on it in one exec.
 */
#include "practice_fixture.h"

#include "bank_builder.h"
#include "database.h"

namespace {

// Every LEVEL_CODE differs from its LEVEL_ID, so that a number and an id cannot stand in for each
// other unnoticed, and no two rows of one query share their sort keys.
const char* const kFixture = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'药学',0,10,1),(2,1,'第一章',0,10,1),
  (10,2,'单选',1,10,1),(11,2,'空节',1,15,1),(20,2,'多选',2,20,1),(30,2,'病例',3,30,1),
  (40,2,'真题',4,40,1),(60,2,'问答',6,60,1),(80,2,'配伍',8,80,1),(90,2,'英语',9,90,1);

-- Headings: each config names a question type; sections whose rows span two configs are headed
-- once, for the config of the first row read.
insert into ICOM_SUBJECT_TYPE_TABLE values (1,'最佳选择题'),(2,'配伍选择题'),(3,'综合分析选择题'),
  (4,'多项选择题'),(5,'问答题'),(6,'阅读理解'),(7,'案例分析题'),(8,'药物信息题');
insert into ICOM_SUBJECT_TYPE_CONFIG values (11,1),(12,4),(21,4),(31,3),(32,7),
  (41,1),(42,4),(43,3),(44,8),(45,7),(46,2),(47,5),(61,5),(62,1),(81,2),(82,1),(91,6);

-- Section 10, single answer. Read order by config_id, LEVEL_CODE: 2, 5, 3, 4, 1.
-- 2 has no right option; 3 explains '略', 4 an explanation containing 'null', 5 an empty one;
-- 1 (config 12) has its options inserted out of letter order.
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id) values
  (1,10,'甲问',2,'因为甲',12),(2,10,'乙问',1,'因为乙',11),(3,10,'丙问',4,'略',11),
  (4,10,'丁问',5,'见null处',11),(5,10,'戊问',3,'',11);
insert into ICOM_RADIO_QUESTION_TABLE values (1,1,'C','c1',0),(2,1,'A','a1',0),(3,1,'B','b1',1),
  (4,2,'B','b2',0),(5,2,'A','a2',0),(6,3,'A','a3',1),(7,3,'B','b3',0),(8,4,'A','a4',0),(9,4,'B','b4',1),
  (10,5,'A','a5',1),(11,5,'B','b5',0);

-- Section 20, multiple answer. Read order: 2, 1. Question 1's right options A and D are
-- inserted last and first.
insert into ICOM_CHECK_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id) values
  (1,20,'多问',2,'两个都对',21),(2,20,'多问二',1,'二',21);
insert into ICOM_CHECK_QUESTION_TABLE values (21,1,'D','md',1),(22,1,'C','mc',0),(23,1,'B','mb',0),
  (24,1,'A','ma',1),(25,2,'B','nb',0),(26,2,'A','na',1);

-- Section 30, case groups with level_type 0, 1, NULL and 5; the members' own level_type does
-- not decide their option lines. 102 has no option rows.
insert into ICOM_ALL_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID,level_type) values
  (100,30,'病例甲',1,'',31,-1,0),(101,30,'甲一',1,'解一',31,100,0),(102,30,'甲二',2,'译文甲',31,100,0),
  (200,30,'病例乙',3,'',31,-1,1),(201,30,'乙一',3,'略',31,200,0),
  (300,30,'病例丙',4,'',31,-1,null),(301,30,'丙一',4,'解五',31,300,null),
  (400,30,'病例丁',5,'',32,-1,5),(401,30,'丁一',5,'解六',32,400,5);
insert into ICOM_ALL_QUESTION_TABLE values (31,101,'B','y',1),(32,101,'A','x',0),
  (33,201,'C','w',1),(34,201,'B','v',0),(35,201,'A','u',1),(36,301,'A','p',1),
  (37,401,'A','q',0),(38,401,'B','r',1);

-- Section 40, the mixed paper. Read order by level_type, LEVEL_CODE:
-- 601 (1), 602 (2), 610 611 612 (3), 620 621 (6), 630 631 (7), 640 641 (8).
-- Member 612's config differs from its group's; its heading is written when its own row is read.
insert into ICOM_EXERCISE_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID,level_type,Answer_Count,ANSWER) values
  (601,40,'单一',2,'略',41,-1,1,null,null),
  (602,40,'多一',1,'多解',42,-1,2,null,null),
  (610,40,'病例丙',4,'',43,-1,3,null,null),(611,40,'丙一',5,'丙解',43,610,3,null,null),
  (612,40,'丙二',6,'丙解二',44,610,3,null,null),
  (620,40,'论述',7,'',47,-1,6,null,null),(621,40,'论一',8,'论解',47,620,6,null,null),
  (630,40,'病例丁',9,'',45,-1,7,null,null),(631,40,'丁一',10,'见null',45,630,7,null,null),
  (640,40,'A．甲<br>B．乙<br>C．丙',11,'',46,-1,8,3,null),(641,40,'配一',12,'略',46,640,8,null,'C');
insert into ICOM_EXERCISE_QUESTION_TABLE values (61,601,'B','b',0),(62,601,'A','a',1),
  (63,602,'C','c',1),(64,602,'B','b',0),(65,602,'A','a',1),(66,611,'A','a',0),(67,611,'B','b',1),
  (68,612,'A','a',1),(69,631,'A','a',1),(70,631,'B','b',1);

-- Section 60, written answers: a group row and its two questions, all written.
insert into ICOM_MAIN_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID) values
  (700,60,'阅读材料',1,'',61,-1),(701,60,'论述一',2,'要点一',61,700),(702,60,'论述二',3,'略',62,700);

-- Section 80, shared-option groups with Answer_Count 5, 0 and 20.
insert into ICOM_B_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID,Answer_Count,ANSWER) values
  (800,80,'A．甲<br>B．乙',1,'',81,-1,5,null),(801,80,'配一',1,'因B',81,800,null,'B'),
  (802,80,'配二',2,'略',81,800,null,'D'),
  (810,80,'无选项',3,'',81,-1,0,null),(811,80,'配三',3,'',81,810,null,'A'),
  (820,80,'二十个',4,'',82,-1,20,null),(821,80,'配四',4,'见null',82,820,null,'O');

-- Section 90, English: a passage, two questions, three items; 902's ANSWER has blanks around it.
insert into ICOM_GB_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID,Answer_Count,ANSWER) values
  (900,90,'<p>Passage</p>',1,'',91,-1,null,null),
  (901,90,'Question one',1,'',91,900,null,null),(904,90,'Question two',2,'',91,900,null,null),
  (902,90,'Item one',1,'解析',91,901,4,' B '),(903,90,'Item two',2,'null ok',91,901,3,'A'),
  (905,90,'Item three',3,'略',91,904,2,'B');

-- Collections. Counted: favourite and note of single 1, favourite of multiple 2, case 101,
-- English 902 and mixed 611, notes of 802 and mixed 621. Not counted: the favourite of multiple 2
-- for single 2 (another kind), mixed 612's favourite filed under its row kind 3, and a
-- wrong-answer row for single 3.
insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE,notes) values
  (1,1,10,1,null),(1,1,10,2,'笔记'),(2,2,20,1,null),(101,3,30,1,null),(802,8,80,2,'配伍笔记'),
  (902,9,90,1,null),(611,4,40,1,null),(612,3,40,1,null),(621,4,40,2,'论述笔记'),(3,1,10,3,null);
)SQL";

}  // namespace

// The read orders in the script follow from its sort keys: in section 10, config 11 holds 2, 5, 3
// and 4 with LEVEL_CODE 1, 3, 4 and 5, so question 1, though its code is 2, comes last under
// config 12; in section 40, 602 has code 1 but level_type 2, so it follows 601, whose code is 2
// but whose level_type is 1.
void MakePracticeFixture(kv::Database& db, const QString& path) {
    // The empty bank is made first, as every insert names one of its tables, and the script then
    // runs on the same db.
    CreateEmptyBank(db, path);
    // The matching answers fall inside each group's Answer_Count but not always inside its text:
    // 802's D is the fourth letter of five while 800's text lists only A and B, 811 answers A
    // under a count of 0, and 821's O is the fifteenth letter, within 820's 20. Headings differ
    // inside one group too: member 612's config 44 maps to type 8, while its group 610's config 43
    // maps to type 3.
    db.exec(QString::fromUtf8(kFixture));
}
