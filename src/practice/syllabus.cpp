/*
 * Reads syllabus entries as tree rows (id, parent id, title) and the text of a single entry, for
 * the syllabus panel.
 */
#include "syllabus.h"

#include "database.h"
#include "tree_rows.h"

QList<TreeRow> SyllabusRows(kv::Database& db) {
    kv::Query q = db.prepare(QStringLiteral("select * from ICOM_OUTLINE_TABLE"));
    QList<TreeRow> rows;
    while (q.next())
        rows.append({q.integer(QStringLiteral("OUTLINE_ID")),
                     q.integer(QStringLiteral("ICO_OUTLINE_ID")),
                     q.text(QStringLiteral("OUTLINE_TITLE"))});
    return rows;
}

// The id is bound as a parameter; the first matching row's value is turned into text.
QString SyllabusText(kv::Database& db, qint64 outlineId) {
    return db
        .scalar(QStringLiteral(
                    "select OUTLINE_VALUE_STR from ICOM_OUTLINE_VALUE_TABLE where OUTLINE_ID=?"),
                {outlineId})
        .toString();
}
