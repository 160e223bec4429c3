/*
 * Tests delivery of feedback reports to a real PostgreSQL server, which the suite starts once and
 * shares across every test. SetUpTestSuite creates the database and the TBL_ERROR_FEEDBACK table.
 * It then writes a private ODBC configuration and points ODBCSYSINI at it, so data source names
 * resolve to the test server. Tests send either in-process through SendFeedback or through a child
 * program driven by FeedbackSend. They then compare the server's rows, read with psql, against
 * Row(report). Because the table is shared, each test uses its own question ids. The file ends
 * with round-trip tests of the request text and of how the program's ini file yields the
 * connection string.
 */
#include "feedback_remote.h"
#include "feedback_send.h"
#include "postgres_server.h"
#include "program_config.h"
#include "stalling_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString kDatabase = QStringLiteral("feedback");
const QString kDataSource = QStringLiteral("KorvaniFeedback");

// Fills every text field and some flags so that each column is checked; category keeps its
// default.
FeedbackReport Report(qint64 id, int kind) {
    FeedbackReport report;
    report.subjectTitle = "中药学专业知识（一）";
    report.lastSectionTitle = "第一章 中药与方剂";
    report.flags = {1, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    report.note = "答案与解析不符";
    report.questionId = id;
    report.sectionKind = kind;
    return report;
}

// A report as the server's row shows it through psql.
std::string Row(const FeedbackReport& report) {
    // The field order follows the select in Rows: category to lei, subjectTitle to xueke, and
    // lastSectionTitle to first_Row1, then the ten flags, the note, the id and the kind. Fields
    // are joined by '|', as in the expected psql output.
    QStringList fields{report.category, report.subjectTitle, report.lastSectionTitle};
    for (const int flag : report.flags)
        fields << QString::number(flag);
    fields << report.note << QString::number(report.questionId)
           << QString::number(report.sectionKind);
    return fields.join(u'|').toStdString();
}

class FeedbackRemote : public ::testing::Test {
protected:
    // Runs once before the first test of this suite and of FeedbackSendTest, which derives from
    // it.
    static void SetUpTestSuite() {
        try {
            server_ = std::make_unique<PostgresServer>();
        } catch (const std::exception& e) {
            FAIL() << "PostgreSQL cannot be started here: " << e.what();
        }
        // The table's columns are created in the order that Row and Rows rely on.
        server_->psql("postgres", "create database " + kDatabase);
        server_->psql(kDatabase,
                      "create table TBL_ERROR_FEEDBACK (lei varchar(20), xueke varchar(100), "
                      "first_Row1 varchar(200), image_not_show integer, not_in_outline integer, "
                      "not_in_subject integer, old_problem integer, error_word integer, "
                      "train_not_stem integer, train_not_image integer, train_not_answer integer, "
                      "train_error_word integer, repeat_problem integer, FEEDBACK_CONTENT text, "
                      "LEVEL_ID integer, LEVEL_TYPE integer)");
        // The machine's ODBC set-up, private to the tests: the system's registration of the
        // driver, without the communication log in /tmp that it turns on, and data sources that
        // carry the login.
        const QString driver = QSettings("/etc/odbcinst.ini", QSettings::IniFormat)
                                   .value("PostgreSQL Unicode/Driver")
                                   .toString();
        ASSERT_FALSE(driver.isEmpty()) << "no PostgreSQL Unicode driver in /etc/odbcinst.ini";
        // Only the Driver line is copied into the private odbcinst.ini, so no other setting of the
        // system's section applies to the tests.
        WriteFile(server_->folder() + "/odbcinst.ini",
                  ("[PostgreSQL Unicode]\nDriver = " + driver + "\n").toUtf8());
        WriteFile(server_->folder() + "/odbc.ini", DataSource(kDataSource));
        WriteFile(FileDataSource(), DataSource("ODBC"));
        // ODBCSYSINI is set before any test connects, so the driver manager reads the private
        // odbc.ini and odbcinst.ini instead of the system's.
        qputenv("ODBCSYSINI", QFile::encodeName(server_->folder()));
    }
    static void TearDownTestSuite() { server_.reset(); }

    // The test server as a data source named by `section` ("ODBC" in a file data source).
    static QByteArray DataSource(const QString& section) {
        // The placeholders fill as follows: %1 is the section name, %2 the server's port, %3 the
        // database and %4 the user. No password line is written.
        return QStringLiteral(
                   "[%1]\nDriver = PostgreSQL Unicode\nServername = 127.0.0.1\nPort = %2\n"
                   "Database = %3\nUsername = %4\n")
            .arg(section)
            .arg(server_->port())
            .arg(kDatabase, PostgresServer::kUser)
            .toUtf8();
    }
    static QString FileDataSource() { return server_->folder() + "/feedback.dsn"; }
    // An empty string means the report was stored; otherwise the text is the reason for failure.
    static std::string Send(const FeedbackReport& report) {
        return SendFeedback(server_->connectionString(kDatabase), report).toStdString();
    }
    // The server's rows of a question, by section kind.
    static std::string Rows(qint64 id) {
        // Ordering by LEVEL_TYPE makes a question with several kinds print one line per kind in a
        // fixed order.
        return server_
            ->psql(kDatabase,
                   "select lei, xueke, first_Row1, image_not_show, not_in_outline, "
                   "not_in_subject, old_problem, error_word, train_not_stem, train_not_image, "
                   "train_not_answer, train_error_word, repeat_problem, FEEDBACK_CONTENT, "
                   "LEVEL_ID, LEVEL_TYPE from TBL_ERROR_FEEDBACK where LEVEL_ID=" +
                       QString::number(id) + " order by LEVEL_TYPE")
            .toStdString();
    }

    static std::unique_ptr<PostgresServer> server_;
};

// Out-of-class definition of the static member that every test in the suite shares.
std::unique_ptr<PostgresServer> FeedbackRemote::server_;

TEST_F(FeedbackRemote, FirstReportAddsItsRow) {
    const FeedbackReport report = Report(101, 1);
    EXPECT_EQ(Send(report), "");
    EXPECT_EQ(Rows(101), Row(report));
}

// A second send for question 102 with kind 2 replaces the first row, while kind 4 adds its own
// row. Sorted by kind, the rows read Row(second) and then Row(otherKind).
TEST_F(FeedbackRemote, SecondReportReplacesTheRowOfItsQuestionAndKind) {
    ASSERT_EQ(Send(Report(102, 2)), "");
    FeedbackReport second = Report(102, 2);
    second.lastSectionTitle = "第二章 解表药";
    second.flags = {0, 1, 1, 0, 0, 0, 0, 0, 1, 0};
    second.note = "仍有错别字";
    const FeedbackReport otherKind = Report(102, 4);

    EXPECT_EQ(Send(second), "");
    EXPECT_EQ(Send(otherKind), "");
    EXPECT_EQ(Rows(102), Row(second) + "\n" + Row(otherKind));
}

TEST_F(FeedbackRemote, NoteWithQuotesAndChineseArrivesIntact) {
    FeedbackReport report = Report(103, 3);
    // Quotes, a quote-and-comment sequence and 𠮷, a character outside the Basic Multilingual
    // Plane, must all reach the column unchanged.
    report.note = "选项'B'应为“氯氮䓬”，见 O'Neil 𠮷'); --";
    EXPECT_EQ(Send(report), "");
    EXPECT_EQ(Rows(103), Row(report));
}

// A default report still writes a row. Its texts must arrive as empty strings, not as NULL, which
// the count query checks.
TEST_F(FeedbackRemote, EmptyReportIsSentLikeAnyOther) {
    FeedbackReport report;
    report.questionId = 104;
    report.sectionKind = 8;
    EXPECT_EQ(Send(report), "");
    EXPECT_EQ(Rows(104), Row(report));
    EXPECT_EQ(server_->psql(kDatabase,
                            "select count(*) from TBL_ERROR_FEEDBACK where LEVEL_ID=104 and "
                            "xueke='' and first_Row1='' and FEEDBACK_CONTENT=''"),
              "1");  // empty texts, not nulls
}

// Besides a full connection string, SendFeedback accepts a bare data source name and a "FILEDSN="
// string pointing at the file written in SetUpTestSuite.
TEST_F(FeedbackRemote, DataSourceNameAndFileDataSourceCarryTheLogin) {
    EXPECT_EQ(SendFeedback(kDataSource, Report(105, 1)).toStdString(), "");
    EXPECT_EQ(SendFeedback("FILEDSN=" + FileDataSource(), Report(106, 1)).toStdString(), "");
    EXPECT_EQ(Rows(105), Row(Report(105, 1)));
    EXPECT_EQ(Rows(106), Row(Report(106, 1)));
}

TEST_F(FeedbackRemote, WorkerThreadsSendAtTheSameTime) {
    // Rounds of two to four threads, each round's let go together, so that their connects meet in
    // the driver manager.
    qint64 id = 1000;
    // The thread counts cycle 2, 3, 4 over 30 rounds, so there are 90 sends in all. The final
    // count must therefore be 90 distinct ids, from 1000 through 1089.
    for (int round = 0; round < 30; ++round) {
        const int threads = 2 + round % 3;
        // Every thread blocks in arrive_and_wait until all of its round have arrived, and then
        // they connect together.
        std::latch start(threads);
        std::vector<std::string> reasons(threads);
        std::vector<std::thread> senders;
        for (int t = 0; t < threads; ++t)
            senders.emplace_back([&, t, report = Report(id + t, 1)] {
                start.arrive_and_wait();
                reasons[t] = Send(report);
            });
        for (std::thread& sender : senders)
            sender.join();
        for (int t = 0; t < threads; ++t)
            EXPECT_EQ(reasons[t], "") << "round " << round << ", thread " << t;
        id += threads;
    }
    EXPECT_EQ(server_->psql(kDatabase,
                            "select count(distinct LEVEL_ID) from TBL_ERROR_FEEDBACK where "
                            "LEVEL_ID between 1000 and 1999"),
              QString::number(id - 1000));
}

// A port that nothing listens on must yield a non-empty reason instead of a success.
TEST_F(FeedbackRemote, FailsWhenNothingListens) {
    const QString reason = SendFeedback(
        PostgresConnection(UnusedPort(), kDatabase, PostgresServer::kUser), Report(107, 1));
    EXPECT_FALSE(reason.isEmpty());
}

// The stalling server accepts the connection but never answers. The send must still fail within 20
// seconds through its own time-outs.
TEST_F(FeedbackRemote, FailsWithinItsTimeOutsWhenTheServerNeverAnswers) {
    const StallingServer silent(StallingServer::Stall::Silent);
    QElapsedTimer clock;
    clock.start();
    const QString reason = SendFeedback(
        PostgresConnection(silent.port(), kDatabase, PostgresServer::kUser), Report(108, 1));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_LT(clock.elapsed(), 20000);
}

// The reason passes on the server's error text, which names pg_hba.conf for a refused login.
TEST_F(FeedbackRemote, FailsWhenTheLoginIsRefused) {
    const QString reason = SendFeedback(
        server_->connectionString(kDatabase, PostgresServer::kRefusedUser), Report(109, 1));
    EXPECT_TRUE(reason.contains("pg_hba.conf")) << reason.toStdString();
}

// The "postgres" database has no feedback table. PostgreSQL folds the unquoted table name to lower
// case, which is why the reason shows tbl_error_feedback.
TEST_F(FeedbackRemote, FailsWhenTheTableIsMissing) {
    const QString reason = SendFeedback(server_->connectionString("postgres"), Report(110, 1));
    EXPECT_TRUE(reason.contains("tbl_error_feedback")) << reason.toStdString();
}

// A send from a copy of the program, as the feedback window makes it; the event loop runs the
// send.
class FeedbackSendTest : public FeedbackRemote {
protected:
    // Runs the program binary with the sender argument, as a separate child process.
    static FeedbackSender Program() {
        return {KORVANI_EXE, {QString::fromLatin1(kFeedbackSenderArgument)}};
    }
    // Sends `report` over `connection` within `deadline`; why it failed, once it ended.
    std::string sendAndWait(const QString& connection, const FeedbackReport& report,
                            std::chrono::milliseconds deadline, qint64* child = nullptr) {
        FeedbackSend send(Program(), connection, report, deadline);
        std::optional<QString> failure;
        QObject::connect(&send, &FeedbackSend::finished,
                         [&](const QString& reason) { failure = reason; });
        EXPECT_TRUE(waitFor([&] { return send.childProcessId() != 0 || failure; }));
        if (child)
            *child = send.childProcessId();
        EXPECT_TRUE(waitFor([&] { return failure.has_value(); }));
        return failure.value_or("no outcome").toStdString();
    }
    // Signal 0 sends nothing; kill only reports whether a process with that pid exists.
    static bool Runs(qint64 process) { return kill(static_cast<pid_t>(process), 0) == 0; }

    // QCoreApplication keeps references to argc and argv, so these members are declared before
    // app_ and outlive it. "vendor_test" is 11 characters plus the terminating null, which fills
    // the 12-byte array.
    int argc_ = 1;
    char name_[12] = "vendor_test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
};

TEST_F(FeedbackSendTest, TheReportArrives) {
    const FeedbackReport report = Report(120, 2);
    EXPECT_EQ(sendAndWait(server_->connectionString(kDatabase), report, kFeedbackDeadline), "");
    EXPECT_EQ(Rows(120), Row(report));
}

TEST_F(FeedbackSendTest, TheSendersReasonIsTheFailure) {
    const std::string reason =
        sendAndWait(server_->connectionString(kDatabase, PostgresServer::kRefusedUser),
                    Report(121, 1), kFeedbackDeadline);
    EXPECT_NE(reason.find("pg_hba.conf"), std::string::npos) << reason;
}

// Counts cycle 2, 3, 4 over 9 rounds, so 27 sends and 27 distinct ids, from 2000 through 2026.
// Every finished signal must carry an empty failure.
TEST_F(FeedbackSendTest, SendsAtTheSameTimeAllArrive) {
    // A window closed during its send and opened again makes a second send beside the first.
    qint64 id = 2000;
    for (int round = 0; round < 9; ++round) {
        const int count = 2 + round % 3;
        std::vector<std::unique_ptr<FeedbackSend>> sends;
        QStringList failures;
        for (int i = 0; i < count; ++i) {
            sends.push_back(std::make_unique<FeedbackSend>(Program(),
                                                           server_->connectionString(kDatabase),
                                                           Report(id + i, 1), kFeedbackDeadline));
            QObject::connect(sends.back().get(), &FeedbackSend::finished,
                             [&](const QString& failure) { failures << failure; });
        }
        ASSERT_TRUE(waitFor([&] { return failures.size() == count; })) << "round " << round;
        EXPECT_EQ(failures, QStringList(count, QString())) << "round " << round;
        id += count;
    }
    EXPECT_EQ(server_->psql(kDatabase,
                            "select count(distinct LEVEL_ID) from TBL_ERROR_FEEDBACK where "
                            "LEVEL_ID between 2000 and 2999"),
              QString::number(id - 2000));
}

// Each stall must end at the 2000 ms deadline with exactly this reason, and with the child process
// gone afterwards.
TEST_F(FeedbackSendTest, AServerThatStallsIsGivenUpAtTheDeadline) {
    // The login time-out (five seconds) ends only the first; the other two would hold a send in
    // this process for as long as they go on.
    for (const StallingServer::Stall stall :
         {StallingServer::Stall::Silent, StallingServer::Stall::SilentAfterLogin,
          StallingServer::Stall::TrickleAfterLogin}) {
        SCOPED_TRACE(static_cast<int>(stall));
        const StallingServer stalling(stall);
        qint64 child = 0;
        EXPECT_EQ(sendAndWait(PostgresConnection(stalling.port(), kDatabase, PostgresServer::kUser),
                              Report(122, 1), std::chrono::milliseconds(2000), &child),
                  "no answer from the feedback server within 2000 ms");
        EXPECT_FALSE(Runs(child));
    }
}

// The first pass queues quit so that exec returns at once; leaving the event loop must kill the
// child. The second pass destroys the FeedbackSend, which must kill it as well.
TEST_F(FeedbackSendTest, QuittingEndsTheSend) {
    const StallingServer stalling(StallingServer::Stall::SilentAfterLogin);
    const QString connection =
        PostgresConnection(stalling.port(), kDatabase, PostgresServer::kUser);
    // When the program leaves its event loop, and when the send is destroyed.
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit);
        auto send = std::make_unique<FeedbackSend>(Program(), connection, Report(123, 1),
                                                   kFeedbackDeadline);
        ASSERT_TRUE(waitFor([&] { return send->childProcessId() != 0; }));
        const qint64 child = send->childProcessId();
        if (quit) {
            QTimer::singleShot(0, &app_, &QCoreApplication::quit);
            QCoreApplication::exec();
        } else {
            send.reset();
        }
        EXPECT_FALSE(Runs(child));
    }
}

