/*
 * Tests `ProcessLogAt` with an injected clock from `clockOf`. Each message becomes one line: the
 * stamp "yyyy-MM-dd HH:mm:ss", two spaces, the message unchanged, then CRLF. The line goes into
 * "log/<date>Log.txt" under the given folder. The clock is read once for the stamp and once for
 * the file name. A missing log folder makes the write throw and is not created.
 */
#include "process_log.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// A clock that gives the listed moments in turn.
Clock clockOf(QList<QDateTime> moments) {
    // The mutable lambda owns its copy of the list. Each call takes the front moment until one is
    // left, which then repeats forever.
    return
        [moments]() mutable { return moments.size() > 1 ? moments.takeFirst() : moments.first(); };
}

QDateTime at(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

TEST(ProcessLog, WritesOneStampedLinePerMessageIntoTheDaysFile) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    QDir(folder).mkdir(QStringLiteral("log"));

    ProcessLogAt(folder, QStringLiteral("Load Image\\Splash.png failed!"),
                 clockOf({at("2014-05-06T13:04:05")}));
    // The embedded LF is written as is; only the line ending is CRLF.
    ProcessLogAt(folder, QStringLiteral("两行\n消息"), clockOf({at("2014-05-06T13:04:06")}));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("log/2014-05-06Log.txt")),
              QByteArray("2014-05-06 13:04:05  Load Image\\Splash.png failed!\r\n"
                         "2014-05-06 13:04:06  两行\n消息\r\n"));

    // The clock is read twice: a line stamped just before midnight can land in the next day's file.
    ProcessLogAt(folder, QStringLiteral("midnight"),
                 clockOf({at("2014-05-06T23:59:59"), at("2014-05-07T00:00:00")}));
    // The first reading, 23:59:59, stamps the line; the second, 00:00:00, names the file, so the
    // line lands in the 2014-05-07 file.
    EXPECT_EQ(ReadFile(folder + QStringLiteral("log/2014-05-07Log.txt")),
              QByteArray("2014-05-06 23:59:59  midnight\r\n"));
}

TEST(ProcessLog, AMissingLogFolderIsNotCreatedAndTheWriteFails) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    EXPECT_THROW(ProcessLogAt(folder, QStringLiteral("x"), clockOf({at("2014-05-06T13:04:05")})),
                 std::runtime_error);
    EXPECT_FALSE(QDir(folder + QStringLiteral("log")).exists());
}

}  // namespace
