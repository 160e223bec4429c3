/*
 * Gathers the study statistics from the bank, turns them into JSON, and exports the answer log and
 * exam history as CSV. GatherStudyStats reads the exam date and the review plan, then calls one
 * helper each for the papers, the chapter progress with its recall buckets, and the daily answer
 * counts. The plan is built before chaptersOf reads KV_REVIEW_STATE, so that order must stay.
 * StudyStatsJson only reshapes a gathered StudyStats. ExportStudyCsv does not use the gathered
 * numbers: it writes both files straight from SQL through writeCsv.
 */
#include "study_stats.h"

#include "database.h"
#include "exam_date.h"
#include "fsrs.h"
#include "review_plan.h"
#include "section_count.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace {

// Reads every paper in id order, then attaches the parts in a second query. byId maps a paper id
// to its index in `papers`, so each part finds its paper without a query per paper. Parts whose
// PAPER_ID has no paper row are dropped.
QList<PaperResult> papersOf(kv::Database& db) {
    QList<PaperResult> papers;
    QHash<qint64, qsizetype> byId;
    kv::Query paper =
        db.prepare(QStringLiteral("select ID, HANDED_IN_AT, SECONDS_USED, SCORE, AVAILABLE from "
                                  "KV_EXAM_HISTORY order by ID"));
    while (paper.next()) {
        byId.insert(paper.integer("ID"), papers.size());
        PaperResult p;
        p.time = QDateTime::fromString(paper.text("HANDED_IN_AT"), Qt::ISODate);
        // A null SECONDS_USED leaves secondsUsed empty, which the JSON turns into null rather than
        // 0.
        if (!paper.isNull("SECONDS_USED"))
            p.secondsUsed = int(paper.integer("SECONDS_USED"));
        p.total = paper.value("SCORE").toDouble();
        p.available = paper.value("AVAILABLE").toDouble();
        papers.append(p);
    }
    // Ordering by rowid within a paper keeps its parts in the order they were stored.
    kv::Query part = db.prepare(
        QStringLiteral("select PAPER_ID, PART_ID, TITLE, ITEMS, RIGHT_COUNT, SCORE, AVAILABLE from "
                       "KV_EXAM_HISTORY_PART order by PAPER_ID, rowid"));
    while (part.next()) {
        const auto paperAt = byId.constFind(part.integer("PAPER_ID"));
        if (paperAt != byId.cend())
            papers[*paperAt].parts.append({part.integer("PART_ID"), part.text("TITLE"),
                                           part.integer("ITEMS"), part.integer("RIGHT_COUNT"),
                                           part.value("SCORE").toDouble(),
                                           part.value("AVAILABLE").toDouble()});
    }
    return papers;
}

