/*
 * Tests the update check: reading a release date from an ini file, deciding whether an update is
 * due by comparing the downloaded tmp.ini with the installed predate.ini, and downloading the
 * release file from a local HTTP server. Each table case builds a fresh temporary folder, places
 * or removes the two files, and compares the outcome; the download cases also check that a failure
 * leaves the previous tmp.ini and no other file behind. The last tests check the exact requests
 * sent, proxy and cookie handling, and a target that cannot be written.
 */
#include "update_check.h"

#include "http_server.h"
#include "postgres_server.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

// Builds a release file holding only a Date key in section File1, with CRLF line ends.
QByteArray Release(const QString& date) {
    return "[File1]\r\nDate=" + date.toUtf8() + "\r\n";
}
// Dates relative to today keep the cases that read a missing date as today valid whichever day
// they run.
QString Day(qint64 fromToday) {
    return QDate::currentDate().addDays(fromToday).toString("yyyy-MM-dd");
}

// Writes `bytes` to `path`, or removes the file when there are none.
void Place(const QString& path, const std::optional<QByteArray>& bytes) {
    if (bytes)
        WriteFile(path, *bytes);
    else
        QFile::remove(path);
}

TEST(UpdateDue, ComparesThePublishedDateWithTheInstalledOne) {
    // A missing installed file acts as an old date: a published date of tomorrow is due and
    // 2014-06-21 is not. A missing or dateless published file reads as today, so it is due against
    // 2014-06-20 and not against today.
    const struct {
        const char* name;
        std::optional<QByteArray> published;  // tmp.ini, none when missing
        std::optional<QByteArray> installed;  // predate.ini, none when missing
        QString publishedDate;
        bool due;
    } cases[] = {
        {"later", Release("2014-06-21"), Release("2014-06-20"), "2014-06-21", true},
        {"equal", Release("2014-06-20"), Release("2014-06-20"), "2014-06-20", false},
        {"earlier", Release("2014-06-19"), Release("2014-06-20"), "2014-06-19", false},
        {"no tmp.ini reads as today", std::nullopt, Release("2014-06-20"), Day(0), true},
        {"no tmp.ini against today", std::nullopt, Release(Day(0)), Day(0), false},
        {"no key Date reads as today", "[File1]\r\nVersion=3\r\n", Release("2014-06-20"), Day(0),
         true},
        {"Date only in another section reads as today", "[File2]\r\nDate=2099-01-01\r\n",
         Release("2014-06-20"), Day(0), true},
        {"no predate.ini: tomorrow is due", Release(Day(1)), std::nullopt, Day(1), true},
        {"no predate.ini: a past date is not", Release("2014-06-21"), std::nullopt, "2014-06-21",
         false},
        {"names in any case, spaces and a byte-order mark",
         "\xEF\xBB\xBF[Other]\r\nDate=2099-12-31\r\n[file1]\r\n date = 2014-06-21 \r\n",
         Release("2014-06-20"), "2014-06-21", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        Place(folder + "tmp.ini", c.published);
        Place(folder + "predate.ini", c.installed);
        EXPECT_EQ(ReleaseDate(folder + "tmp.ini").toStdString(), c.publishedDate.toStdString());
        EXPECT_EQ(UpdateDue(folder), c.due);
    }
}

// The previous download is older than the installed release; every release file served here is
// newer, or has no date and so reads as today.
const QByteArray kPrevious = Release("2014-06-19");
const QByteArray kInstalled = Release("2014-06-20");
const QByteArray kNew = Release("2099-01-01");
const QByteArray kErrorPage = "<html><body>服务器繁忙</body></html>";

TEST(DownloadFile, SavesOnlyAWholeBodyWithASuccessStatus) {
    // Only the status and the body's length decide: the cut body declares 1000 bytes but carries
    // far fewer, 2 << 20 is 2 MiB of ';', and the error page is saved under status 200. An empty
    // reason matches any failure text.
    const struct {
        const char* name;
        std::vector<std::optional<QByteArray>> replies;  // none: connections go unanswered
        bool listening;
        QByteArray saved;    // tmp.ini afterwards; empty: the previous file
        const char* reason;  // a part of the failure's text; null on success
        bool due;
    } cases[] = {
        {"a release file", {HttpReply(200, kNew)}, true, kNew, nullptr, true},
        {"not found", {HttpReply(404, "no such file")}, true, {}, "404", false},
        {"server error", {HttpReply(500, "failed")}, true, {}, "500", false},
        {"an error page with success status",
         {HttpReply(200, kErrorPage)},
         true,
         kErrorPage,
         nullptr,
         true},
        {"a body cut short",
         {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n[File1]\r\nDate=20"},
         true,
         {},
         "",
         false},
        {"an answer far larger than a release file",
         {HttpReply(200, QByteArray(2 << 20, ';'))},
         true,
         {},
         "",
         false},
        {"a server that never answers", {std::nullopt}, true, {}, "", false},
        {"nothing listening", {}, false, {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        WriteFile(folder + "tmp.ini", kPrevious);
        WriteFile(folder + "predate.ini", kInstalled);
        std::optional<HttpServer> server;
        if (c.listening)
            server.emplace(c.replies);
        // With nothing listening, the URL points at a port from UnusedPort() where no server was
        // started.
        const QString url = server ? server->url("/Predate.ini")
                                   : QString("http://127.0.0.1:%1/Predate.ini").arg(UnusedPort());

        QElapsedTimer clock;
        clock.start();
        const QString failure = DownLoadFile(url, folder + "tmp.ini");
        // Every case, the silent server included, must end within 20 seconds, so the download has
        // to give up on its own.
        EXPECT_LT(clock.elapsed(), 20000);

        if (c.reason) {
            EXPECT_FALSE(failure.isEmpty());
            EXPECT_TRUE(failure.contains(c.reason)) << failure.toStdString();
        } else {
            EXPECT_EQ(failure.toStdString(), "");
        }
        EXPECT_EQ(ReadFile(folder + "tmp.ini").toStdString(),
                  (c.saved.isEmpty() ? kPrevious : c.saved).toStdString());
        // Only the two ini files may remain, so a download must leave no partial or temporary file
        // behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"predate.ini", "tmp.ini"}));
        EXPECT_EQ(UpdateDue(folder), c.due);
    }
}

TEST(DownloadFile, SendsAPlainGetWithItsHeadersKeepsCookiesAndUsesNoProxy) {
    HttpServer server(
        {HttpReply(302, {}, "Location: /moved/Predate.ini\r\nSet-Cookie: visit=1; Path=/\r\n"),
         HttpReply(200, kNew)});
    QTemporaryDir dir;
    // A proxy named by the environment would refuse the connection.
    const bool proxySet = qEnvironmentVariableIsSet("http_proxy");
    const QByteArray proxy = qgetenv("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(UnusedPort()));
    const QString failure =
        DownLoadFile(server.url("/中药学/Predate.ini"), dir.filePath("tmp.ini"));
    // The variable is restored to its earlier value, or unset when it had none, so later tests see
    // the environment as it was.
    if (proxySet)
        qputenv("http_proxy", proxy);
    else
        qunsetenv("http_proxy");

    EXPECT_EQ(failure.toStdString(), "");
    EXPECT_EQ(ReadFile(dir.filePath("tmp.ini")).toStdString(), kNew.toStdString());
    const QByteArrayList requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    // The non-ASCII path must go out percent-encoded as UTF-8, and the 302 must be followed with
    // the cookie it set.
    EXPECT_TRUE(requests[0].startsWith("GET /%E4%B8%AD%E8%8D%AF%E5%AD%A6/Predate.ini HTTP/1.1\r\n"))
        << requests[0].toStdString();
    for (const char* header : {"\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n",
                               "\r\nAccept: text/html, */*\r\n", "\r\nContent-Type: text/html\r\n"})
        EXPECT_TRUE(requests[0].contains(header)) << header;
    EXPECT_TRUE(requests[1].startsWith("GET /moved/Predate.ini HTTP/1.1\r\n"))
        << requests[1].toStdString();
    EXPECT_TRUE(requests[1].contains("\r\nCookie: visit=1\r\n")) << requests[1].toStdString();
}

TEST(DownloadFile, AFileThatCannotBeWrittenIsAFailure) {
    HttpServer server({HttpReply(200, kNew)});
    QTemporaryDir dir;
    // The folder missing/ is never made, so the write must fail, and no file may be left at the
    // target.
    const QString file = dir.filePath("missing/tmp.ini");
    EXPECT_NE(DownLoadFile(server.url("/Predate.ini"), file).toStdString(), "");
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
