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
    "EVER_WRONG INTEGER, PRIMARY KEY (SECTION_KIND, LEVEL_ID))",
    "CREATE TABLE IF NOT EXISTS KV_REVIEW_MARK (ONE INTEGER PRIMARY KEY CHECK (ONE = 1), "
    "LOG_ID INTEGER)",
};

}  // namespace

void CreateOwnTables(kv::Database& db) {
    for (const char* sql : kOwnTables) {
        try {
            db.exec(QString::fromLatin1(sql));
        } catch (const kv::DbError& e) {
            qCWarning(lcStore) << "own table not created:" << e.message();
        }
    }
}
