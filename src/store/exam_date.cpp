/*
 * Reads and stores the exam date, kept as text in one fixed format in TBL_SETDATE, and counts down
 * the days to it.
 */
#include "exam_date.h"

#include "database.h"

namespace {
const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QString CountdownText(const std::optional<QDateTime>& examDate, const QDateTime& now) {
    // With no date, exam equals now and the result is 0. Days are truncated: an exam 2 days 20
    // hours ahead shows 2, and 10 hours past today's midnight exam gives -0, printed as 0.
    const QDateTime exam = examDate.value_or(now);
    const qint64 days = qAbs(exam.secsTo(now)) / (24 * 60 * 60);
    return QString::number(now > exam ? -days : days);
}

std::optional<QDateTime> LoadExamDate(kv::Database& db) {
    kv::Query q = db.prepare(QStringLiteral("select * from TBL_SETDATE"));
    if (!q.next())
        return std::nullopt;
    const QString stored = q.text(QStringLiteral("KAOSDATE"));
    QDateTime date = QDateTime::fromString(stored, kStoredFormat);
    if (!date.isValid())
        date = QDateTime::fromString(stored, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void SaveExamDate(kv::Database& db, const QDate& day) {
    const QString stored = day.startOfDay().toString(kStoredFormat);
    // An empty table gets a new row. Otherwise the row with the smallest rowid is overwritten, so
    // repeated saves never add rows.
    if (db.scalar(QStringLiteral("select count(*) from TBL_SETDATE")).toLongLong() <= 0)
        db.execute(QStringLiteral("insert into TBL_SETDATE (id,KAOSDATE) values (1,?)"), {stored});
    else
        db.execute(QStringLiteral("update TBL_SETDATE set id=1,KAOSDATE=? where rowid=(select "
                                  "min(rowid) from TBL_SETDATE)"),
                   {stored});
}
