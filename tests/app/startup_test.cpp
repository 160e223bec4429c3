#include "bank_builder.h"
#include "database.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>
#include <memory>

namespace {

// Every file under `folder`, relative to it.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        files << f;
        if (QFileInfo(dir.filePath(f)).isDir())
            for (const QString& inner : filesUnder(dir.filePath(f)))
                files << f + QLatin1Char('/') + inner;
    }
    return files;
}

// The program itself, in a program folder of its own, started on a bank it cannot open.
struct Start {
    QTemporaryDir folder, runtime;
    QProcess process;
    QStringList before;
    QByteArray bank;

    void run(const std::function<void(const QString& bank)>& makeBank,
             const QStringList& environment = {}) {
        QDir(folder.path()).mkpath(QStringLiteral("data"));
        const QString program = folder.filePath(QStringLiteral("korvani"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANI_EXE), program));
        const QString bankPath = folder.filePath(QStringLiteral("data/Kv_Data.db3"));
        makeBank(bankPath);
        bank = ReadFile(bankPath);
        before = filesUnder(folder.path());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Its own single-instance lock, so that it is a first copy whatever else runs.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        if (geteuid() == 0)
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        for (const QString& variable : environment)
            env.insert(variable, QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted());
    }
};

// Without its bank the program can do nothing but say why: the message stays, past the splash
// time, until the candidate has read it, and nothing is made meanwhile.
TEST(StartUp, ABankThatCannotBeOpenedIsReportedUntilTheCandidateAnswers) {
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"missing", [](const QString&) {}},
        {"empty", [](const QString& path) { WriteFile(path, {}); }},
        {"garbage", [](const QString& path) { WriteFile(path, QByteArray(8192, 'x')); }},
        {"another key",
         [](const QString& path) {
             kv::Database db;
             db.create(path, "another key");
             db.exec(QStringLiteral("create table kemu (mz TEXT, ID TEXT)"));
         }},
    };
    std::vector<std::unique_ptr<Start>> starts;
    for (const auto& c : cases) {
        starts.push_back(std::make_unique<Start>());
        starts.back()->run(c.make);
    }
    // Twice the splash time, for all of them at once.
    starts.front()->process.waitForFinished(10000);
    for (size_t i = 0; i < starts.size(); ++i) {
        Start& s = *starts[i];
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(s.process.state(), QProcess::Running)
            << s.process.readAllStandardError().toStdString();
        s.process.kill();
        s.process.waitForFinished();
        EXPECT_EQ(filesUnder(s.folder.path()), s.before);
        EXPECT_EQ(ReadFile(s.folder.filePath(QStringLiteral("data/Kv_Data.db3"))), s.bank);
    }
}

// The splash is on the screen before anything else is made, and the main window follows when the
// splash's five seconds are up, counted from the splash's making.
TEST(StartUp, TheSplashIsPaintedFirstAndTheMainWindowFollowsAfterFiveSeconds) {
    Start start;
    start.run(
        [](const QString& bank) { BuildBankFromSource(QStringLiteral(KV_DEMO_SOURCE_DIR), bank); },
        {QStringLiteral("KORVANI_STARTUP_TRACE")});
    start.process.setReadChannel(QProcess::StandardError);
    QMap<QString, qint64> marks;
    QElapsedTimer waited;
    waited.start();
    while (!marks.contains(QStringLiteral("main-painted")) && waited.elapsed() < 30000 &&
           start.process.state() == QProcess::Running) {
        start.process.waitForReadyRead(1000);
        while (start.process.canReadLine()) {
            const QStringList mark =
                QString::fromUtf8(start.process.readLine()).trimmed().split(QLatin1Char(' '));
            if (mark.size() == 2)
                marks.insert(mark[0], mark[1].toLongLong());
        }
    }
    start.process.kill();
    start.process.waitForFinished();
    const QStringList order{QStringLiteral("splash-made"), QStringLiteral("splash-painted"),
                            QStringLiteral("main-made"), QStringLiteral("main-painted")};
    for (const QString& mark : order)
        ASSERT_TRUE(marks.contains(mark)) << mark.toStdString();
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LE(marks[order[i - 1]], marks[order[i]]) << order[i].toStdString();
    EXPECT_GE(marks[QStringLiteral("main-painted")] - marks[QStringLiteral("splash-made")],
              qint64(5000) * 1000 * 1000);
}

}  // namespace
