#include "paper_assembly.h"

#include "database.h"

#include <utility>

namespace {

using kv::Database;
using kv::Query;

// One draw of the paper: its top-level rows and, when they are stems, the questions under them.
struct Draw {
    int kind;            // exam code of the drawn rows
    const char* table;   // where they are drawn from
    const char* filter;  // which of its rows may be drawn
    const char* limit;
    const char* optionTable;  // options of the drawn rows; none for case stems
    int childKind;            // exam code of the questions under a drawn stem; 0 for questions
    const char* childTable;
    const char* childOptionTable;  // none under matching stems: their page offers letters
    bool copiesAnswer;             // matching items carry their right letter in ANSWER
};

constexpr Draw kDraws[] = {
    {1, "ICOM_RADIO_LEVEL_TABLE", "", "20", "ICOM_RADIO_QUESTION_TABLE", 0, nullptr, nullptr,
     false},
    {8, "ICOM_B_RADIO_LEVEL_TABLE", "where UPPER_LEVEL_ID =-1", "5", "ICOM_CHECK_QUESTION_TABLE",
     98, "ICOM_B_RADIO_LEVEL_TABLE", nullptr, true},
    {3, "ICOM_ALL_LEVEL_TABLE", "where UPPER_LEVEL_ID =-1 and level_type=0", "5", nullptr, 93,
     "ICOM_ALL_LEVEL_TABLE", "ICOM_ALL_QUESTION_TABLE", false},
    {7, "ICOM_ALL_LEVEL_TABLE", "where UPPER_LEVEL_ID =-1  and level_type=1", "5", nullptr, 97,
     "ICOM_ALL_LEVEL_TABLE", "ICOM_ALL_QUESTION_TABLE", false},
};

QVariant field(const Query& q, const char* name) {
    return q.value(QLatin1String(name));
}

// Copies bank rows into the paper tables, one row at a time through two prepared inserts.
class PaperWriter {
public:
    explicit PaperWriter(Database& db)
        : db_(db),
          row_(db.prepare(QStringLiteral(
              "insert into ICOM_Person_Machine (level_id,subject_id,tree_id,upper_level_id,"
              "level_value,level_code,explain_value,ANSWER,level_type,lsid,serino) values "
              "(?,?,?,?,?,?,?,?,?,?,?)"))),
          option_(db.prepare(
              QStringLiteral("insert into ICOM_Person_Machine_Answer (level_id,question_id,"
                             "question_value,if_right,question_code) values (?,?,?,?,?)"))) {}

    // Draws the top-level rows of `draw`; the last running number given. The ids are drawn
    // first, from an index: sorting whole decrypted rows by RANDOM() cost ten times as much.
    int extractProblem(const Draw& draw, int start) {
        Query ids =
            db_.prepare(QStringLiteral("select LEVEL_ID from %1 %2 order by RANDOM() limit %3")
                            .arg(QLatin1String(draw.table), QLatin1String(draw.filter),
                                 QLatin1String(draw.limit)));
        QVector<qint64> drawn;
        while (ids.next())
            drawn.append(ids.integer("LEVEL_ID"));
        return GeneralClassData(drawn, draw, start);
    }

    // Copies the drawn rows, in the order drawn, as top-level rows of the draw, numbered
    // start + 1, start + 2, …; the last number given.
    int GeneralClassData(const QVector<qint64>& drawn, const Draw& draw, int start) {
        int b = start;
        for (const qint64 id : drawn) {
            Query source = db_.prepare(QStringLiteral("select * from %1 where LEVEL_ID=%2")
                                           .arg(QLatin1String(draw.table))
                                           .arg(id));
            if (!source.next())
                continue;
            ++b;
            const QString number = QString::number(b);
            append(source, draw.kind, draw.copiesAnswer, QVariant(), number, b, number);
            copyOptions(draw.optionTable, id);
        }
        return b;
    }

