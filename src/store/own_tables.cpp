#include "own_tables.h"

#include "database.h"
#include "logging.h"

namespace {

const char* const kOwnTables[] = {
    // The simulated exam's paper beside its rows: one row, for the paper whose fingerprint it
    // carries.
    "CREATE TABLE IF NOT EXISTS KV_EXAM_SITTING (PAPER TEXT, SECONDS_LEFT INTEGER, "
    "CURRENT_PAGE INTEGER, NOTICES INTEGER, HANDED_IN INTEGER, FLAGS TEXT)",
    // Every answer given; the plan reads it by question and in time order from the index alone.
    "CREATE TABLE IF NOT EXISTS KV_ANSWER_LOG (ID INTEGER PRIMARY KEY, LEVEL_ID INTEGER, "
    "SECTION_KIND INTEGER, TREE_ID INTEGER, ANSWERED_AT TEXT, RIGHT INTEGER, PLACE INTEGER)",
    "CREATE INDEX IF NOT EXISTS IX_ANSWER_LOG_REVIEW ON KV_ANSWER_LOG (SECTION_KIND, LEVEL_ID, "
    "ANSWERED_AT, RIGHT, TREE_ID)",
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
