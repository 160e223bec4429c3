/*
 * Reads the tree nodes of one collection kind from COLLECT_TREE and gives the text shown when a
 * collection is empty.
 */
#include "collection_tree.h"

#include "database.h"

// functionType is spliced in as an integer through arg, so it needs no quoting.
QList<CollectionNode> CollectionTreeRows(kv::Database& db, int functionType) {
    // Search results come in section order; the other collections in the order they were filed.
    kv::Query rows = db.prepare(
        QStringLiteral("select * from COLLECT_TREE where FUNCTION_TYPE=%1").arg(functionType) +
        (functionType == 4 ? QStringLiteral(" order by tree_id") : QString()));
    QList<CollectionNode> nodes;
    // Each row becomes a node made of its tree id, parent id and title, plus the LEVEL_TYPE text
    // as stored.
    while (rows.next())
        nodes.append(
            {{rows.integer("TREE_ID"), rows.integer("ICO_TREE_ID"), rows.text("TREE_TITLE")},
             rows.text("LEVEL_TYPE")});
    return nodes;
}

QString EmptyCollectionMessage(int functionType) {
    switch (functionType) {
        case 1:
            return QStringLiteral("当前还没有收藏记录！");
        case 2:
            return QStringLiteral("当前还没有学习笔记！");
        case 4:
            return QStringLiteral("没有查询到符合条件的记录！");
        // Kind 3 and any kind not listed get an empty string.
        default:
            return {};
    }
}