    // Copies the questions under every stem that `statement` returns, numbered start + 1,
    // start + 2, … across all stems; the last number given.
    int GeneralTwoData(const QString& statement, const Draw& draw, int start) {
        // Read before writing: the questions go into the table the stems come from.
        QVector<std::pair<qint64, qint64>> stems;  // level_id, lsid
        Query stemRows = db_.prepare(statement);
        while (stemRows.next())
            stems.append({stemRows.integer("level_id"), stemRows.integer("lsid")});

        // A question that offers no options cannot be answered: drawn, it could never be right,
        // and its part, which may not be left unfinished, could never be left.
        const QString answerable =
            draw.childOptionTable
                ? QStringLiteral(" and exists (select 1 from %1 o where o.LEVEL_ID=q.level_id)")
                      .arg(QLatin1String(draw.childOptionTable))
                : QString();
        int a = start;
        for (const auto& [levelId, lsid] : stems) {
            Query questions =
                db_.prepare(QStringLiteral("select * from %1 q where upper_level_id=%2%3 order by "
                                           "LEVEL_CODE")
                                .arg(QLatin1String(draw.childTable))
                                .arg(levelId)
                                .arg(answerable));
            int i = 0;
            while (questions.next()) {
                ++i;
                ++a;
                append(questions, draw.childKind, draw.copiesAnswer,
                       field(questions, "upper_level_id"), QString::number(i), a,
                       QStringLiteral("%1.%2").arg(lsid).arg(i));
                copyOptions(draw.childOptionTable, questions.integer("level_id"));
            }
        }
        return a;
    }

private:
    void append(const Query& source, int kind, bool copiesAnswer, const QVariant& upperLevelId,
                const QString& levelCode, int lsid, const QString& serino) {
        row_.bindAll({source.integer("level_id"), field(source, "subject_id"),
                      field(source, "tree_id"), upperLevelId, field(source, "level_value"),
                      levelCode, field(source, "explain_value"),
                      copiesAnswer ? field(source, "ANSWER") : QVariant(), kind, lsid, serino})
            .exec();
    }

    void copyOptions(const char* table, qint64 levelId) {
        if (!table)
            return;
        Query options = db_.prepare(QStringLiteral("select * from %1 where LEVEL_ID=%2")
                                        .arg(QLatin1String(table))
                                        .arg(levelId));
        while (options.next())
            option_
                .bindAll({field(options, "level_id"), field(options, "question_id"),
                          field(options, "question_value"), field(options, "if_right"),
                          field(options, "question_code")})
                .exec();
    }

    Database& db_;
    Query row_;
    Query option_;
};

// The answerable items of each exam part, in the order the exam window lists the parts.
QVector<PaperPart> paperParts(Database& db) {
    QVector<PaperPart> parts;
    Query config = db.prepare(QStringLiteral("select * from problem_type_config"));
    while (config.next()) {
        Query items = db.prepare(QStringLiteral("select count(*),min(lsid),max(lsid) from "
                                                "ICOM_Person_Machine where level_type=%1")
                                     .arg(config.integer("Real_Type_id")));
        items.next();
        parts.append({config.integer("SUBJECT_TYPE_ID"), config.text("SUBJECT_TYPE_TITLE"),
                      items.value(0).toInt(), items.value(1).toInt(), items.value(2).toInt()});
    }
    return parts;
}

}  // namespace

QVector<PaperPart> AssemblePaper(Database& db) {
    try {
        // One transaction for both halves: committing the draws alone would leave, on a later
        // failure, the old paper gone and stems without their questions.
        kv::Transaction transaction(db);
        db.exec(QStringLiteral("delete from ICOM_Person_Machine"));
        db.exec(QStringLiteral("delete from ICOM_Person_Machine_Answer"));
        {
            PaperWriter paper(db);
            // Numbers run on from what the previous draw really returned, so that a small bank
            // still pages 1 … n; full draws give the stems 21–25, 26–30 and 31–35.
            int topLevel = 0;
            int items = 0;
            for (const Draw& draw : kDraws) {
                topLevel = paper.extractProblem(draw, topLevel);
                if (!draw.childKind)
                    items = topLevel;
            }
            // The questions under the stems follow the single-answer questions.
            for (const Draw& draw : kDraws)
                if (draw.childKind)
                    items = paper.GeneralTwoData(
                        QStringLiteral("select * from ICOM_Person_Machine where level_type =%1 ")
                            .arg(draw.kind),
                        draw, items);
        }
        QVector<PaperPart> parts = paperParts(db);
        transaction.commit();
        return parts;
    } catch (const kv::DbError& e) {
        throw kv::DbError(QStringLiteral("组卷失败，原有试卷保持不变。\n") + e.message());
    }
}
