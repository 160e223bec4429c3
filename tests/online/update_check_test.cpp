/*
 * Tests the update check end to end: reading the release date from a downloaded ini, comparing it
 * with the installed one, building the release file address, logging failures, starting the
 * updater and downloading through the scripted HttpServer. Each case gets its own temporary folder
 * holding tmp.ini, the download, and predate.ini, the installed release, set up by Place and
 * WriteFile, so no case sees another's files.
 */
#include "update_check.h"

#include "http_server.h"
#include "postgres_server.h"
#include "recording_presenter.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

// The smallest release file: a File1 section with a Date key, in CRLF lines.
QByteArray Release(const QString& date) {
    return "[File1]\r\nDate=" + date.toUtf8() + "\r\n";
}
// Dates relative to today keep the cases without predate.ini true on any run; Day(1) is tomorrow
// as yyyy-MM-dd.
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

// Strings make a failed expectation print readably; the trailing return covers a value outside the
// enum.
QString Text(UpdateState state) {
    switch (state) {
        case UpdateState::Due:
            return "due";
        case UpdateState::Current:
            return "current";
        case UpdateState::Unknown:
            return "unknown";
    }
    return {};
}

// A missing or unparsable date, month 13 included, yields unknown rather than due. Section and key
// names match in any case, around spaces and after a leading UTF-8 byte-order mark, and a Date in
// another section is ignored even when it is later.
TEST(CheckForUpdate, ComparesThePublishedDateWithTheInstalledOne) {
    const struct {
        const char* name;
        std::optional<QByteArray> published;  // tmp.ini, none when missing
        std::optional<QByteArray> installed;  // predate.ini, none when missing
        std::optional<QString> publishedDate;
        QString state;
    } cases[] = {
        {"later", Release("2014-06-21"), Release("2014-06-20"), "2014-06-21", "due"},
        {"equal", Release("2014-06-20"), Release("2014-06-20"), "2014-06-20", "current"},
        {"earlier", Release("2014-06-19"), Release("2014-06-20"), "2014-06-19", "current"},
        {"no tmp.ini is no news", std::nullopt, Release("2014-06-20"), std::nullopt, "unknown"},
        {"no key Date", "[File1]\r\nVersion=3\r\n", Release("2014-06-20"), std::nullopt, "unknown"},
        {"Date only in another section", "[File2]\r\nDate=2099-01-01\r\n", Release("2014-06-20"),
         std::nullopt, "unknown"},
        {"a Date that is no date", Release("2099-13-01"), Release("2014-06-20"), std::nullopt,
         "unknown"},
        {"an error page", "<html><body>502 Bad Gateway</body></html>", Release("2014-06-20"),
         std::nullopt, "unknown"},
        {"no predate.ini: tomorrow is due", Release(Day(1)), std::nullopt, Day(1), "due"},
        {"no predate.ini: today is not", Release(Day(0)), std::nullopt, Day(0), "current"},
        {"names in any case, spaces and a byte-order mark",
         "\xEF\xBB\xBF[Other]\r\nDate=2099-12-31\r\n[file1]\r\n date = 2014-06-21 \r\n",
         Release("2014-06-20"), "2014-06-21", "due"},
    };
    // Without predate.ini the published date is compared with today: tomorrow is due, today is
    // current.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        Place(folder + "tmp.ini", c.published);
        Place(folder + "predate.ini", c.installed);
        // ReleaseDate is checked on its own so a wrong parse can be told apart from a wrong
        // comparison.
        EXPECT_EQ(ReleaseDate(folder + "tmp.ini"), c.publishedDate);
        EXPECT_EQ(Text(CheckForUpdate(folder)), c.state);
    }
}

