#include "bank_connection.h"
#include "database.h"
#include "exam_commands.h"
#include "own_tables.h"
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
    CreateOwnTables(db);
    const QVector<PartScore> scores = HandInPaper(db, std::nullopt);  // no clock ran
    // The score report's columns, tab-separated.
    out << QStringLiteral("题型名称\t试题数目\t答对数目\t总分\t得分\t正确率\n");
    for (const PartScore& s : scores)
        out << s.title << '\t' << s.items << '\t' << s.right << '\t' << shortest(s.available)
            << '\t' << shortest(s.scored) << '\t' << s.accuracy << "%\n";
    return 0;
}
