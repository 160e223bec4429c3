/*
 * Keeps a question's error report in the bank table TBL_ERROR_FEEDBACK, one row per LEVEL_ID and
 * LEVEL_TYPE. Loading reads a row only when exactly one matches. Saving counts the matching rows,
 * then updates that row or inserts a new one. Only the ten flags, the note and the key are stored;
 * writtenColumns sets the column order that the statement text and the bound values share.
 */
#include "feedback_local.h"

#include "database.h"

#include <QStringList>

namespace {

using kv::Database;
using kv::Query;

// The columns written, in the order their values are bound: the flags, the note, the context.
QStringList writtenColumns() {
    QStringList columns;
    for (const char* column : kFeedbackColumns)
        columns << QLatin1String(column);
    return columns << QStringLiteral("FEEDBACK_CONTENT") << QStringLiteral("LEVEL_ID")
                   << QStringLiteral("LEVEL_TYPE");
}

qint64 rowsOf(Database& db, qint64 questionId, int sectionKind) {
    return db
        .scalar(QStringLiteral(
                    "select count(*) from TBL_ERROR_FEEDBACK where LEVEL_ID=%1 and LEVEL_TYPE=%2")
                    .arg(questionId)
                    .arg(sectionKind))
        .toLongLong();
}

}  // namespace

std::optional<FeedbackReport> LoadLocalFeedback(Database& db, qint64 questionId, int sectionKind) {
    // No row, or several, yields nothing, so the form starts blank.
    if (rowsOf(db, questionId, sectionKind) != 1)
        return std::nullopt;
    Query row = db.prepare(
        QStringLiteral("select * from TBL_ERROR_FEEDBACK where LEVEL_ID=%1 and LEVEL_TYPE=%2")
            .arg(questionId)
            .arg(sectionKind));
    row.next();
    FeedbackReport report;
    // Any stored value other than 1 reads as unticked.
    for (std::size_t i = 0; i < kFeedbackColumns.size(); ++i)
        report.flags[i] = row.integer(kFeedbackColumns[i]) == 1 ? 1 : 0;
    report.note = row.text("FEEDBACK_CONTENT");
    report.questionId = questionId;
    report.sectionKind = sectionKind;
    return report;
}

void SaveLocalFeedback(Database& db, const FeedbackReport& report) {
    kv::Transaction tx(db);
    const QStringList columns = writtenColumns();
    const bool update = rowsOf(db, report.questionId, report.sectionKind) == 1;
    // The update joins the thirteen columns as "a=?,b=?,..." and its template adds the last "=?"
    // and two key markers; the insert has thirteen markers, one "?" plus twelve repeats of ",?".
    Query write = db.prepare(
        update ? QStringLiteral("update TBL_ERROR_FEEDBACK set %1=? where LEVEL_ID=? and "
                                "LEVEL_TYPE=?")
                     .arg(columns.join(QStringLiteral("=?,")))
               : QStringLiteral("insert into TBL_ERROR_FEEDBACK (%1) values (?%2)")
                     .arg(columns.join(QLatin1Char(',')),
                          QStringLiteral(",?").repeated(columns.size() - 1)));
    QVariantList values;
    for (const int flag : report.flags)
        values << flag;
    values << report.note << report.questionId << report.sectionKind;
    // The update's where clause takes the key again: fifteen values in all, against thirteen for
    // the insert.
    if (update)
        values << report.questionId << report.sectionKind;
    for (int i = 0; i < values.size(); ++i)
        write.bind(i + 1, values[i]);
    write.exec();
    tx.commit();
}
