/*
 * Runs the kvbank command-line tool as a child process against banks built in temporary folders,
 * and checks its exit codes, stdout, stderr and the bank's contents afterward. Helpers write a
 * minimal valid source folder, run SQL directly on a bank with the bank key, digest a bank's rows,
 * and run the tool as a user that file permissions bind. The tests cover create and --force, the
 * listing of personal rows, answer logging and the review plan, JSON statistics, a kill during
 * writes, check failures, seeded synthesis, collection page rendering and search. As the tests
 * expect, exit code 0 means success, 1 a failure on the bank or its input, and 2 a malformed
 * argument. Exit code 3 is expected only from personal, on a file that is no bank.
 */
#include "bank_connection.h"
#include "database.h"
#include "question_markup.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {

// Every test runs the same tool binary, named by the KVBANK_EXE macro.
ProcessResult kvbank(const QStringList& args) {
    return RunProgram(QStringLiteral(KVBANK_EXE), args);
}

// A small valid source folder; `chapter` is the one chapter file's text.
QString writeSource(const QTemporaryDir& dir, const QByteArray& chapter) {
    // Lays out what create reads from --source: bank.json, one chapter file under tree/, and
    // syllabus.json. The function returns the src path.
    const QString src = dir.filePath(QStringLiteral("src"));
    QDir().mkpath(src + QStringLiteral("/tree"));
    WriteFile(src + QStringLiteral("/bank.json"), R"({
      "kemu": {"mz": "t", "title": "测试"},
      "subject_types": [{"id": 1, "title": "最佳选择题"}],
      "configs": [{"id": 1, "subject_type": 1, "default_for": [1, 2, 3, 6, 7, 8, 9]}],
      "subjects": [{"key": "a", "title": "科目"}],
      "exam_parts": [{"subject_type_id": 1, "title": "单选题", "real_type_id": 1}]
    })");
    // Every fault case writes its chapter here, which is why the expected errors name
    // tree/a-10.json.
    WriteFile(src + QStringLiteral("/tree/a-10.json"), chapter);
    WriteFile(src + QStringLiteral("/syllabus.json"),
              R"({"nodes": [{"title": "一", "text": ["x"]}]})");
    return src;
}

// One section of kind 1 with a three-option question whose answer letter B names the second
// option. The fault cases derive from this text by exact string replacement. If its spelling
// changes (the spacing in "kind": 1, the "subject": "a" pair, the quoted "B"), a replacement finds
// nothing, the chapter stays valid and that case fails on exit code 0.
const QByteArray kGoodChapter = R"({"subject": "a", "title": "第一章", "sections": [
  {"title": "第一节", "kind": 1, "questions": [
    {"text": "问题", "options": ["甲", "乙", "丙"], "answer": "B", "explain": "因为"}]}]})";

// Lists only files, not the src subfolder, so an empty list means no bank and no leftover file was
// written.
QStringList folderEntries(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files);
}

// An existing target makes create exit with 1 and mention --force. With --force the same command
// succeeds, and the result passes check.
TEST(KvbankCreate, RefusesToReplaceABankWithoutForce) {
    QTemporaryDir dir;
    const QString src = writeSource(dir, kGoodChapter);
    const QString out = dir.filePath(QStringLiteral("bank.db3"));
    ASSERT_EQ(kvbank({QStringLiteral("create"), out, QStringLiteral("--source"), src}).exitCode, 0);
    const QByteArray first = ReadFile(out);

    const auto again = kvbank({QStringLiteral("create"), out, QStringLiteral("--source"), src});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("--force"))) << again.err.toStdString();
    // Byte equality proves the refused run left the existing bank untouched.
    EXPECT_EQ(ReadFile(out), first);

    EXPECT_EQ(kvbank({QStringLiteral("create"), out, QStringLiteral("--source"), src,
                      QStringLiteral("--force")})
                  .exitCode,
              0);
    EXPECT_EQ(kvbank({QStringLiteral("check"), out}).exitCode, 0);
}

