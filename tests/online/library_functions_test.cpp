/*
 * Tests the lazy loading of shared libraries. It reads /proc/self/maps to see that the transfer
 * library appears only after the first download and the driver manager only after the first
 * feedback send. It also checks that binding a missing library or symbol fails, leaves the slot
 * null and names the culprit in failure().
 */
#include "library_functions.h"
#include "feedback_remote.h"
#include "http_server.h"
#include "update_check.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The leading slash in the fragment keeps it from matching a longer library name that ends in the
// same text.
bool Mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

TEST(LibraryFunctions, TheTransferAndDriverManagerLibrariesOpenAtTheirFirstUse) {
    // These hold only if nothing earlier in this process opened either library.
    EXPECT_FALSE(Mapped("/libcurl.so"));
    EXPECT_FALSE(Mapped("/libodbc.so"));

    HttpServer server({HttpReply(200, "[File1]\r\nDate=2099-01-01\r\n")});
    QTemporaryDir dir;
    EXPECT_EQ(DownloadFile(server.url("/Predate.ini"), dir.filePath("tmp.ini")).toStdString(), "");
    EXPECT_TRUE(Mapped("/libcurl.so"));
    EXPECT_FALSE(Mapped("/libodbc.so"));

    // The driver does not exist, so the send fails, yet opening the driver manager to try is
    // enough to map it.
    EXPECT_NE(SendFeedback(QStringLiteral("Driver=KorvaniNoSuchDriver"), {}).toStdString(), "");
    EXPECT_TRUE(Mapped("/libodbc.so"));
}

TEST(LibraryFunctions, AMissingLibraryOrFunctionIsNamed) {
    const struct {
        const char* library;
        int version;
        const char* function;
    } cases[] = {
        {"korvani-no-such-library", 1, "curl_easy_init"},
        {"curl", 4, "curl_no_such_function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        LibraryFunctions library(QString::fromLatin1(c.library), c.version);
        void (*slot)() = nullptr;
        EXPECT_FALSE(library.bind(slot, c.function));
        EXPECT_EQ(slot, nullptr);
        const QString failure = library.failure();
        EXPECT_TRUE(failure.contains(QLatin1String(c.library)) ||
                    failure.contains(QLatin1String(c.function)))
            << failure.toStdString();
    }
}

}  // namespace