// The id 9007199254740993 is 2^53 + 1, which a double cannot hold, so it must come back exact. The
// note's quote, newline and surrogate pair must also survive.
TEST(FeedbackRequest, CarriesTheConnectionAndTheWholeReport) {
    FeedbackReport report;
    report.subjectTitle = "中药学";
    report.lastSectionTitle = "第一章";
    report.flags = {0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    report.note = "选项'B'\n有错字 𠮷";
    report.questionId = 9007199254740993;
    report.sectionKind = 8;
    const std::optional<ReadRequest> read =
        ReadFeedbackRequest(FeedbackRequest("DSN=KorvaniFeedback", report));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->connection, "DSN=KorvaniFeedback");
    EXPECT_EQ(Row(read->report), Row(report));
    // A request with only a connection, and text that is not a request at all, are both rejected.
    EXPECT_FALSE(ReadFeedbackRequest("{\"connection\": \"x\"}"));
    EXPECT_FALSE(ReadFeedbackRequest("not a request"));
}

// The folder is removed on return, after the config has been read. The path is passed with its
// trailing slash.
ProgramConfig Load(const QByteArray& ini) {
    const QTemporaryDir folder;
    WriteFile(folder.filePath("korvani.ini"), ini);
    return LoadProgramConfig(folder.path() + '/');
}