TEST(KvbankCreate, AFaultySourceNamesWhereAndWhyAndLeavesNoBank) {
    // Each case holds a broken chapter, the location the error must name and the reason it must
    // give. For example, replacing "B" with "D" when only options A to C exist gives a letter that
    // names no option.
    const struct {
        const char* name;
        QByteArray chapter;
        const char* where;
        const char* why;
    } cases[] = {
        {"syntax", "{\"subject\": \"a\",\n \"title\": \"x\",\n \"sections\": [,]}",
         "tree/a-10.json: line 3", "illegal value"},
        {"letter without option", QByteArray(kGoodChapter).replace("\"B\"", "\"D\""),
         "tree/a-10.json: sections[0].questions[0].answer", "letter \"D\" names no option"},
        {"two letters in a single-answer question",
         QByteArray(kGoodChapter).replace("\"B\"", "\"AB\""), "sections[0].questions[0].answer",
         "at most 1 right letter"},
        {"unknown kind", QByteArray(kGoodChapter).replace("\"kind\": 1", "\"kind\": 5"),
         "sections[0].kind", "must be 1, 2, 3, 4, 6, 8 or 9"},
        {"unknown subject",
         QByteArray(kGoodChapter).replace("\"subject\": \"a\"", "\"subject\": \"b\""),
         "tree/a-10.json: subject", "no subject \"b\""},
        {"missing text", QByteArray(kGoodChapter).replace("\"text\": \"问题\", ", ""),
         "sections[0].questions[0]", "missing \"text\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString src = writeSource(dir, c.chapter);
        const QString out = dir.filePath(QStringLiteral("bank.db3"));
        const auto r = kvbank({QStringLiteral("create"), out, QStringLiteral("--source"), src});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.where))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.why))) << r.err.toStdString();
        // After a failure, no bank file, whether partial or temporary, may remain beside the
        // source.
        EXPECT_TRUE(folderEntries(dir).isEmpty()) << folderEntries(dir).join(u' ').toStdString();
    }
}

// Runs statements in a bank: to add the user's rows, or to damage it.
void runSql(const QString& path, const QString& sql) {
    // The bank key is needed to open the file. The questions-only force case passes an empty
    // string here and expects no personal rows to result.
    kv::Database db;
    db.open(path, QByteArray(kBankKey));
    db.exec(sql);
}

// Rebuilding with --force must set the old file aside under a timestamped name when it holds the
// user's rows, and print that path. A bank holding only questions is replaced without a copy. The
// same holds for both create and synth.
TEST(KvbankCreate, ForceKeepsABankHoldingPersonalDataBesideIt) {
    const struct {
        const char* name;
        bool synth;
        const char* personal;  // the user's row, or nothing
    } cases[] = {
        {"create over a favourite", false,
         "insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (1,1)"},
        {"synth over an exam date", true,
         "insert into TBL_SETDATE (KAOSDATE) values ('2030-06-01')"},
        {"create over questions only", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("bank.db3"));
        const QStringList command =
            c.synth ? QStringList{QStringLiteral("synth"), out, QStringLiteral("--questions"),
                                  QStringLiteral("20"), QStringLiteral("--force")}
                    : QStringList{QStringLiteral("create"), out, QStringLiteral("--source"),
                                  writeSource(dir, kGoodChapter), QStringLiteral("--force")};
        // The first run builds the bank that the user's row then goes into; the second run below
        // replaces it.
        ASSERT_EQ(kvbank(command).exitCode, 0);
        runSql(out, QString::fromLatin1(c.personal));
        // Snapshot taken after the personal row went in; the kept copy must match it byte for
        // byte.
        const QByteArray before = ReadFile(out);

        const auto r = kvbank(command);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // A changed file shows the bank was rebuilt rather than left in place.
        EXPECT_NE(ReadFile(out), before);
        const QStringList kept =
            QDir(dir.path()).entryList({QStringLiteral("bank.db3.kept-*")}, QDir::Files);
        // For the questions-only case personal is "", so its first character is the terminating
        // zero.
        if (!*c.personal) {
            EXPECT_TRUE(kept.isEmpty()) << kept.join(u' ').toStdString();
            continue;
        }
        ASSERT_EQ(kept.size(), 1);
        // The kept name is the bank's name, ".kept-", eight digits, a dash and six digits, and
        // nothing more.
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^bank\.db3\.kept-\d{8}-\d{6}$)"))
                        .match(kept.first())
                        .hasMatch())
            << kept.first().toStdString();
        // stdout must carry the kept file's full path, so the user can find the copy.
        EXPECT_TRUE(r.out.contains(dir.filePath(kept.first()))) << r.out.toStdString();
        EXPECT_EQ(ReadFile(dir.filePath(kept.first())), before);
    }
}

