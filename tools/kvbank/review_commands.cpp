/*
 * Backs the answer, due and stats commands. Each checks its text arguments first and returns 2 on
 * bad usage without opening the bank. It then opens the bank with its key and creates the user's
 * own tables before reading or writing. AnswerCommand finds the question's section by trying the
 * level tables in turn. due and stats share onDay, which parses the day and hands the open bank to
 * a printing callback.
 */
#include "review_commands.h"

#include "answer_log.h"
#include "bank_connection.h"
#include "database.h"
#include "own_tables.h"
#include "review_plan.h"
#include "section_count.h"
#include "study_stats.h"

#include <QDateTime>
#include <QJsonDocument>

#include <functional>

int AnswerCommand(const QString& path, const QString& levelId, const QString& judgment,
                  const QString& at, QTextStream& out, QTextStream& err) {
    bool numeric = false;
    const qint64 id = levelId.toLongLong(&numeric);
    // The format must match exactly, seconds included; anything else gives an invalid time and
    // exit 2.
    const QDateTime when = QDateTime::fromString(at, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!numeric || (judgment != QLatin1String("right") && judgment != QLatin1String("wrong")) ||
        !when.isValid()) {
        err << "kvbank: answer takes a question id, right or wrong, and --at "
               "YYYY-MM-DDTHH:MM:SS\n";
        return 2;
    }
    kv::Database db;
    db.open(path, QByteArray(kBankKey));
    CreateOwnTables(db);
    // The first table that has a row for the id decides the tree and kind, and later tables are
    // not searched.
    for (const QString& table : LevelTables()) {
        const QVariant tree =
            db.scalar(QStringLiteral("select TREE_ID from %1 where LEVEL_ID=?").arg(table), {id});
        if (!tree.isValid())
            continue;
        const int kind = SectionKindOfTree(db, tree.toLongLong());
        // A failed write returns 1 without the "logged" line.
        if (!LogAnswer(db, {id, kind, tree.toLongLong(), judgment == QLatin1String("right"),
                            AnswerPlace::Practice, when})) {
            err << "kvbank: the answer could not be written to " << path << "\n";
            return 1;
        }
        out << "kvbank: logged " << judgment << " for question " << id << " (section "
            << tree.toLongLong() << ", kind " << kind << ")\n";
        return 0;
    }
    err << "kvbank: no question " << id << " in " << path << "\n";
    return 1;
}

namespace {

// Runs `print` on the bank as the program has it open, for the day of --on.
int onDay(const char* command, const QString& path, const QString& on, QTextStream& err,
          const std::function<void(kv::Database&, const QDate&)>& print) {
    // A day not in yyyy-MM-dd form gives exit 2 before the bank is opened.
    const QDate day = QDate::fromString(on, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) {
        err << "kvbank: " << command << " takes --on YYYY-MM-DD\n";
        return 2;
    }
    kv::Database db;
    db.open(path, QByteArray(kBankKey));
    CreateOwnTables(db);
    print(db, day);
    return 0;
}

}  // namespace

int DueCommand(const QString& path, const QString& on, QTextStream& out, QTextStream& err) {
    return onDay("due", path, on, err, [&](kv::Database& db, const QDate& day) {
        // Stability, difficulty and recall are printed with four decimals, and "-" stands for a
        // question that is not due.
        for (const PlannedQuestion& q : ReviewPlan(db, day))
            out << q.levelId << '\t' << q.nextReview.toString(QStringLiteral("yyyy-MM-dd")) << '\t'
                << QString::number(q.stability, 'f', 4) << '\t'
                << QString::number(q.difficulty, 'f', 4) << '\t'
                << QString::number(q.recall, 'f', 4) << '\t' << (q.due ? "due" : "-") << '\n';
    });
}

int StatsCommand(const QString& path, const QString& on, QTextStream& out, QTextStream& err) {
    return onDay("stats", path, on, err, [&](kv::Database& db, const QDate& day) {
        out << QJsonDocument(StudyStatsJson(GatherStudyStats(db, day))).toJson();
    });
}
