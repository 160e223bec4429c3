/*
 * Appends each answer to KV_ANSWER_LOG and folds log rows into a kept memory state for each
 * question in KV_REVIEW_STATE, using the fsrs scheduler, along with per-day answer counts in
 * KV_ANSWER_DAY. KV_REVIEW_MARK holds the highest log ID folded so far. foldNewAnswers reads the
 * rows after that mark, groups them by question (section kind and level id), folds each group and
 * then moves the mark, all inside the caller's transaction. LogAnswer folds right after inserting,
 * CatchUpReviewState folds rows left behind, and RebuildReviewState clears the three derived
 * tables before folding.
 */
#include "answer_log.h"

#include "database.h"
#include "fsrs.h"
#include "logging.h"

#include <QDate>
#include <QMap>

#include <algorithm>
#include <tuple>

namespace {

// One answer as read from the log; a question is identified by sectionKind and levelId.
struct LogRow {
    qint64 id = 0;
    int sectionKind = 0;
    qint64 levelId = 0;
    qint64 treeId = 0;
    QString at;  // "yyyy-MM-ddTHH:mm:ss": in time order as text
    bool right = false;
};

// One question's kept row: its scheduler state, the time of the last folded answer, and flags for
// any wrong answer and for the last answer.
struct KeptState {
    qint64 treeId = 0;
    fsrs::ItemState item;
    QString lastAt;
    bool everWrong = false;
    bool lastRight = false;
};

// "yyyy-MM-ddTHH:mm:ss" to its day number.
int dayOf(const QString& at) {
    // Only the date part is used; Julian day numbers make consecutive days differ by 1, so fsrs
    // sees intervals in days.
    return int(QDate::fromString(at.left(10), QStringLiteral("yyyy-MM-dd")).toJulianDay());
}

// One review on the answer's day; everWrong stays set once any answer has been wrong.
void fold(KeptState& state, const QString& at, bool right, const fsrs::Parameters& parameters) {
    state.item = fsrs::Review(state.item, dayOf(at), fsrs::GradeFor(right), parameters);
    state.everWrong = state.everWrong || !right;
    state.lastRight = right;
    state.lastAt = at;
}

// The mark: foldNewAnswers takes only log rows with larger IDs.
qint64 foldedUpTo(kv::Database& db) {
    return db.scalar(QStringLiteral("select LOG_ID from KV_REVIEW_MARK")).toLongLong();
}

// The answers of one question, in time order, folded into its kept memory. Runs inside the
// caller's transaction.
void foldQuestion(kv::Database& db, const LogRow* first, const LogRow* end,
                  const fsrs::Parameters& parameters) {
    KeptState state;
    // Whether the question already had a kept row to fold onto.
    bool kept = false;
    {
        kv::Query& read = db.reusable(QStringLiteral(
            "select TREE_ID, STABILITY, DIFFICULTY, LAST_DAY, LAST_AT, EVER_WRONG, LAST_RIGHT "
            "from KV_REVIEW_STATE where SECTION_KIND=? and LEVEL_ID=?"));
        read.bindAll({first->sectionKind, first->levelId});
        if (read.next()) {
            kept = true;
            state.treeId = read.integer("TREE_ID");
            state.item.memory = fsrs::MemoryState{read.value("STABILITY").toDouble(),
                                                  read.value("DIFFICULTY").toDouble()};
            state.item.lastReviewDay = int(read.integer("LAST_DAY"));
            state.lastAt = read.text("LAST_AT");
            state.everWrong = read.integer("EVER_WRONG") != 0;
            state.lastRight = read.integer("LAST_RIGHT") != 0;
        }
        // Reset so that the reusable statement can be bound again for the next question.
        read.reset();
    }
    // Example: kept lastAt ends T10:00:00 and the first new answer ends T09:00:00; folding it onto
    // the later state would misorder the reviews.
    if (kept && first->at < state.lastAt) {
        // Answered before what has been folded already: the order of reviews changed, so the
        // question is replayed from its whole log, which holds these answers too.
        const qint64 treeId = state.treeId;
        // The tree id is kept, while memory, times and flags start empty before the replay.
        state = KeptState{treeId, {}, {}, false, false};
        kv::Query& all = db.reusable(
            QStringLiteral("select ANSWERED_AT, RIGHT from KV_ANSWER_LOG where SECTION_KIND=? "
                           "and LEVEL_ID=? order by ANSWERED_AT, ID"));
        all.bindAll({first->sectionKind, first->levelId});
        while (all.next())
            fold(state, all.text("ANSWERED_AT"), all.integer("RIGHT") != 0, parameters);
        all.reset();
    } else {
        // A question with no kept row takes its tree id from its first new answer.
        if (!kept)
            state.treeId = first->treeId;
        for (const LogRow* row = first; row != end; ++row)
            fold(state, row->at, row->right, parameters);
    }
    kv::Query& write = db.reusable(
        QStringLiteral("insert or replace into KV_REVIEW_STATE (SECTION_KIND, LEVEL_ID, TREE_ID, "
                       "STABILITY, DIFFICULTY, LAST_DAY, LAST_AT, EVER_WRONG, LAST_RIGHT) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // memory is set here because the group has at least one row, and the replayed log contains
    // that row too, so fold runs at least once.
    write.bindAll({first->sectionKind, first->levelId, state.treeId, state.item.memory->stability,
                   state.item.memory->difficulty, state.item.lastReviewDay, state.lastAt,
                   state.everWrong ? 1 : 0, state.lastRight ? 1 : 0});
    write.exec();
}

// Folds the answers after the mark, question by question. Runs inside the caller's transaction.
void foldNewAnswers(kv::Database& db) {
    QList<LogRow> rows;
    {
        kv::Query fresh = db.prepare(
            QStringLiteral("select ID, SECTION_KIND, LEVEL_ID, TREE_ID, ANSWERED_AT, RIGHT from "
                           "KV_ANSWER_LOG where ID > ? order by ID"));
        fresh.bind(1, foldedUpTo(db));
        while (fresh.next())
            rows.append({fresh.integer("ID"), int(fresh.integer("SECTION_KIND")),
                         fresh.integer("LEVEL_ID"), fresh.integer("TREE_ID"),
                         fresh.text("ANSWERED_AT"), fresh.integer("RIGHT") != 0});
    }
    if (rows.isEmpty())
        return;
    // Rows arrive in ID order, so the last one holds the highest ID; it is taken before the sort
    // reorders them.
    const qint64 last = rows.last().id;
    QMap<QString, qint64> perDay;
    for (const LogRow& row : std::as_const(rows))
        ++perDay[row.at.left(10)];
    for (auto day = perDay.cbegin(); day != perDay.cend(); ++day) {
        // The bank's engine predates "on conflict ... do update".
        db.execute(
            QStringLiteral("insert or ignore into KV_ANSWER_DAY (DAY, ANSWERS) values (?, 0)"),
            {day.key()});
        db.execute(QStringLiteral("update KV_ANSWER_DAY set ANSWERS=ANSWERS+? where DAY=?"),
                   {day.value(), day.key()});
    }
    // Groups each question's rows together, in time order, with the ID breaking ties between
    // answers in the same second.
    std::sort(rows.begin(), rows.end(), [](const LogRow& a, const LogRow& b) {
        return std::tie(a.sectionKind, a.levelId, a.at, a.id) <
               std::tie(b.sectionKind, b.levelId, b.at, b.id);
    });
    const fsrs::Parameters parameters = fsrs::Parameters::Defaults();
    for (auto first = rows.cbegin(); first != rows.cend();) {
        // end is the first row of the next question, or the end of the list.
        const auto end = std::find_if(first, rows.cend(), [&](const LogRow& row) {
            return row.sectionKind != first->sectionKind || row.levelId != first->levelId;
        });
        // The iterators are turned into pointers into the list's storage for foldQuestion.
        foldQuestion(db, &*first, &*first + (end - first), parameters);
        first = end;
    }
    // ONE is always 1, so the mark stays a single row that each fold replaces.
    db.execute(QStringLiteral("insert or replace into KV_REVIEW_MARK (ONE, LOG_ID) values (1, ?)"),
               {last});
}

}  // namespace

bool LogAnswer(kv::Database& db, const LoggedAnswer& a) {
    // A database error is logged and reported as false; nothing of this answer is committed.
    try {
        // One transaction: a process killed mid-write leaves the log and the kept memory as they
        // were, never the answer in one and not the other.
        kv::Transaction transaction(db);
        db.execute(
            QStringLiteral("insert into KV_ANSWER_LOG (LEVEL_ID, SECTION_KIND, TREE_ID, "
                           "ANSWERED_AT, RIGHT, PLACE) values (?, ?, ?, ?, ?, ?)"),
            {a.levelId, a.sectionKind, a.treeId,
             a.at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), a.right ? 1 : 0, int(a.place)});
        foldNewAnswers(db);
        transaction.commit();
        return true;
    } catch (const kv::DbError& e) {
        qCWarning(lcStore) << "answer not logged:" << e.message();
        return false;
    }
}

void CatchUpReviewState(kv::Database& db) {
    // Read without a write lock first: nearly always there is nothing to fold.
    if (db.scalar(QStringLiteral("select max(ID) from KV_ANSWER_LOG")).toLongLong() <=
        foldedUpTo(db))
        return;
    kv::Transaction transaction(db);
    foldNewAnswers(db);
    transaction.commit();
}

void RebuildReviewState(kv::Database& db) {
    kv::Transaction transaction(db);
    // Removes the kept states, the mark and the day counts, so the fold that follows counts from
    // the log again.
    db.exec(QStringLiteral(
        "delete from KV_REVIEW_STATE; delete from KV_REVIEW_MARK; delete from KV_ANSWER_DAY"));
    foldNewAnswers(db);
    transaction.commit();
}

int SectionKindOfTree(kv::Database& db, qint64 treeId) {
    // The section kind of a question is its tree node's level_type.
    return db
        .scalar(QStringLiteral("select level_type from ICOM_QUESTION_TREE_TABLE where tree_id=?"),
                {treeId})
        .toInt();
}