TEST(KvbankPersonal, ListsWhatOfTheUsersOwnABankHoldsAndFailsOnWhatIsNoBank) {
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank.db3"));
    ASSERT_EQ(kvbank({QStringLiteral("create"), bank, QStringLiteral("--source"),
                      writeSource(dir, kGoodChapter)})
                  .exitCode,
              0);
    // A freshly created bank holds none of the user's rows, so personal prints nothing and
    // succeeds.
    auto r = kvbank({QStringLiteral("personal"), bank});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());

    runSql(bank, QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (1,1);"
                                "insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (2,2);"
                                "insert into TBL_SETDATE (KAOSDATE) values ('2030-06-01')"));
    r = kvbank({QStringLiteral("personal"), bank});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The two tbl_collect rows have different FUNCTION_TYPE values, yet they are counted together
    // as 2 on one line.
    EXPECT_EQ(r.out, QStringLiteral("favourites, notes, wrong answers and search results: 2\n"
                                    "the exam date: 1\n"));

    // No bank at all (3) apart from a bank that cannot be read now (1): only the first may be
    // set aside.
    const QString garbage = dir.filePath(QStringLiteral("garbage.db3"));
    // 4096 bytes of 'x' carry no SQLite header, so the file is no database.
    WriteFile(garbage, QByteArray(4096, 'x'));
    // The exclusive transaction held by busy keeps the real bank locked until the test ends, so
    // the tool cannot read it. That bank must then fail with 1, like a missing file, while the
    // garbage file fails with 3.
    kv::Database busy;
    busy.open(bank, QByteArray(kBankKey));
    busy.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    const struct {
        QString path;
        int exitCode;
    } failures[] = {{garbage, 3}, {dir.filePath(QStringLiteral("missing.db3")), 1}, {bank, 1}};
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.path.toStdString());
        r = kvbank({QStringLiteral("personal"), failure.path});
        EXPECT_EQ(r.exitCode, failure.exitCode);
        EXPECT_TRUE(r.err.contains(failure.path)) << r.err.toStdString();
    }
}

// The id of the bank's first single-choice question.
QString firstSingleChoice(const QString& bank) {
    // The lowest LEVEL_ID gives the same pick each time for the same bank.
    kv::Database db;
    db.open(bank, QByteArray(kBankKey));
    return db.scalar(QStringLiteral("select min(LEVEL_ID) from ICOM_RADIO_LEVEL_TABLE")).toString();
}

