#include "database.h"
#include "dm_sqlite.h"
#include "exam_commands.h"
#include "scoring.h"

#include <QLocale>

namespace {

QString shortest(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

// A failure leaves as a kv::DbError, which the tool reports like every other.
int HandInCommand(const QString& file, QTextStream& out, QTextStream&) {
    kv::Database db;
    db.open(file, QByteArray(kBankKey));
    const QVector<KnowledgeScore> scores = HandInPaper(db);
    // The score report's columns, tab-separated.
    out << QStringLiteral("题型名称\t试题数目\t答对数目\t总分\t得分\t正确率\n");
    for (const KnowledgeScore& s : scores)
        out << s.SUBJECT_TYPE_TITLE << '\t' << s.PROBLEM_TOTAL << '\t' << s.RIGHT_TOTAL << '\t'
            << shortest(s.SCORE_TOTAL) << '\t' << shortest(s.SCORE) << '\t' << s.ACCURACY << "%\n";
    return 0;
}
