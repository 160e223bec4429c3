#include "study_stats.h"
#include "exam_date.h"

#include "program_folder.h"
#include "study_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

TEST(StudyStats, GathersPapersChaptersDaysAndTheReviewAhead) {
    ProgramFolder folder(kStudyBank);
    kv::Database& db = folder.dm->db();
    db.exec(StudyHistory(QDate(2026, 3, 5)));
    const QDate on(2026, 3, 5);
    const StudyStats stats = GatherStudyStats(db, on);

    ASSERT_EQ(stats.papers.size(), 2);
    EXPECT_EQ(stats.papers[0].time, QDateTime(on.addDays(-3), QTime(10, 0)));
    EXPECT_EQ(stats.papers[0].secondsUsed, 3600);
    EXPECT_EQ(stats.papers[0].parts.size(), 2);
    EXPECT_DOUBLE_EQ(stats.papers[0].parts[1].points, 2.5);
    EXPECT_FALSE(stats.papers[1].secondsUsed);
    EXPECT_DOUBLE_EQ(stats.papers[1].total, 61);

    // Weakest first: 第三章 0 of 1, 第一章 1 of 2, 第二章 1 of 1; the chapter without questions
    // is left out.
    const struct {
        qint64 id, answered, right, questions;
    } chapters[] = {{5, 1, 0, 1}, {2, 2, 1, 4}, {3, 1, 1, 2}};
    ASSERT_EQ(stats.chapters.size(), qsizetype(std::size(chapters)));
    for (size_t i = 0; i < std::size(chapters); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stats.chapters[i].id, chapters[i].id);
        EXPECT_EQ(stats.chapters[i].answered, chapters[i].answered);
        EXPECT_EQ(stats.chapters[i].right, chapters[i].right);
        EXPECT_EQ(stats.chapters[i].questions, chapters[i].questions);
    }

    // Twelve weeks up to the day asked; the answer of November is older than that.
    ASSERT_EQ(stats.days.size(), kActivityDays);
    EXPECT_EQ(stats.days.last().date, on);
    EXPECT_EQ(stats.days[kActivityDays - 2].answers, 3);  // 4 March
    EXPECT_EQ(stats.days[kActivityDays - 5].answers, 1);  // 1 March
    qint64 answers = 0;
    for (const DayActivity& d : stats.days)
        answers += d.answers;
    EXPECT_EQ(answers, 4);

    // 102 (wrong yesterday) and 121 (long overdue) come back within the week; 101 was last right.
    EXPECT_EQ(stats.due7, 3);
    qint64 judged = 0;
    for (const qint64 n : stats.recall)
        judged += n;
    EXPECT_EQ(judged, 4);
    EXPECT_EQ(stats.recall[0], 1);  // 121, four months after its lapse

    // The JSON holds the same numbers under the names `kvbank stats` documents.
    const QJsonObject json = StudyStatsJson(stats);
    EXPECT_EQ(json[QStringLiteral("due7")].toInteger(), 3);
    const QJsonObject part =
        json[QStringLiteral("papers")][1][QStringLiteral("parts")][0].toObject();
    EXPECT_EQ(part[QStringLiteral("items")].toInteger(), 20);
    EXPECT_EQ(part[QStringLiteral("right")].toInteger(), 17);
    EXPECT_EQ(part[QStringLiteral("points")].toDouble(), 17);
    EXPECT_EQ(json[QStringLiteral("papers")][1][QStringLiteral("time")].toString(),
              QStringLiteral("2026-03-05T10:00:00"));
    const QJsonObject first = json[QStringLiteral("chapters")][0].toObject();
    EXPECT_EQ(first[QStringLiteral("title")].toString(), QStringLiteral("第三章"));
    EXPECT_EQ(json[QStringLiteral("days")].toArray().last()[QStringLiteral("date")].toString(),
              QStringLiteral("2026-03-05"));
}

// The recall is judged on the exam day when one is set ahead, so a far exam lowers it.
TEST(StudyStats, JudgesRecallOnTheExamDay) {
    ProgramFolder folder(kStudyBank);
    kv::Database& db = folder.dm->db();
    db.exec(StudyHistory(QDate(2026, 3, 5)));
    const QDate on(2026, 3, 5);
    const RecallCounts today = GatherStudyStats(db, on).recall;
    SaveExamDate(db, QDate(2026, 9, 1));
    const StudyStats later = GatherStudyStats(db, on);
    EXPECT_EQ(later.examDay, QDate(2026, 9, 1));
    EXPECT_GT(later.recall[0], today[0]);
}

// The export is read by spreadsheet programs: UTF-8 with a byte-order mark, a header, a field
// holding a comma quoted, one line an answer and one a part of a paper.
TEST(StudyStats, ExportsTheLogAndTheHistoryAsCsv) {
    ProgramFolder folder(kStudyBank);
    kv::Database& db = folder.dm->db();
    db.exec(StudyHistory(QDate(2026, 3, 5)));
    QTemporaryDir out;
    const QStringList written = ExportStudyCsv(db, out.path());
    ASSERT_EQ(written.size(), 2);
    const auto lines = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    const QStringList answers = lines(written[0]);
    ASSERT_EQ(answers.size(), 6);
    EXPECT_EQ(answers[0], QStringLiteral("时间,题目ID,题型,章节,结果,来源"));
    EXPECT_EQ(answers[1], QStringLiteral("2026-03-01 09:00:00,101,1,\"第一节, 甲\",错,章节练习"));
    EXPECT_EQ(answers[4], QStringLiteral("2026-03-04 11:00:00,111,1,第一节,对,模拟考试"));
    const QStringList papers = lines(written[1]);
    ASSERT_EQ(papers.size(), 4);
    EXPECT_EQ(papers[1], QStringLiteral("2026-03-02 10:00:00,60,单选题,20,10,20,10,50%,100,12.5"));
    EXPECT_EQ(papers[3], QStringLiteral("2026-03-05 10:00:00,,单选题,20,17,20,17,85%,100,61"));

    // A folder that cannot be written says which file and why, and leaves nothing behind.
    EXPECT_THROW(ExportStudyCsv(db, out.filePath(QStringLiteral("missing/folder"))),
                 std::runtime_error);
}

}  // namespace