// An answer logged by the tool is planned as the windows' answers are, and counts as the user's.
TEST(KvbankReview, LogsAnswersAndPrintsThePlan) {
    // create without --source; these tests rely on the resulting bank holding single-choice
    // questions.
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank.db3"));
    ASSERT_EQ(kvbank({QStringLiteral("create"), bank}).exitCode, 0);
    const QString id = firstSingleChoice(bank);
    // Fixes the bank and the question id; only the judgment and the timestamp vary between calls.
    const auto answer = [&](const char* judgment, const char* at) {
        return kvbank({QStringLiteral("answer"), bank, id, QLatin1String(judgment),
                       QStringLiteral("--at"), QLatin1String(at)});
    };
    auto r = answer("wrong", "2026-03-01T09:00:00");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = kvbank({QStringLiteral("due"), bank, QStringLiteral("--on"), QStringLiteral("2026-03-02")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One tab-separated line with six fields: the question id, its due date, three numbers with
    // exactly four decimals, and a status. A wrong answer logged the previous morning must be
    // "due" on the queried day.
    const QStringList fields = r.out.trimmed().split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 6) << r.out.toStdString();
    EXPECT_EQ(fields[0], id);
    EXPECT_EQ(fields[1], QStringLiteral("2026-03-02"));
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]{4}$")).match(fields[i]).hasMatch())
            << fields[i].toStdString();
    EXPECT_EQ(fields[5], QStringLiteral("due"));
    // The logged answer also counts among the user's own rows reported by personal.
    EXPECT_TRUE(kvbank({QStringLiteral("personal"), bank})
                    .out.contains(QStringLiteral("answers given: 1")));

    // Answered right the next day, it moves out.
    ASSERT_EQ(answer("right", "2026-03-02T10:00:00").exitCode, 0);
    r = kvbank({QStringLiteral("due"), bank, QStringLiteral("--on"), QStringLiteral("2026-03-02")});
    // After the right answer, the question's line ends in a "-" status instead of "due".
    EXPECT_TRUE(r.out.trimmed().endsWith(QStringLiteral("\t-"))) << r.out.toStdString();

    // An unknown question id is a failure (1). A judgment other than right or wrong, or an
    // unparsable timestamp or date, is an argument error (2).
    EXPECT_EQ(
        kvbank({QStringLiteral("answer"), bank, QStringLiteral("999999"), QStringLiteral("wrong"),
                QStringLiteral("--at"), QStringLiteral("2026-03-01T09:00:00")})
            .exitCode,
        1);
    EXPECT_EQ(answer("maybe", "2026-03-01T09:00:00").exitCode, 2);
    EXPECT_EQ(answer("right", "yesterday").exitCode, 2);
    EXPECT_EQ(kvbank({QStringLiteral("due"), bank, QStringLiteral("--on"), QStringLiteral("soon")})
                  .exitCode,
              2);
}

