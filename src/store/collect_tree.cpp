/*
 * Keeps COLLECT_TREE, a per-collection copy of nodes from the question tree, in step with what
 * each collection holds. AddToCollectTree copies a section, its chapter and its top node, stopping
 * at the first node already present. PruneFavouriteTree walks the same three levels upward and
 * removes each favourites node once nothing below it remains. ClearCollection empties both
 * COLLECT_TREE and tbl_collect for one function type. Nodes are matched by tree_id together with
 * FUNCTION_TYPE.
 */
#include "collect_tree.h"

#include "database.h"

namespace {
constexpr int kLevels = 3;  // section, chapter, top node
constexpr int kFavourites = 1;
}  // namespace

// Example: collecting into a chapter not yet present inserts the section, then the chapter; if the
// top node is already present, the third turn returns. A node missing from the question tree ends
// the walk without an error.
void AddToCollectTree(kv::Database& db, int functionType, qint64 sectionId) {
    qint64 node = sectionId;
    for (int turn = 0; turn < kLevels; ++turn) {
        if (db.scalar(
                  QStringLiteral(
                      "select count(*) from COLLECT_TREE where  FUNCTION_TYPE=%1 and tree_id=%2")
                      .arg(functionType)
                      .arg(node))
                .toLongLong() != 0)
            return;  // a node that is present has its ancestors present too
        kv::Query tree = db.prepare(
            QStringLiteral("select * from ICOM_QUESTION_TREE_TABLE where tree_id=%1").arg(node));
        if (!tree.next())
            return;
        db.execute(
            QStringLiteral("insert into COLLECT_TREE (TREE_ID,ICO_TREE_ID,SUBJECT_ID,TREE_TITLE,"
                           "LEVEL_TYPE,FUNCTION_TYPE) values (?,?,?,?,?,?)"),
            {node, tree.value(QStringLiteral("ICO_TREE_ID")),
             tree.value(QStringLiteral("SUBJECT_ID")), tree.value(QStringLiteral("TREE_TITLE")),
             tree.value(QStringLiteral("level_type")), functionType});
        node = tree.integer(QStringLiteral("ICO_TREE_ID"));
    }
}

// Prunes only favourites (FUNCTION_TYPE 1). The section goes when tbl_collect holds no favourites
// in it. A chapter or top node goes when no collected node names it as parent.
void PruneFavouriteTree(kv::Database& db, qint64 sectionId) {
    qint64 node = sectionId;
    for (int turn = 0; turn < kLevels; ++turn) {
        // The section holds favourites; a chapter or top node holds nodes.
        const QString stillHolds =
            turn == 0
                ? QStringLiteral(
                      " select count(*) from tbl_collect where FUNCTION_TYPE=%1 and  tree_id=%2")
                : QStringLiteral(
                      " select count(*) from COLLECT_TREE where  FUNCTION_TYPE=%1 and "
                      "ICO_TREE_ID=%2");
        if (db.scalar(stillHolds.arg(kFavourites).arg(node)).toLongLong() != 0)
            return;
        db.exec(QStringLiteral("delete from COLLECT_TREE where FUNCTION_TYPE=%1 and  tree_id=%2")
                    .arg(kFavourites)
                    .arg(node));
        const QVariant parent = db.scalar(
            QStringLiteral("select ICO_TREE_ID from ICOM_QUESTION_TREE_TABLE where tree_id=%1")
                .arg(node));
        // The walk stops when the parent lookup returns no value.
        if (!parent.isValid())
            return;
        node = parent.toLongLong();
    }
}

void ClearCollection(kv::Database& db, int functionType) {
    db.exec(QStringLiteral("delete from  COLLECT_TREE where  FUNCTION_TYPE=%1").arg(functionType));
    db.exec(QStringLiteral("delete from  tbl_collect where  FUNCTION_TYPE=%1").arg(functionType));
}