// The chapters of the tree (the children of its top nodes, in the order the chapter tree shows
// them), with each section's questions and answers counted into the chapter above it; and every
// answered question's recall on `judgedDay`, counted into `recallCounts`.
QList<ChapterProgress> chaptersOf(kv::Database& db, int judgedDay, RecallCounts& recallCounts) {
    // parentOf lets a section walk upward. childrenOf keeps each parent's children in ORDERNUMBER
    // order, and tops holds the nodes whose parent is -1.
    QHash<qint64, qint64> parentOf;
    QHash<qint64, QList<std::pair<qint64, QString>>> childrenOf;  // in the tree's order
    QList<qint64> tops;
    kv::Query tree = db.prepare(
        QStringLiteral("select TREE_ID, ICO_TREE_ID, TREE_TITLE from ICOM_QUESTION_TREE_TABLE "
                       "order by ORDERNUMBER, TREE_ID"));
    while (tree.next()) {
        const qint64 id = tree.integer("TREE_ID"), parent = tree.integer("ICO_TREE_ID");
        parentOf.insert(id, parent);
        if (parent == -1)
            tops.append(id);
        childrenOf[parent].append({id, tree.text("TREE_TITLE")});
    }
    QList<ChapterProgress> chapters;
    QHash<qint64, qsizetype> chapterAt;
    // Only the direct children of the top nodes become chapters, taken in top order and then child
    // order, with every counter at 0.
    for (const qint64 top : std::as_const(tops))
        for (const auto& [id, title] : std::as_const(childrenOf[top])) {
            chapterAt.insert(id, chapters.size());
            chapters.append({id, title, 0, 0, 0});
        }
    // A section's chapter is the node below a top node on its way up; a cycle ends the walk.
    QHash<qint64, ChapterProgress*> sectionChapter;
    // The result is memoised per section, including a null result, so each section walks the tree
    // at most once. The node itself is checked first, so a node that is a chapter counts into
    // itself. The pointer into `chapters` stays valid only while the list is not resized or
    // reordered, so every use comes before removeIf and the sort below.
    const auto chapterOfSection = [&](qint64 section) -> ChapterProgress* {
        const auto known = sectionChapter.constFind(section);
        if (known != sectionChapter.cend())
            return *known;
        ChapterProgress* found = nullptr;
        qint64 node = section;
        // Example: a section whose parent is a chapter finds it on the second step. A node with no
        // row in parentOf gets -1, which ends the walk with no chapter.
        for (int depth = 0; depth < 16 && node != -1; ++depth) {
            const auto at = chapterAt.constFind(node);
            if (at != chapterAt.cend()) {
                found = &chapters[*at];
                break;
            }
            node = parentOf.value(node, -1);
        }
        sectionChapter.insert(section, found);
        return found;
    };
    // KV_SECTION_SIZE is filled from AllSectionCountsStatement only when it is empty; later calls
    // reuse the stored counts.
    if (!db.scalar(QStringLiteral("select count(*) from KV_SECTION_SIZE")).toLongLong())
        db.exec(QStringLiteral("insert into KV_SECTION_SIZE (TREE_ID, QUESTIONS) ") +
                AllSectionCountsStatement());
    kv::Query counts = db.prepare(QStringLiteral("select TREE_ID, QUESTIONS from KV_SECTION_SIZE"));
    while (counts.next())
        if (ChapterProgress* c = chapterOfSection(counts.value(0).toLongLong()))
            c->questions += counts.value(1).toLongLong();
    // One pass over the kept memory: each question counts into its chapter and its recall.
    const fsrs::Parameters parameters = fsrs::Parameters::Defaults();
    kv::Query state = db.prepare(
        QStringLiteral("select TREE_ID, LAST_RIGHT, STABILITY, LAST_DAY from KV_REVIEW_STATE"));
    // Each review-state row counts as one answered question, and `right` sums LAST_RIGHT. Recall
    // is counted even for questions whose section has no chapter.
    while (state.next()) {
        if (ChapterProgress* c = chapterOfSection(state.value(0).toLongLong())) {
            ++c->answered;
            c->right += state.value(1).toLongLong();
        }
        // judgedDay is a Julian day number, so LAST_DAY is subtracted as one too. The clamp at 0
        // treats a LAST_DAY after the judged day as just reviewed.
        const double recall =
            fsrs::Retrievability(std::max(0, judgedDay - int(state.value(3).toLongLong())),
                                 state.value(2).toDouble(), parameters);
        // upper_bound gives the bucket index. Recall 0.8 finds 0.9 at index 2 (the 70–90 %
        // bucket). Exactly 0.9 skips the equal bound to 0.95, index 3, so each bound belongs to
        // the bucket above it. 0.97 gives index 4.
        ++recallCounts[std::upper_bound(kRecallBounds.cbegin(), kRecallBounds.cend(), recall) -
                       kRecallBounds.cbegin()];
    }
    // Drops chapters with no questions in the bank and none answered.
    chapters.removeIf([](const ChapterProgress& c) { return c.questions == 0 && c.answered == 0; });
    // Weakest first; a stable sort keeps the tree's order among equals and for the unanswered.
    std::stable_sort(chapters.begin(), chapters.end(),
                     [](const ChapterProgress& a, const ChapterProgress& b) {
                         // Any answered chapter sorts before any unanswered one.
                         if ((a.answered == 0) != (b.answered == 0))
                             return b.answered == 0;
                         // Compares accuracy by cross-multiplying, with no division. For 3/4
                         // against 5/8, 3×8=24 is more than 5×4=20, so the 5/8 chapter is weaker
                         // and comes first. Two unanswered chapters compare equal.
                         return a.answered != 0 && a.right * b.answered < b.right * a.answered;
                     });
    return chapters;
}