// The statistics as JSON: the names the page draws from, the numbers of the answers logged.
TEST(KvbankStats, PrintsTheNumbersOfTheStatisticsAsJson) {
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank.db3"));
    ASSERT_EQ(kvbank({QStringLiteral("create"), bank}).exitCode, 0);
    ASSERT_EQ(
        kvbank({QStringLiteral("answer"), bank, firstSingleChoice(bank), QStringLiteral("wrong"),
                QStringLiteral("--at"), QStringLiteral("2026-03-01T09:00:00")})
            .exitCode,
        0);
    const auto r = kvbank(
        {QStringLiteral("stats"), bank, QStringLiteral("--on"), QStringLiteral("2026-03-01")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Malformed output parses to an empty object, which makes the field checks below fail rather
    // than crash.
    const QJsonObject stats = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(stats[QStringLiteral("papers")].toArray().size(), 0);
    // The first chapter entry must reflect the one wrong answer: 1 answered, 0 right, and more
    // than one question in the chapter.
    const QJsonObject weakest = stats[QStringLiteral("chapters")][0].toObject();
    EXPECT_EQ(weakest[QStringLiteral("answered")].toInteger(), 1);
    EXPECT_EQ(weakest[QStringLiteral("right")].toInteger(), 0);
    EXPECT_GT(weakest[QStringLiteral("questions")].toInteger(), 1);
    // The last entry of days must be the --on day, holding the one answer.
    const QJsonObject today = stats[QStringLiteral("days")].toArray().last().toObject();
    EXPECT_EQ(today[QStringLiteral("date")].toString(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(today[QStringLiteral("answers")].toInteger(), 1);
    // due7 must count the single wrongly answered question.
    EXPECT_EQ(stats[QStringLiteral("due7")].toInteger(), 1);
    EXPECT_EQ(
        kvbank({QStringLiteral("stats"), bank, QStringLiteral("--on"), QStringLiteral("soon")})
            .exitCode,
        2);
}

// A program killed outright while it logs answers leaves the bank whole, and the log of whole rows.
TEST(KvbankReview, AKillWhileAnswersAreLoggedLeavesTheBankWhole) {
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("bank.db3"));
    ASSERT_EQ(kvbank({QStringLiteral("create"), bank}).exitCode, 0);
    const QString id = firstSingleChoice(bank);
    // The four delays make the kill land at different points of the tool's write loop.
    for (const int ms : {150, 260, 370, 480}) {
        QProcess logging;
        // The child leads its own process group, so the negative pid passed to kill reaches bash
        // and any kvbank it has started.
        logging.setChildProcessModifier([] { setpgid(0, 0); });
        // bash reruns the answer command without end; $0, $1 and $2 are the tool, bank and id
        // passed after the script.
        logging.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"),
                       QStringLiteral("while :; do \"$0\" answer \"$1\" \"$2\" wrong --at "
                                      "2026-03-01T09:00:00 >/dev/null 2>&1; done"),
                       QStringLiteral(KVBANK_EXE), bank, id});
        ASSERT_TRUE(logging.waitForStarted());
        QThread::msleep(ms);
        ::kill(-static_cast<pid_t>(logging.processId()), SIGKILL);
        // Reaps the killed shell before the next round starts, so no two loops write at once.
        logging.waitForFinished();
    }
    // After all four kills, the tool's own check and SQLite's integrity_check must both pass on
    // the bank.
    const ProcessResult checked = kvbank({QStringLiteral("check"), bank});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
    kv::Database db;
    db.open(bank, QByteArray(kBankKey));
    EXPECT_EQ(db.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_GT(db.scalar(QStringLiteral("select count(*) from KV_ANSWER_LOG")).toInt(), 0);
    // Every logged row must be whole: no row may miss its question, time or judgment.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from KV_ANSWER_LOG where LEVEL_ID is null "
                                       "or ANSWERED_AT is null or RIGHT is null"))
                  .toInt(),
              0);
    // The memory kept beside the log went in with the last whole answer, not before or after it.
    EXPECT_EQ(db.scalar(QStringLiteral("select LOG_ID from KV_REVIEW_MARK")).toLongLong(),
              db.scalar(QStringLiteral("select max(ID) from KV_ANSWER_LOG")).toLongLong());
}

TEST(KvbankCheck, FailsOnAnIncompleteOrForeignBank) {
    const struct {
        const char* name;
        const char* sql;
        const char* message;
    } cases[] = {
        {"missing table", "drop table kemu", "table kemu"},
        {"missing column",
         "drop table tbl_collect; create table tbl_collect (LEVEL_ID, LEVEL_TYPE, TREE_ID, "
         "FUNCTION_TYPE)",
         "column tbl_collect.notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("bank.db3"));
        ASSERT_EQ(kvbank({QStringLiteral("create"), out, QStringLiteral("--source"),
                          writeSource(dir, kGoodChapter)})
                      .exitCode,
                  0);
        // Damages a good bank by dropping kemu, or by recreating tbl_collect without a notes
        // column. check must exit 1 and name the missing table or column.
        runSql(out, QString::fromLatin1(c.sql));
        const auto r = kvbank({QStringLiteral("check"), out});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << r.err.toStdString();
    }

    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.db3"));
    WriteFile(garbage, QByteArray(4096, 'x'));
    // Unlike personal, which gives 3 for such a file, check reports a non-bank with 1 and names
    // the path.
    const auto r = kvbank({QStringLiteral("check"), garbage});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(garbage)) << r.err.toStdString();
}

