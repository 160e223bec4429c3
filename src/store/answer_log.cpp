#include "answer_log.h"

#include "database.h"
#include "logging.h"

bool LogAnswer(kv::Database& db, const LoggedAnswer& a) {
    try {
        // One statement, one transaction of its own: a process killed mid-write leaves the log
        // without the row, never half of it.
        db.execute(
            QStringLiteral("insert into KV_ANSWER_LOG (LEVEL_ID, SECTION_KIND, TREE_ID, "
                           "ANSWERED_AT, RIGHT, PLACE) values (?, ?, ?, ?, ?, ?)"),
            {a.levelId, a.sectionKind, a.treeId,
             a.at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), a.right ? 1 : 0, int(a.place)});
        return true;
    } catch (const kv::DbError& e) {
        qCWarning(lcStore) << "answer not logged:" << e.message();
        return false;
    }
}

int SectionKindOfTree(kv::Database& db, qint64 treeId) {
    return db
        .scalar(QStringLiteral("select level_type from ICOM_QUESTION_TREE_TABLE where tree_id=?"),
                {treeId})
        .toInt();
}
