#include "own_tables.h"

#include "database.h"
#include "logging.h"

namespace {

const char* const kOwnTables[] = {
    // The simulated exam's paper beside its rows: one row, for the paper whose fingerprint it
    // carries.
    "CREATE TABLE IF NOT EXISTS KV_EXAM_SITTING (PAPER TEXT, SECONDS_LEFT INTEGER, "
    "CURRENT_PAGE INTEGER, NOTICES INTEGER, HANDED_IN INTEGER, FLAGS TEXT)",
    // Every answer given; a question's answers are read in time order from the index alone.
    "CREATE TABLE IF NOT EXISTS KV_ANSWER_LOG (ID INTEGER PRIMARY KEY, LEVEL_ID INTEGER, "
    "SECTION_KIND INTEGER, TREE_ID INTEGER, ANSWERED_AT TEXT, RIGHT INTEGER, PLACE INTEGER)",
    "CREATE INDEX IF NOT EXISTS IX_ANSWER_LOG_REVIEW ON KV_ANSWER_LOG (SECTION_KIND, LEVEL_ID, "
    "ANSWERED_AT, RIGHT, TREE_ID)",
    // Each answered question's memory after its last answer, worked out from the log and kept so
    // that the plan reads one row a question; the mark is the last log row folded into it.
    "CREATE TABLE IF NOT EXISTS KV_REVIEW_STATE (SECTION_KIND INTEGER, LEVEL_ID INTEGER, "
    "TREE_ID INTEGER, STABILITY REAL, DIFFICULTY REAL, LAST_DAY INTEGER, LAST_AT TEXT, "
    "EVER_WRONG INTEGER, LAST_RIGHT INTEGER, PRIMARY KEY (SECTION_KIND, LEVEL_ID))",
    "CREATE TABLE IF NOT EXISTS KV_REVIEW_MARK (ONE INTEGER PRIMARY KEY CHECK (ONE = 1), "
    "LOG_ID INTEGER)",
    // Answers a day ("yyyy-MM-dd"), kept with the memory for the study statistics.
    "CREATE TABLE IF NOT EXISTS KV_ANSWER_DAY (DAY TEXT PRIMARY KEY, ANSWERS INTEGER)",
    // Each section's question count, counted once: the questions of a bank never change in
    // place (a restore or a new bank brings the file's own).
    "CREATE TABLE IF NOT EXISTS KV_SECTION_SIZE (TREE_ID INTEGER PRIMARY KEY, QUESTIONS INTEGER)",
    // Every paper handed in, with its parts as the score table had them.
    "CREATE TABLE IF NOT EXISTS KV_EXAM_HISTORY (ID INTEGER PRIMARY KEY, HANDED_IN_AT TEXT, "
    "SECONDS_USED INTEGER, SCORE REAL, AVAILABLE REAL)",
    "CREATE TABLE IF NOT EXISTS KV_EXAM_HISTORY_PART (PAPER_ID INTEGER, PART_ID INTEGER, "
    "TITLE TEXT, ITEMS INTEGER, RIGHT_COUNT INTEGER, SCORE REAL, AVAILABLE REAL, "
    "ACCURACY INTEGER)",
};

// What is worked out from the log alone: a bank that holds it in another shape (written by an
// earlier program) has it dropped here and worked out again by the next plan.
const char* const kDerivedFromTheLog =
    "select SECTION_KIND, LEVEL_ID, TREE_ID, STABILITY, DIFFICULTY, LAST_DAY, LAST_AT, "
    "EVER_WRONG, LAST_RIGHT from KV_REVIEW_STATE, KV_REVIEW_MARK, KV_ANSWER_DAY limit 0";

void dropDerivedOfAnotherShape(kv::Database& db) {
    if (!db.hasTable(QStringLiteral("KV_REVIEW_STATE")))
        return;
    try {
        db.exec(QString::fromLatin1(kDerivedFromTheLog));
    } catch (const kv::DbError&) {
        db.exec(
            QStringLiteral("drop table if exists KV_REVIEW_STATE; drop table if exists "
                           "KV_REVIEW_MARK; drop table if exists KV_ANSWER_DAY"));
    }
}

}  // namespace

void CreateOwnTables(kv::Database& db) {
    try {
        dropDerivedOfAnotherShape(db);
    } catch (const kv::DbError& e) {
        qCWarning(lcStore) << "review memory not renewed:" << e.message();
    }
    for (const char* sql : kOwnTables) {
        try {
            db.exec(QString::fromLatin1(sql));
        } catch (const kv::DbError& e) {
            qCWarning(lcStore) << "own table not created:" << e.message();
        }
    }
}