// Runs kvbank as a user that file permissions bind: the test's own, or nobody when the test runs
// as root, whom no permission stops. Nothing when neither is possible here.
std::optional<ProcessResult> kvbankUnprivileged(const QStringList& args) {
    // A non-root user is already bound by file permissions, so the tool runs directly.
    if (geteuid() != 0)
        return kvbank(args);
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return std::nullopt;
    // Switches to uid and gid 65534 and drops supplementary groups, so none of root's group
    // memberships leak through.
    const QStringList asNobody{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral(KVBANK_EXE)};
    // Without arguments the tool prints its usage and exits with 2, if nobody may run it at all.
    if (RunProgram(setpriv, asNobody).exitCode != 2)
        return std::nullopt;
    // The probe above ran with no arguments; the real run appends the test's own.
    return RunProgram(setpriv, asNobody + args);
}

void setMode(const QString& path, mode_t mode) {
    // An ASSERT inside a void helper returns only from the helper; the calling test goes on.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

TEST(KvbankCheck, RefusesABankThatCannotTakeTheUsersWrites) {
    const struct {
        const char* name;
        mode_t file;
        mode_t folder;
        const char* reason;  // nothing: the bank opens
    } cases[] = {
        {"writable", 0666, 0777, nullptr},
        {"read-only file", 0444, 0777, "只读"},
        {"folder not writable", 0666, 0555, "不可写入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(folder);
        const QString bank = folder + QStringLiteral("/Kv_Data.db3");
        // Each case gets its own data folder and bank, so the modes set for one case never leak
        // into the next.
        ASSERT_EQ(kvbank({QStringLiteral("create"), bank, QStringLiteral("--source"),
                          writeSource(dir, kGoodChapter)})
                      .exitCode,
                  0);
        // A different user must be able to enter the temporary root to reach data/ inside it.
        setMode(dir.path(), 0755);
        setMode(bank, c.file);
        setMode(folder, c.folder);

        const auto r = kvbankUnprivileged({QStringLiteral("check"), bank});
        // Restores the folder's mode before any skip or check can end the iteration, so the
        // temporary directory can still delete the bank.
        setMode(folder, 0755);
        // Without a user whom permissions bind, the outcome would prove nothing, so the test is
        // skipped.
        if (!r)
            GTEST_SKIP() << "no way to run kvbank as a user that permissions bind";
        if (!c.reason) {
            EXPECT_EQ(r->exitCode, 0) << r->err.toStdString();
            continue;
        }
        // A refusal must exit 1 and its message must hold three things: the bank's path, the
        // case's reason text and the shared cannot-save text.
        EXPECT_EQ(r->exitCode, 1);
        EXPECT_TRUE(r->err.contains(bank)) << r->err.toStdString();
        EXPECT_TRUE(r->err.contains(QString::fromUtf8(c.reason))) << r->err.toStdString();
        EXPECT_TRUE(r->err.contains(QStringLiteral("无法保存"))) << r->err.toStdString();
    }
}

// The bank's rows, table by table, as one digest (the encrypted bytes differ run to run).
QByteArray contentDigest(const QString& path) {
    // Walks the tables in name order and each table's rows in rowid order, so equal contents give
    // equal digests whatever the file bytes. Each value is followed by 0x1f, so adjacent values
    // "ab","c" and "a","bc" hash differently.
    kv::Database db;
    db.open(path, QByteArray(kBankKey));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    kv::Query tables = db.prepare(
        QStringLiteral("select name from sqlite_master where type='table' order by name"));
    while (tables.next()) {
        kv::Query rows =
            db.prepare(QStringLiteral("select * from ") + tables.text(QStringLiteral("name")) +
                       QStringLiteral(" order by rowid"));
        while (rows.next())
            for (int i = 0; i < rows.columnCount(); ++i)
                hash.addData(rows.value(i).toString().toUtf8() + '\x1f');
    }
    return hash.result();
}

TEST(KvbankSynth, IsDeterministicForASeedAndHoldsEveryKind) {
    QTemporaryDir dir;
    // Each call writes a 3000-question bank under a new name in the same folder, with the given
    // seed.
    const auto synth = [&](const char* name, const char* seed) {
        const QString out = dir.filePath(QString::fromLatin1(name));
        const auto r =
            kvbank({QStringLiteral("synth"), out, QStringLiteral("--questions"),
                    QStringLiteral("3000"), QStringLiteral("--seed"), QString::fromLatin1(seed)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    };
    // Two builds with seed 7 must match row for row; a build with seed 8 must differ.
    const QString a = synth("a.db3", "7"), b = synth("b.db3", "7"), c = synth("c.db3", "8");
    EXPECT_EQ(contentDigest(a), contentDigest(b));
    EXPECT_NE(contentDigest(a), contentDigest(c));

    const auto check = kvbank({QStringLiteral("check"), a});
    ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
    kv::Database db;
    db.open(a, QByteArray(kBankKey));
    // Every one of the seven section kinds must appear at least once in the synthesized bank.
    for (int kind : {1, 2, 3, 4, 6, 8, 9})
        EXPECT_GT(db.scalar(QStringLiteral("select count(*) from ICOM_QUESTION_TREE_TABLE where "
                                           "level_type=?"),
                            {kind})
                      .toInt(),
                  0)
            << "kind " << kind;
}

TEST(KvbankSynth, AddsSingleChoiceSectionsOfTheAskedSizes) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("sized.db3"));
    // --force lets each call overwrite the same file.
    const auto synth = [&](const char* sizes) {
        return kvbank({QStringLiteral("synth"), out, QStringLiteral("--questions"),
                       QStringLiteral("500"), QStringLiteral("--sections"),
                       QString::fromLatin1(sizes), QStringLiteral("--force")});
    };
    // A size of zero and a list with a non-number are both argument errors.
    for (const char* bad : {"0", "7,x"})
        EXPECT_EQ(synth(bad).exitCode, 2) << bad;
    const auto r = synth("7,250");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    kv::Database db;
    db.open(out, QByteArray(kBankKey));
    // Exactly one single-choice section must hold 7 questions, and exactly one must hold 250.
    for (const int size : {7, 250})
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from (select TREE_ID from "
                                           "ICOM_RADIO_LEVEL_TABLE group by TREE_ID having "
                                           "count(*) = ?)"),
                            {size})
                      .toInt(),
                  1)
            << size;
}

}  // namespace