// Builds kActivityDays consecutive zero entries ending on `on`, then fills them from
// KV_ANSWER_DAY. With 84 days, `first` is on minus 83. ISO dates compare as strings in date order,
// so `between` keeps every index first.daysTo(day) within 0..83.
QList<DayActivity> daysUpTo(kv::Database& db, const QDate& on) {
    QList<DayActivity> days;
    const QDate first = on.addDays(1 - kActivityDays);
    for (QDate d = first; d <= on; d = d.addDays(1))
        days.append({d, 0});
    kv::Query counted = db.prepare(
        QStringLiteral("select DAY, ANSWERS from KV_ANSWER_DAY where DAY between ? and ?"));
    counted.bindAll({first.toString(Qt::ISODate), on.toString(Qt::ISODate)});
    while (counted.next()) {
        const QDate day = QDate::fromString(counted.text("DAY"), Qt::ISODate);
        if (day.isValid())
            days[first.daysTo(day)].answers = counted.integer("ANSWERS");
    }
    return days;
}

// A field as spreadsheet programs read it: quoted when it holds a separator, quote or line end.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    // Example: a"b becomes "a""b", with inner quotes doubled and the whole field quoted.
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Writes the header and the rows of `sql` (each column as its text) into `path`.
void writeCsv(kv::Database& db, const QString& path, const QStringList& header,
              const QString& sql) {
    // QSaveFile replaces `path` only on commit, and an uncommitted QSaveFile discards what it
    // wrote. An exception from fail therefore leaves any earlier file at `path` untouched.
    QSaveFile file(path);
    const auto fail = [&] {
        throw std::runtime_error(QStringLiteral("无法写入文件 %1：%2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    // Output starts with the UTF-8 byte-order mark and is buffered. `line` writes the buffer out
    // once it passes 1 MiB, so a large log is not held whole in memory.
    QByteArray out("\xEF\xBB\xBF");
    const auto line = [&](const QStringList& fields) {
        QStringList quoted;
        for (const QString& f : fields)
            quoted.append(csvField(f));
        out += quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
        if (out.size() > (1 << 20)) {
            if (file.write(out) != out.size())
                fail();
            out.clear();
        }
    };
    line(header);
    kv::Query rows = db.prepare(sql);
    // Each row reads only as many columns as the header names, so the SQL must list its columns in
    // header order.
    const int columns = int(header.size());
    while (rows.next()) {
        QStringList fields;
        for (int c = 0; c < columns; ++c)
            fields.append(rows.value(c).toString());
        line(fields);
    }
    // The remaining buffer is written before commit. A short write or a failed commit throws with
    // the file's error string.
    if (file.write(out) != out.size() || !file.commit())
        fail();
}

}  // namespace

StudyStats GatherStudyStats(kv::Database& db, const QDate& on) {
    StudyStats stats;
    stats.on = on;
    // An exam date before `on` is ignored, and recall is then judged on `on`.
    if (const auto exam = LoadExamDate(db); exam && exam->date() >= on)
        stats.examDay = exam->date();
    const QList<PlannedQuestion> plan = ReviewPlan(db, on);  // brings the kept memory up to date
    // due7 counts questions due from `on` through on+6, which is seven days, plus any already
    // overdue.
    const QDate week = on.addDays(6);
    stats.due7 = std::count_if(plan.cbegin(), plan.cend(),
                               [&](const PlannedQuestion& q) { return q.nextReview <= week; });
    stats.papers = papersOf(db);
    stats.chapters =
        chaptersOf(db, int((stats.examDay ? *stats.examDay : on).toJulianDay()), stats.recall);
    stats.days = daysUpTo(db, on);
    return stats;
}

// secondsUsed and examDay become JSON null when absent. recall is five counts, lowest bucket
// first.
QJsonObject StudyStatsJson(const StudyStats& stats) {
    QJsonArray papers;
    for (const PaperResult& p : stats.papers) {
        QJsonArray parts;
        for (const PartResult& part : p.parts)
            parts.append(QJsonObject{{QStringLiteral("id"), part.partId},
                                     {QStringLiteral("title"), part.title},
                                     {QStringLiteral("items"), part.items},
                                     {QStringLiteral("right"), part.right},
                                     {QStringLiteral("points"), part.points},
                                     {QStringLiteral("available"), part.available}});
        papers.append(QJsonObject{
            {QStringLiteral("time"), p.time.toString(Qt::ISODate)},
            {QStringLiteral("secondsUsed"),
             p.secondsUsed ? QJsonValue(*p.secondsUsed) : QJsonValue()},
            {QStringLiteral("total"), p.total},
            {QStringLiteral("available"), p.available},
            {QStringLiteral("passLine"), qRound(p.available * kDefaultPassShare * 100) / 100.0},
            {QStringLiteral("parts"), parts}});
    }
    QJsonArray chapters;
    for (const ChapterProgress& c : stats.chapters)
        chapters.append(QJsonObject{{QStringLiteral("id"), c.id},
                                    {QStringLiteral("title"), c.title},
                                    {QStringLiteral("answered"), c.answered},
                                    {QStringLiteral("right"), c.right},
                                    {QStringLiteral("questions"), c.questions}});
    QJsonArray days;
    for (const DayActivity& d : stats.days)
        days.append(QJsonObject{{QStringLiteral("date"), d.date.toString(Qt::ISODate)},
                                {QStringLiteral("answers"), d.answers}});
    QJsonArray recall;
    for (const qint64 n : stats.recall)
        recall.append(n);
    return {{QStringLiteral("on"), stats.on.toString(Qt::ISODate)},
            {QStringLiteral("examDay"),
             stats.examDay ? QJsonValue(stats.examDay->toString(Qt::ISODate)) : QJsonValue()},
            {QStringLiteral("papers"), papers},
            {QStringLiteral("chapters"), chapters},
            {QStringLiteral("days"), days},
            {QStringLiteral("due7"), stats.due7},
            {QStringLiteral("recall"), recall}};
}

// The answer log is written first. If the exam history then fails, the first file stays written
// and the exception propagates.
QStringList ExportStudyCsv(kv::Database& db, const QString& folder) {
    const QDir dir(folder);
    const QString answers = dir.filePath(QStringLiteral("答题记录.csv"));
    const QString papers = dir.filePath(QStringLiteral("考试记录.csv"));
    // The 'T' of the time becomes a space. A section missing from the tree shows its TREE_ID.
    // RIGHT 1 reads as right and anything else as wrong. PLACE 1 and 2 name practice and the
    // collection, and any other value the mock exam.
    writeCsv(db, answers,
             {QStringLiteral("时间"), QStringLiteral("题目ID"), QStringLiteral("题型"),
              QStringLiteral("章节"), QStringLiteral("结果"), QStringLiteral("来源")},
             QStringLiteral(
                 "select replace(l.ANSWERED_AT,'T',' '), l.LEVEL_ID, l.SECTION_KIND, "
                 "coalesce(t.TREE_TITLE, l.TREE_ID), case l.RIGHT when 1 then '对' else '错' end, "
                 "case l.PLACE when 1 then '章节练习' when 2 then '收藏与错题' else '模拟考试' end "
                 "from KV_ANSWER_LOG l left join ICOM_QUESTION_TREE_TABLE t on "
                 "t.TREE_ID=l.TREE_ID order by l.ID"));
    // (SECONDS_USED+59)/60 rounds up to whole minutes: 61 s gives 2 and 60 s gives 1. The inner
    // join leaves out papers without parts.
    writeCsv(db, papers,
             {QStringLiteral("交卷时间"), QStringLiteral("用时（分钟）"),
              QStringLiteral("题型名称"), QStringLiteral("试题数目"), QStringLiteral("答对数目"),
              QStringLiteral("总分"), QStringLiteral("得分"), QStringLiteral("正确率"),
              QStringLiteral("试卷总分"), QStringLiteral("试卷得分")},
             QStringLiteral(
                 "select replace(h.HANDED_IN_AT,'T',' '), (h.SECONDS_USED+59)/60, p.TITLE, "
                 "p.ITEMS, p.RIGHT_COUNT, p.AVAILABLE, p.SCORE, p.ACCURACY||'%', h.AVAILABLE, "
                 "h.SCORE from KV_EXAM_HISTORY h join KV_EXAM_HISTORY_PART p on p.PAPER_ID=h.ID "
                 "order by h.ID, p.rowid"));
    return {answers, papers};
}
