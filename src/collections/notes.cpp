/*
 * Keeps question notes as tbl_collect rows with FUNCTION_TYPE 2, looked up by the question's
 * level_id. Provides the read-only question body, the stored note, and a save step that edits or
 * adds the row and files the section into the notes' tree.
 */
#include "notes.h"

#include "collect_tree.h"
#include "database.h"
#include "question_copy.h"

using kv::Database;

QByteArray NotesBody(Database& db, int sectionKind, qint64 questionId) {
    return QuestionCopy(db, sectionKind, questionId);
}

// The row is looked up by question id and kind 2 only; the section kind plays no part in the
// lookup.
QString LoadNote(Database& db, qint64 questionId) {
    return db
        .scalar(
            QStringLiteral("select notes from tbl_collect where level_id=%1 and FUNCTION_TYPE=2")
                .arg(questionId))
        .toString();
}

void SaveNote(Database& db, const QuestionContext& question, const QString& text) {
    // The count, the write and the tree filing all run inside this one transaction, committed only
    // after all three.
    kv::Transaction tx(db);
    const qint64 rows =
        db.scalar(QStringLiteral(
                      "select count(*) from tbl_collect where level_id=%1 and FUNCTION_TYPE=2")
                      .arg(question.questionId))
            .toLongLong();
    // Only exactly one row is edited; with 0 rows, or with 2 or more, a new row is added, so 2
    // rows become 3.
    if (rows == 1)
        db.execute(QStringLiteral(
                       "update tbl_collect set LEVEL_TYPE=?,TREE_ID=?,notes=? where level_id=? and "
                       "FUNCTION_TYPE=2"),
                   {question.sectionKind, question.treeId, text, question.questionId});
    else
        db.execute(QStringLiteral(
                       "insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,notes,FUNCTION_TYPE) "
                       "values (?,?,?,?,2)"),
                   {question.questionId, question.sectionKind, question.treeId, text});
    // The tree filing runs on every save, edits included.
    AddToCollectTree(db, 2, question.treeId);
    tx.commit();
}