// Only http and https with a host count, and an empty subject gives nothing. The subject becomes a
// path segment before /Predate.ini, with a slash added to a base lacking one: the base ending in
// korvani plus yxzs gives korvani/yxzs/Predate.ini.
TEST(ReleaseFileUrl, IsEmptyUnlessAWholeWebAddressIsSet) {
    const struct {
        const char* base;
        const char* subject;
        const char* url;
    } cases[] = {
        {"https://updates.example.com/korvani/", "yxzs",
         "https://updates.example.com/korvani/yxzs/Predate.ini"},
        {"http://updates.example.com/korvani", "中药学",
         "http://updates.example.com/korvani/中药学/Predate.ini"},
        {"", "yxzs", ""},
        {"updates.example.com/korvani/", "yxzs", ""},
        {"yxzs/", "yxzs", ""},
        {"ftp://updates.example.com/korvani/", "yxzs", ""},
        {"file:///tmp/korvani/", "yxzs", ""},
        {"https:///korvani/", "yxzs", ""},
        {"https://updates.example.com/korvani/", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReleaseFileUrl(QString::fromUtf8(c.base), QString::fromUtf8(c.subject)),
                  QString::fromUtf8(c.url))
            << c.base << " " << c.subject;
}

// The lines of today's log under `folder`.
QStringList TodaysLog(const QString& folder) {
    // The log is named by today's date followed by Log.txt and has CRLF lines; empty pieces are
    // dropped.
    return QString::fromUtf8(
               ReadFile(folder + "log/" + QDate::currentDate().toString("yyyy-MM-dd") + "Log.txt"))
        .split("\r\n", Qt::SkipEmptyParts);
}

// CheckAfterDownload gets the failure text instead of downloading, so the address on port 9 is
// only reported. A nonempty failure yields unknown even though the tmp.ini left from before is
// newer, and its log line carries the address and the failure.
TEST(CheckAfterDownload, LogsAFailedDownloadAndAFileWithoutADate) {
    const struct {
        const char* name;
        const char* failure;
        std::optional<QByteArray> published;
        QString state;
        const char* logged;  // a part of the log line; null: nothing logged
    } cases[] = {
        {"a newer release", "", Release("2099-01-01"), "due", nullptr},
        {"the same release", "", Release("2014-06-20"), "current", nullptr},
        {"a dead server, an old file left", "Connection refused", Release("2099-01-01"), "unknown",
         "软件升级检查失败：http://127.0.0.1:9/yxzs/Predate.ini: Connection refused"},
        {"an error page", "", "<html>busy</html>", "unknown", "the release file has no date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        QDir(folder).mkdir("log");
        Place(folder + "tmp.ini", c.published);
        WriteFile(folder + "predate.ini", Release("2014-06-20"));
        EXPECT_EQ(
            Text(CheckAfterDownload("http://127.0.0.1:9/yxzs/Predate.ini", c.failure, folder)),
            c.state);
        const QStringList log = TodaysLog(folder);
        if (c.logged) {
            // A case logs exactly one line or none.
            ASSERT_EQ(log.size(), 1);
            EXPECT_TRUE(log[0].contains(QString::fromUtf8(c.logged))) << log[0].toStdString();
        } else {
            EXPECT_EQ(log, QStringList());
        }
    }
}

// First there is no updater in the folder. The message then names the release folder, the address
// without Predate.ini, and the log records that app_upd could not start.
TEST(StartUpdater, StartsTheUpdaterOrSaysWhereTheNewReleaseIs) {
    RecordingPresenter messages;
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QDir(folder).mkdir("log");
    const QString url = "https://updates.example.com/korvani/yxzs/Predate.ini";

    StartUpdater(folder, url, messages.messages);
    EXPECT_EQ(messages.shown,
              QStringList{"info: 未找到升级程序，无法自动更新。请到 "
                          "https://updates.example.com/korvani/yxzs/ 下载新版本。"});
    ASSERT_EQ(TodaysLog(folder).size(), 1);
    EXPECT_TRUE(TodaysLog(folder)[0].contains("软件升级失败：cannot start " + folder + "app_upd"));

    // The script marks its start by touching started in its own folder; only owner read and
    // execute are set.
    WriteFile(folder + "app_upd", "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    QFile(folder + "app_upd").setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    StartUpdater(folder, url, messages.messages);
    // The updater runs on its own; it says it started by its mark.
    for (int wait = 0; wait < 200 && !QFile::exists(folder + "started"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The wait above allows 200 polls of 50 ms, ten seconds in all.
    EXPECT_TRUE(QFile::exists(folder + "started"));
    // A successful start adds no message to the one from the first call.
    EXPECT_EQ(messages.shown.size(), 1);
}

// KV_PROGRAM_DIR and KV_SOURCE_DIR come from the build. Git's %cs format is the committer date as
// yyyy-MM-dd, the same form as the ini.
TEST(ReleaseDateOfTheBuild, IsInTheProgramFolderAndIsTheDateOfTheLastCommit) {
    const std::optional<QString> date = ReleaseDate(KV_PROGRAM_DIR "/predate.ini");
    ASSERT_TRUE(date);
    const ProcessResult git = RunProgram("git", {"-C", KV_SOURCE_DIR, "log", "-1", "--format=%cs"});
    // Sources without their history carry the date of their making.
    if (git.exitCode == 0) {
        EXPECT_EQ(date->toStdString(), git.out.trimmed().toStdString());
    }
}

// The previous download is older than the installed release; every release file served here is
// newer, or has no date.
const QByteArray kPrevious = Release("2014-06-19");
const QByteArray kInstalled = Release("2014-06-20");
// With kPrevious left in place the check says current, so each case's state shows whether the
// download replaced tmp.ini: due for kNew, unknown for the error page.
const QByteArray kNew = Release("2099-01-01");
const QByteArray kErrorPage = "<html><body>服务器繁忙</body></html>";

// A failure must leave the previous tmp.ini untouched and no other file behind. A body short of
// its Content-Length, a 2 MiB body (2 << 20), a silent server and a closed port all fail, while a
// 200 error page is saved, since only status and completeness are judged.
TEST(DownloadFile, SavesOnlyAWholeBodyWithASuccessStatus) {
    const struct {
        const char* name;
        std::vector<std::optional<QByteArray>> replies;  // none: connections go unanswered
        bool listening;
        QByteArray saved;    // tmp.ini afterwards; empty: the previous file
        const char* reason;  // a part of the failure's text; null on success
        QString state;
    } cases[] = {
        {"a release file", {HttpReply(200, kNew)}, true, kNew, nullptr, "due"},
        {"not found", {HttpReply(404, "no such file")}, true, {}, "404", "current"},
        {"server error", {HttpReply(500, "failed")}, true, {}, "500", "current"},
        {"an error page with success status",
         {HttpReply(200, kErrorPage)},
         true,
         kErrorPage,
         nullptr,
         "unknown"},
        {"a body cut short",
         {"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n[File1]\r\nDate=20"},
         true,
         {},
         "",
         "current"},
        {"an answer far larger than a release file",
         {HttpReply(200, QByteArray(2 << 20, ';'))},
         true,
         {},
         "",
         "current"},
        {"a server that never answers", {std::nullopt}, true, {}, "", "current"},
        {"nothing listening", {}, false, {}, "", "current"},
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
        // With no server, the port from UnusedPort had no listener when asked, so the connection
        // is refused.
        const QString url = server ? server->url("/Predate.ini")
                                   : QString("http://127.0.0.1:%1/Predate.ini").arg(UnusedPort());

        QElapsedTimer clock;
        clock.start();
        const QString failure = DownloadFile(url, folder + "tmp.ini");
        // The silent server holds its connection until the server goes, so only the download's own
        // time limit can keep that case under 20 seconds.
        EXPECT_LT(clock.elapsed(), 20000);

        if (c.reason) {
            EXPECT_FALSE(failure.isEmpty());
            // An empty reason is contained in any text, so those cases only demand some failure.
            EXPECT_TRUE(failure.contains(c.reason)) << failure.toStdString();
        } else {
            EXPECT_EQ(failure.toStdString(), "");
        }
        // An empty saved value means the previous file must remain.
        EXPECT_EQ(ReadFile(folder + "tmp.ini").toStdString(),
                  (c.saved.isEmpty() ? kPrevious : c.saved).toStdString());
        // No partial or temporary file may remain beside the two.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"predate.ini", "tmp.ini"}));
        EXPECT_EQ(Text(CheckForUpdate(folder)), c.state);
    }
}

// The first reply redirects and sets a cookie; the second request must reach the new path carrying
// it.
TEST(DownloadFile, SendsAPlainGetWithItsHeadersKeepsCookiesAndUsesNoProxy) {
    HttpServer server(
        {HttpReply(302, {}, "Location: /moved/Predate.ini\r\nSet-Cookie: visit=1; Path=/\r\n"),
         HttpReply(200, kNew)});
    QTemporaryDir dir;
    // A proxy named by the environment would refuse the connection.
    const bool proxySet = qEnvironmentVariableIsSet("http_proxy");
    const QByteArray proxy = qgetenv("http_proxy");
    // The proxy points at a free port, so any use of it would fail; the old value is restored
    // afterwards so other tests see the environment unchanged.
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(UnusedPort()));
    const QString failure =
        DownloadFile(server.url("/中药学/Predate.ini"), dir.filePath("tmp.ini"));
    if (proxySet)
        qputenv("http_proxy", proxy);
    else
        qunsetenv("http_proxy");

    EXPECT_EQ(failure.toStdString(), "");
    EXPECT_EQ(ReadFile(dir.filePath("tmp.ini")).toStdString(), kNew.toStdString());
    const QByteArrayList requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    // The non-ASCII path segment goes out as percent-encoded UTF-8.
    EXPECT_TRUE(requests[0].startsWith("GET /%E4%B8%AD%E8%8D%AF%E5%AD%A6/Predate.ini HTTP/1.1\r\n"))
        << requests[0].toStdString();
    // Each header is matched whole, between CRLFs, in the first request.
    for (const char* header : {"\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n",
                               "\r\nAccept: text/html, */*\r\n", "\r\nContent-Type: text/html\r\n"})
        EXPECT_TRUE(requests[0].contains(header)) << header;
    EXPECT_TRUE(requests[1].startsWith("GET /moved/Predate.ini HTTP/1.1\r\n"))
        << requests[1].toStdString();
    EXPECT_TRUE(requests[1].contains("\r\nCookie: visit=1\r\n")) << requests[1].toStdString();
}

// The target's folder does not exist, so saving fails and nothing is created.
TEST(DownloadFile, AFileThatCannotBeWrittenIsAFailure) {
    HttpServer server({HttpReply(200, kNew)});
    QTemporaryDir dir;
    const QString file = dir.filePath("missing/tmp.ini");
    EXPECT_NE(DownloadFile(server.url("/Predate.ini"), file).toStdString(), "");
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
