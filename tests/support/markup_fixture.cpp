/*
 * Builds the bank that markup tests read: one root and one chapter holding sections 10 to 15, each
 * filled from its own question tables, plus rows in tbl_collect under FUNCTION_TYPE 1, 2 and 4 for
 * several of the questions. The rows cover edge cases of the text: explanations that are '略',
 * empty, or contain 'null'; options inserted out of letter order; case members whose level_type is
 * 0, NULL or 5; matching groups with Answer_Count 5 and 20; an English item whose ANSWER has
 * blanks around it; and a mixed-section row whose UPPER_LEVEL_ID is NULL. MakeMarkupFixture first
 * creates the empty bank and then runs the whole script on it.
 */
#include "markup_fixture.h"

#include "bank_builder.h"
#include "database.h"

namespace {

// Sections 10 (single), 11 (multiple), 12 (case), 13 (matching), 14 (English) and 15 (mixed past
// paper) under one chapter.
// The single and multiple tables both have a question 1, as level tables number independently.
const char* const kFixture = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'药学',0,10,1),(2,1,'第一章',0,10,1),
  (10,2,'单选',1,10,1),(11,2,'多选',2,20,1),(12,2,'病例',3,30,1),(13,2,'配伍',8,40,1),(14,2,'英语',9,50,1),
  (15,2,'历年',4,60,1);
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id) values
  (1,10,'甲问',1,'因为甲',1),(2,10,'乙问',2,'略',1),(3,10,'丙问',3,'见null',1),(4,10,'丁问',4,'',1);
insert into ICOM_RADIO_QUESTION_TABLE values (1,1,'A','a1',0),(2,1,'B','b1',0),(3,1,'C','c1',1),
  (4,2,'A','a2',1),(5,2,'B','b2',0),(6,3,'A','a3',0),(7,3,'B','b3',0),(8,4,'B','b4',1),(9,4,'A','a4',0);
insert into ICOM_CHECK_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id) values
  (1,11,'多问',1,'两个都对',2);
insert into ICOM_CHECK_QUESTION_TABLE values (11,1,'C','mc',1),(12,1,'A','ma',1),(13,1,'B','mb',0);
insert into ICOM_ALL_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID,level_type) values
  (100,12,'病例甲',1,null,3,-1,0),(101,12,'甲一',1,'解一',3,100,0),(102,12,'甲二',2,'解二',3,100,0),
  (200,12,'病例乙',3,null,3,-1,null),(201,12,'乙一',3,'解三',3,200,null),(202,12,'乙二',4,'解四',3,200,5);
insert into ICOM_ALL_QUESTION_TABLE values (21,101,'A','x',0),(22,101,'B','y',1),(23,102,'A','z',1),
  (24,201,'A','u',1),(25,201,'B','v',1),(26,202,'A','w',1);
insert into ICOM_B_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID,Answer_Count,ANSWER) values
  (300,13,'A．甲<br>B．乙',1,null,4,-1,5,null),(301,13,'配一',1,'因B',4,300,null,'B'),(302,13,'配二',2,'略',4,300,null,'D'),
  (400,13,'二十个',3,null,4,-1,20,null),(401,13,'配三',3,'',4,400,null,'O');
insert into ICOM_GB_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID,Answer_Count,ANSWER) values
  (500,14,'<p>Passage</p>',1,null,6,-1,null,null),(501,14,'Question one',1,null,6,500,null,null),
  (502,14,'Item one',1,'解析',6,501,4,' B '),(503,14,'Item two',2,'null ok',6,501,3,'A');
insert into ICOM_EXERCISE_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,UPPER_LEVEL_ID,level_type) values
  (600,15,'单甲',1,'略',7,-1,1),(601,15,'多甲',2,'有null',7,-1,2),(610,15,'材料甲',3,null,7,-1,3),
  (620,15,'材料乙',4,null,7,-1,7),(611,15,'成员一',5,'解一',7,610,3),(612,15,'成员二',6,'解二',7,610,3),
  (621,15,'成员三',7,'解三',7,620,7),(630,15,'无组',8,null,7,null,3),(640,15,'配伍',9,null,7,-1,8);
insert into ICOM_EXERCISE_QUESTION_TABLE values (61,600,'A','o1',1),(62,600,'B','o2',0),
  (63,601,'A','p1',1),(64,601,'B','p2',1),(65,611,'A','q1',1),(66,612,'A','q2',0),
  (67,621,'A','r1',1),(68,621,'B','r2',1);
insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) values
  (600,4,15,1),(601,4,15,1),(610,4,15,1),(620,4,15,1),(611,4,15,1),(630,4,15,1),(640,4,15,1);
insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) values
  (1,1,10,1),(2,1,10,1),(3,1,10,1),(4,2,10,1),(1,1,10,2),(1,2,11,1),
  (101,3,12,1),(201,3,12,1),(202,3,12,1),(301,8,13,1),(401,8,13,1),(502,9,14,1),
  (100,3,12,4),(500,9,14,4);
)SQL";

}  // namespace

void MakeMarkupFixture(kv::Database& db, const QString& path) {
    // The empty bank has to exist first, since every insert in the script names one of its tables,
    // and the script then runs on this same db.
    CreateEmptyBank(db, path);
    // The script is one string of many statements run by a single exec; it is read as UTF-8
    // because its titles, options and explanations are non-ASCII text.
    db.exec(QString::fromUtf8(kFixture));
}
