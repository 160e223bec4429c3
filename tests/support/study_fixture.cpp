/*
 * Supplies a fixed study bank of two subjects with single-answer questions, and builds a script of
 * answers and handed-in papers whose times are placed relative to a given day, so tests that use
 * it hold on whichever day they run.
 */
#include "study_fixture.h"

const char kStudyBank[] = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'科目一',0,1,1),(4,-1,'科目二',0,2,1),
  (2,1,'第一章',0,1,1),(3,1,'第二章',0,2,1),(5,4,'第三章',0,1,1),(6,4,'空章',0,2,1),
  (10,2,'第一节, 甲',1,1,1),(11,3,'第一节',1,1,1),(12,5,'第一节',1,1,1);
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE) values
  (101,10,1),(102,10,2),(103,10,3),(104,10,4),(111,11,1),(112,11,2),(121,12,1);
)SQL";

QString StudyHistory(const QDate& on) {
    // at(n, t) gives the ISO date n days before `on`, then 'T', then the time t; for example,
    // at(1, "09:00:00") is the day before at nine.
    const auto at = [&](int daysBefore, const char* time) {
        return on.addDays(-daysBefore).toString(Qt::ISODate) + QLatin1Char('T') +
               QLatin1String(time);
    };
    return QStringLiteral(
               "insert into KV_ANSWER_LOG (LEVEL_ID,SECTION_KIND,TREE_ID,ANSWERED_AT,RIGHT,PLACE) "
               "values (101,1,10,'%1',0,1),(101,1,10,'%2',1,1),(102,1,10,'%3',0,2),"
               "(111,1,11,'%4',1,3),(121,1,12,'%5',0,1);"
               "insert into KV_EXAM_HISTORY values (1,'%6',3600,12.5,100),(2,'%7',null,61,100);"
               "insert into KV_EXAM_HISTORY_PART values (1,1,'单选题',20,10,10,20,50),"
               "(1,7,'案例分析题',4,1,2.5,40,25),(2,1,'单选题',20,17,17,20,85);")
        .arg(at(4, "09:00:00"), at(1, "09:00:00"), at(1, "10:00:00"), at(1, "11:00:00"),
             at(124, "08:00:00"), at(3, "10:00:00"), at(0, "10:00:00"));
}
