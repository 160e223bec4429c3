/*
 * Reads the chapter tree and keeps the section list in the database table tbl_temp_threetree.
 * RebuildSectionList copies the sections under a node, each with its question count and a "第n章"
 * label, into that table, and SectionListRows reads it back in ORDERNUMBER order. The list on show
 * is therefore shared through the database, not held in memory, and it stays the one last rebuilt.
 */
#include "section_list.h"

#include "database.h"
#include "section_count.h"
#include "tree_rows.h"

QList<TreeRow> ChapterTreeRows(kv::Database& db) {
    // Top nodes have ico_tree_id -1; their direct children are added, union drops duplicate rows,
    // and the whole result is sorted by ORDERNUMBER.
    kv::Query q = db.prepare(QStringLiteral(
        "select * from (select * from ICOM_QUESTION_TREE_TABLE where ico_tree_id =-1\n"
        "union\n"
        "select * from ICOM_QUESTION_TREE_TABLE where ico_tree_id in (select tree_id from "
        "ICOM_QUESTION_TREE_TABLE where ico_tree_id =-1)) order by ORDERNUMBER"));
    QList<TreeRow> rows;
    while (q.next())
        rows.append({q.integer(QStringLiteral("TREE_ID")), q.integer(QStringLiteral("ICO_TREE_ID")),
                     q.text(QStringLiteral("TREE_TITLE"))});
    return rows;
}

void RebuildSectionList(kv::Database& db, qint64 nodeId) {
    kv::Transaction tx(db);
    db.exec(QStringLiteral("delete from tbl_temp_threetree"));
    // The sections are the direct children of nodeId, in display order.
    kv::Query sections = db.prepare(
        QStringLiteral("select ORDERNUMBER,tree_id,tree_title,level_type from "
                       "ICOM_QUESTION_TREE_TABLE a where a.ico_tree_id=%1 order by ORDERNUMBER")
            .arg(nodeId));
    kv::Query insert =
        db.prepare(QStringLiteral("insert into tbl_temp_threetree (TREE_ID,tree_title,level_type,"
                                  "problem_count,chapters,ORDERNUMBER) values (?,?,?,?,?,?)"));
    int n = 0;
    while (sections.next()) {
        // n counts the rows in ORDERNUMBER order, so the third section read is labelled "第3章".
        ++n;
        const qint64 treeId = sections.integer(QStringLiteral("tree_id"));
        const QString statement =
            SectionCountStatement(sections.integer(QStringLiteral("level_type")));
        const qint64 count =
            statement.isEmpty() ? 0 : db.scalar(statement + QString::number(treeId)).toLongLong();
        insert
            .bindAll({treeId, sections.value(QStringLiteral("tree_title")),
                      sections.value(QStringLiteral("level_type")), count,
                      QStringLiteral("第%1章").arg(n),
                      sections.value(QStringLiteral("ORDERNUMBER"))})
            .exec();
    }
    tx.commit();
}

QList<SectionRow> SectionListRows(kv::Database& db) {
    kv::Query q =
        db.prepare(QStringLiteral("select * from tbl_temp_threetree order by ORDERNUMBER"));
    QList<SectionRow> rows;
    while (q.next())
        rows.append({q.integer(QStringLiteral("TREE_ID")), q.text(QStringLiteral("tree_title")),
                     q.integer(QStringLiteral("level_type")),
                     q.integer(QStringLiteral("problem_count")), q.text(QStringLiteral("chapters")),
                     q.integer(QStringLiteral("ORDERNUMBER"))});
    return rows;
}
