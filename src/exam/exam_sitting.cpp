/*
 * Keeps one paper's sitting in KV_EXAM_SITTING so that a paper left before its hand-in can be
 * taken up again. SaveSitting replaces the table's contents with a single row tagged with a
 * fingerprint of the paper's rows. LoadSitting accepts that row only while the fingerprint still
 * matches the current paper, and it brings out-of-range values back into range. The notice flags
 * are stored as a small bit set and the item flags as a sorted comma-separated list.
 */
#include "exam_sitting.h"

#include "database.h"

#include <QStringList>

#include <algorithm>

namespace {

// Which item of which part is where: the paper's rows, in the order they were written.
QString paperFingerprint(kv::Database& db) {
    // Concatenates the rows in insertion order as level_type:level_id:lsid. A paper drawn anew
    // therefore gives a different string unless it holds the same items in the same places.
    return db
        .scalar(QStringLiteral(
            "select group_concat(f, ',') from (select level_type || ':' || level_id || ':' || "
            "lsid as f from ICOM_Person_Machine order by rowid)"))
        .toString();
}

// Packs the three notice flags into bits 1, 2 and 4; parts 2 and 4 shown gives 1|4 = 5.
int noticeBits(const NoticeFlags& n) {
    return (n.part2Shown ? 1 : 0) | (n.part3Shown ? 2 : 0) | (n.part4Shown ? 4 : 0);
}

NoticeFlags noticesOf(qint64 bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// Sorting makes the same flags always give the same text: {12, 3} is stored as "3,12".
QString flagList(const QSet<int>& flags) {
    QList<int> sorted(flags.begin(), flags.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList out;
    for (int lsid : sorted)
        out << QString::number(lsid);
    return out.join(QLatin1Char(','));
}

// Empty pieces and pieces that are not integers are dropped, so "3,,x,12" reads back as {3, 12}.
QSet<int> flagsOf(const QString& list) {
    QSet<int> flags;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int lsid = part.toInt(&ok);
        if (ok)
            flags.insert(lsid);
    }
    return flags;
}

}  // namespace

void StartSitting(kv::Database& db) {
    SaveSitting(db, Sitting{});
}

std::optional<Sitting> LoadSitting(kv::Database& db) {
    kv::Query row =
        db.prepare(QStringLiteral("select PAPER, SECONDS_LEFT, CURRENT_PAGE, NOTICES, HANDED_IN, "
                                  "FLAGS from KV_EXAM_SITTING"));
    if (!row.next())
        return std::nullopt;
    const QString paper = row.text("PAPER");
    // A row with no fingerprint, or one kept for another paper, counts as no sitting.
    if (paper.isEmpty() || paper != paperFingerprint(db))
        return std::nullopt;
    Sitting s;
    // Stored values are brought into range: a negative time reads as 0, a time above 7200 reads as
    // 7200, and a page below 1 reads as page 1.
    s.secondsLeft = int(std::clamp<qint64>(row.integer("SECONDS_LEFT"), 0, kExamSeconds));
    s.currentPage = int(std::max<qint64>(row.integer("CURRENT_PAGE"), 1));
    s.notices = noticesOf(row.integer("NOTICES"));
    s.handedIn = row.integer("HANDED_IN") != 0;
    s.flags = flagsOf(row.text("FLAGS"));
    return s;
}

void SaveSitting(kv::Database& db, const Sitting& s) {
    // The table is emptied and refilled inside one transaction, so it holds at most the one row
    // just written.
    kv::Transaction t(db);
    db.exec(QStringLiteral("delete from KV_EXAM_SITTING"));
    db.execute(QStringLiteral("insert into KV_EXAM_SITTING (PAPER, SECONDS_LEFT, CURRENT_PAGE, "
                              "NOTICES, HANDED_IN, FLAGS) values (?, ?, ?, ?, ?, ?)"),
               {paperFingerprint(db), s.secondsLeft, s.currentPage, noticeBits(s.notices),
                s.handedIn ? 1 : 0, flagList(s.flags)});
    t.commit();
}