namespace {

TEST(KvbankRenderCollection, PrintsTheCollectionPageOfASection) {
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("demo.db3"));
    ASSERT_EQ(kvbank({QStringLiteral("create"), bank}).exitCode, 0);
    // A single-choice section and a mixed past paper, each with three favourites.
    const struct {
        int kind;
        const char* table;
    } sections[] = {{1, "ICOM_RADIO_LEVEL_TABLE"}, {4, "ICOM_EXERCISE_LEVEL_TABLE"}};
    // Pairs each section's tree id with the page rendered in-process, which the tool's output must
    // reproduce.
    QList<std::pair<qint64, QString>> expected;
    qint64 written = 0;
    {
        // Kept inside braces, so this connection closes before the tool opens the bank.
        kv::Database db;
        db.open(bank, QByteArray(kBankKey));
        const auto firstOf = [&](int kind) {
            return db
                .scalar(QStringLiteral(
                            "select min(TREE_ID) from ICOM_QUESTION_TREE_TABLE where level_type=?"),
                        {kind})
                .toLongLong();
        };
        for (const auto& s : sections) {
            const qint64 tree = firstOf(s.kind);
            // Marks the questions with LEVEL_CODE up to 3 in the first section of each kind as
            // favourites (FUNCTION_TYPE 1), giving three favourites per section.
            db.exec(QStringLiteral(
                        "insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) "
                        "select LEVEL_ID,%1,TREE_ID,1 from %2 where TREE_ID=%3 and LEVEL_CODE<=3")
                        .arg(s.kind)
                        .arg(QLatin1String(s.table))
                        .arg(tree));
            expected.append({tree, *CollectionPageBody(db, s.kind, tree, 1)});
        }
        // The first section of kind 6 gets no favourites, so rendering it must report that there
        // is no collection page.
        written = firstOf(6);
    }
    for (const auto& [tree, page] : expected) {
        // The reference page must contain the expected marker text; without it, the output
        // comparison would prove little.
        ASSERT_TRUE(page.contains(QStringLiteral("取消收藏"))) << tree;
        const auto r = kvbank({QStringLiteral("render-collection"), bank, QStringLiteral("1"),
                               QString::number(tree)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The tool prints the page followed by one newline.
        EXPECT_EQ(r.out, page + QLatin1Char('\n'));
    }

    const auto none = kvbank(
        {QStringLiteral("render-collection"), bank, QStringLiteral("1"), QString::number(written)});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no collection page"))) << none.err.toStdString();
    // A tree id that does not exist also fails with 1.
    EXPECT_EQ(kvbank({QStringLiteral("render-collection"), bank, QStringLiteral("1"),
                      QStringLiteral("99999")})
                  .exitCode,
              1);
}

TEST(KvbankSearch, StoresTheHitsAsSearchResultsAndRefusesAShortText) {
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("demo.db3"));
    ASSERT_EQ(kvbank({QStringLiteral("create"), bank}).exitCode, 0);
    // --scopes 1 limits the search to single-choice questions.
    const auto r = kvbank({QStringLiteral("search"), bank, QStringLiteral("地高辛"),
                           QStringLiteral("--scopes"), QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    QStringList expected, stored;
    QString section;
    {
        kv::Database db;
        db.open(bank, QByteArray(kBankKey));
        // Each single-choice question naming the drug in its stem or an option, once.
        expected = Column(
            db, QStringLiteral("select distinct a.LEVEL_ID||' 1 '||a.TREE_ID||' 4' from "
                               "ICOM_RADIO_LEVEL_TABLE a join ICOM_RADIO_QUESTION_TABLE b on "
                               "a.LEVEL_ID=b.LEVEL_ID where instr(a.LEVEL_VALUE,'地高辛')>0 or "
                               "instr(b.QUESTION_VALUE,'地高辛')>0 order by a.LEVEL_ID"));
        stored = Column(db, QStringLiteral("select LEVEL_ID||' '||LEVEL_TYPE||' '||TREE_ID||' '||"
                                           "FUNCTION_TYPE from tbl_collect order by LEVEL_ID"));
        // The lowest section among the stored hits is rendered with function type 4 and must show
        // the search text.
        section = db.scalar(QStringLiteral("select min(TREE_ID) from tbl_collect")).toString();
    }
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(r.out, QStringLiteral("kvbank: stored %1 search results\n").arg(expected.size()));
    const auto page =
        kvbank({QStringLiteral("render-collection"), bank, QStringLiteral("4"), section});
    EXPECT_EQ(page.exitCode, 0) << page.err.toStdString();
    EXPECT_TRUE(page.out.contains(QStringLiteral("地高辛")));

    // After trimming, the padded text is two characters long, which must be refused with exit 1
    // and exactly this message.
    const auto tooShort = kvbank({QStringLiteral("search"), bank, QStringLiteral(" 地高 ")});
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_EQ(tooShort.err,
              QStringLiteral("kvbank: 您输入的查询条件不符合,请重新输入，必须大于2个字！\n"));
    kv::Database db;
    db.open(bank, QByteArray(kBankKey));
    // After the refused search, tbl_collect must hold no rows, so the earlier hits do not survive
    // it.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from tbl_collect")).toInt(), 0);

    // After "--" a text that starts with "--" is a text, not an option.
    const auto dashes =
        kvbank({QStringLiteral("search"), bank, QStringLiteral("--scopes"), QStringLiteral("1"),
                QStringLiteral("--"), QStringLiteral("--地高辛")});
    // After "--", "--地高辛" is taken as the search text; it matches no question, so zero results are
    // stored and the exit is 0.
    EXPECT_EQ(dashes.exitCode, 0) << dashes.err.toStdString();
    EXPECT_EQ(dashes.out, QStringLiteral("kvbank: stored 0 search results\n"));
}

}  // namespace