// The unquoted base_url loses its trailing blanks and "; a comment", while the connection value
// keeps every semicolon up to the line's end.
TEST(FeedbackConfig, ConnectionStringIsTheWholeRestOfItsLine) {
    const ProgramConfig config = Load(
        "[update]\nbase_url=https://updates.example.com/korvani/   ; a comment\n"
        "[feedback]\nconnection = "
        "Driver=FreeTDS;Server=fb.example.com;Port=1433;Database=feedback;\n");
    EXPECT_EQ(config.feedbackConnection.toStdString(),
              "Driver=FreeTDS;Server=fb.example.com;Port=1433;Database=feedback;");
    EXPECT_EQ(config.updateBaseUrl.toStdString(), "https://updates.example.com/korvani/");
}

// The quotes are dropped and whatever follows the closing quote is ignored.
TEST(FeedbackConfig, QuotedConnectionStringEndsAtItsClosingQuote) {
    EXPECT_EQ(Load("[feedback]\nconnection=\"FILEDSN=/etc/korvani/feedback.dsn;\"  ; the server\n")
                  .feedbackConnection.toStdString(),
              "FILEDSN=/etc/korvani/feedback.dsn;");
}

// A connection key in another section is not taken, and CRLF line ends are read like LF.
TEST(FeedbackConfig, DataSourceNameIsTakenFromItsOwnSection) {
    EXPECT_EQ(
        Load("[links]\r\nconnection=elsewhere\r\n[feedback]\r\nconnection=KorvaniFeedback\r\n")
            .feedbackConnection.toStdString(),
        "KorvaniFeedback");
}

}  // namespace
