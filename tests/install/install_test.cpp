// The install for one user, into a home of its own: where the desktop finds the program, the
// launcher that starts it, and the candidate's bank across installs and the uninstall.

#include "bank_connection.h"
#include "database.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test installs from one shared copy of the program folder into its own temporary home, then
// inspects the files under ~/.local/share and ~/.local/bin.
class Install : public ::testing::Test {
protected:
    // The program folder the build lays out, with a bank as the build makes it: the build's own
    // may hold what a candidate did with ./run.
    static void SetUpTestSuite() {
        // The copy is made once for the suite and deleted in TearDownTestSuite. Tests only read it
        // as the install source.
        programCopy_ = new QTemporaryDir;
        const QString copy = programCopy_->path();
        ASSERT_EQ(RunProgram(QStringLiteral("cp"),
                             {QStringLiteral("-a"), QStringLiteral(KV_PROGRAM_DIR "/."), copy})
                      .exitCode,
                  0);
        // Replaces whatever bank the build folder holds with one freshly made by "kvbank create".
        // ReadFile(shippedBank()) is then a fixed reference that an installed bank can be compared
        // with byte for byte.
        QFile::remove(copy + QStringLiteral("/data/Kv_Data.db3"));
        const ProcessResult made =
            RunProgram(QStringLiteral(KVBANK_EXE),
                       {QStringLiteral("create"), copy + QStringLiteral("/data/Kv_Data.db3")});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }
    static void TearDownTestSuite() { delete programCopy_; }
    static QString programFolder() { return programCopy_->path(); }
    static QString shippedBank() { return programFolder() + QStringLiteral("/data/Kv_Data.db3"); }
    static inline QTemporaryDir* programCopy_ = nullptr;

    // Setting HOME and unsetting XDG_DATA_HOME makes the scripts install under this test's
    // home_/.local/share.
    void SetUp() override {
        // Each test runs in a process of its own: its environment is the installation's.
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        // As root, QtWebEngine needs its sandbox disabled before the program can start.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    // Runs one of the source tree's scripts through bash, with its output and exit code captured.
    static ProcessResult script(const char* name, const QStringList& args = {}) {
        return RunProgram(
            QStringLiteral("bash"),
            QStringList{QStringLiteral(KV_SOURCE_DIR "/scripts/") + QLatin1String(name)} + args);
    }
    static ProcessResult install() {
        return script("install", {QStringLiteral("--from"), programFolder()});
    }

    QString share(const QString& path) const {
        return home_.filePath(QStringLiteral(".local/share/") + path);
    }
    QString folder() const { return share(QStringLiteral("korvani")); }
    QString bank() const { return folder() + QStringLiteral("/data/Kv_Data.db3"); }
    QString launcher() const { return home_.filePath(QStringLiteral(".local/bin/korvani")); }
    QString entry() const { return share(QStringLiteral("applications/korvani.desktop")); }
    // Returns the names of the hicolor size folders (e.g. "48x48") that hold apps/korvani.png. It
    // is empty once the icons are uninstalled.
    QStringList icons() const {
        QStringList found;
        const QDir hicolor(share(QStringLiteral("icons/hicolor")));
        for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(hicolor.filePath(size + QStringLiteral("/apps/korvani.png"))))
                found << size;
        return found;
    }

    // Every path under the home, one a line; the folder of pictures images/ links to, whose name
    // each install makes anew, as "<pictures>".
    std::string entries() const {
        // An empty target, when images is not a link, leaves the paths unchanged.
        const QString pictures = QFileInfo(folder() + QStringLiteral("/images")).symLinkTarget();
        QStringList found;
        QDirIterator it(home_.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString path = it.next();
            // Replaces the per-install folder name with a fixed marker, so that two snapshots
            // taken around an install can be compared.
            if (!pictures.isEmpty() && path.startsWith(pictures))
                path.replace(0, pictures.size(), QStringLiteral("<pictures>"));
            found << path;
        }
        // QDirIterator gives no fixed order, so the paths are sorted before they are joined.
        found.sort();
        return found.join(u'\n').toStdString();
    }

    // The candidate's own data in the installed bank, opened on `db`; its bytes with it.
    QByteArray addFavourite(kv::Database& db) {
        // Leaves db open on the installed bank. Test 439 relies on this to hold the bank while the
        // installer runs.
        db.open(bank(), QByteArray(kBankKey));
        db.exec(
            QStringLiteral("insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) "
                           "values (1,1,10,1)"));
        return ReadFile(bank());
    }

    // Opening with kBankKey and counting tbl_collect both checks that the file is a readable bank
    // and measures the candidate's data in it.
    static qint64 favourites(const QString& path) {
        kv::Database db;
        db.open(path, QByteArray(kBankKey));
        return db.scalar(QStringLiteral("select count(*) from tbl_collect")).toLongLong();
    }

    // A space in the home's name: the desktop entry must quote the program's path.
    QTemporaryDir home_{QDir::tempPath() + QStringLiteral("/a home-XXXXXX")};
    // Separate runtime folder, set as XDG_RUNTIME_DIR in SetUp.
    QTemporaryDir runtime_;
};

TEST_F(Install, TheDesktopFindsTheProgramAndTheLauncherStartsItOnItsBank) {
    const ProcessResult r = install();
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    for (const char* program : {"korvani", "kvbank", "calc"})
        EXPECT_TRUE(QFileInfo(folder() + QLatin1Char('/') + QLatin1String(program)).isExecutable())
            << program;
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/images/Splash.jpg")).isFile());
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/js/chart.min.js")).isFile());
    EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/log")).isDir());
    // A first install puts down the shipped bank unchanged.
    EXPECT_EQ(ReadFile(bank()), ReadFile(shippedBank()));

    // desktop-file-validate must accept the entry with no warnings at all, not just exit 0.
    const ProcessResult valid = RunProgram(QStringLiteral("desktop-file-validate"), {entry()});
    EXPECT_EQ(valid.exitCode, 0);
    EXPECT_EQ(valid.out + valid.err, QString());
    const QString text = QString::fromUtf8(ReadFile(entry()));
    // Each line must appear exactly. Exec is quoted because home_'s name contains a space.
    for (const QString& line :
         {QStringLiteral("Name=Korvani"), QStringLiteral("Name[zh_CN]=Korvani 医药题库"),
          QStringLiteral("Icon=korvani"), QStringLiteral("Categories=Education;"),
          QStringLiteral("Exec=\"%1/korvani\"").arg(folder())})
        EXPECT_TRUE(text.split(QLatin1Char('\n')).contains(line)) << line.toStdString();

    // Every size of the icon theme the painter makes, each picture of its folder's size.
    const QStringList sizes = icons();
    // These four sizes are required, and any further size found must hold an image of that size
    // too.
    for (const char* size : {"16x16", "32x32", "48x48", "256x256"})
        EXPECT_TRUE(sizes.contains(QLatin1String(size))) << size;
    for (const QString& size : sizes) {
        const QSize pixels = QImageReader(share(QStringLiteral("icons/hicolor/") + size +
                                                QStringLiteral("/apps/korvani.png")))
                                 .size();
        // A folder named "48x48" must hold a 48 × 48 picture.
        EXPECT_EQ(QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height()), size);
    }

    // Through the link on PATH and from another folder, the program finds its own folder.
    EXPECT_EQ(QFileInfo(launcher()).symLinkTarget(), folder() + QStringLiteral("/korvani"));
    QTemporaryDir elsewhere;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With this variable set, the program reports on stderr, as a line starting "main-painted ",
    // that its main window was painted.
    env.insert(QStringLiteral("KORVANI_STARTUP_TRACE"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    // Starting from an unrelated working directory shows the program finds its folder through the
    // launcher link, not the current directory.
    program.setWorkingDirectory(elsewhere.path());
    program.setReadChannel(QProcess::StandardError);
    program.start(launcher(), {});
    ASSERT_TRUE(program.waitForStarted());
    // The main window is made only once the bank is open; a bank it cannot open is a message.
    bool opened = false;
    QElapsedTimer waited;
    waited.start();
    // Waits at most 30 s, reading a line at a time, and stops early if the program exits, for
    // example on a bank it cannot open.
    while (!opened && waited.elapsed() < 30000 && program.state() == QProcess::Running) {
        program.waitForReadyRead(1000);
        while (program.canReadLine())
            opened = opened || program.readLine().startsWith("main-painted ");
    }
    EXPECT_TRUE(opened);

    // Not over a running program: its bank stays as it is.
    const QByteArray before = ReadFile(bank());
    // A reinstall while the program runs must exit 1 and ask the user to close it. The program is
    // killed only after that check.
    const ProcessResult again = install();
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("close it"))) << again.err.toStdString();
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(ReadFile(bank()), before);
}

TEST_F(Install, AgainKeepsTheCandidatesBankAndTheUninstallKeepsACopy) {
    ASSERT_EQ(install().exitCode, 0);
    // The Database lives only inside the lambda, so the bank is closed before the reinstall reads
    // it.
    const QByteArray withFavourite = [&] {
        kv::Database db;
        return addFavourite(db);
    }();

    const ProcessResult again = install();
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The reinstall must say that it kept the bank, give its path, and mention favourites.
    EXPECT_TRUE(again.out.contains(QStringLiteral("kept your question bank ") + bank()))
        << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("favourites")));
    EXPECT_EQ(ReadFile(bank()), withFavourite);

    // Uninstalling removes the folder, the launcher link, the desktop entry and every icon size.
    const ProcessResult removed = script("uninstall");
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder()));
    EXPECT_FALSE(QFileInfo(launcher()).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_EQ(icons(), QStringList());

    // The copy is where the output says, under a name the program's restore accepts.
    const QStringList kept =
        QDir(home_.path()).entryList({QStringLiteral("Korvani医药软件数据备份-*")}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
    const QString copy = home_.filePath(kept.first() + QStringLiteral("/Kv_Data.db3"));
    EXPECT_TRUE(removed.out.contains(home_.filePath(kept.first()))) << removed.out.toStdString();
    // The copy is the candidate's bank byte for byte, and it still opens with kBankKey and holds
    // the one favourite.
    EXPECT_EQ(ReadFile(copy), withFavourite);
    EXPECT_EQ(favourites(copy), 1);
}

TEST_F(Install, OverABankItCannotReadKeepsThatBankAside) {
    ASSERT_EQ(install().exitCode, 0);
    // 8192 bytes of 'x' cannot be opened as a bank.
    const QByteArray unreadable(8192, 'x');
    WriteFile(bank(), unreadable);

    const ProcessResult again = install();
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The unreadable bank is moved aside within data as Kv_Data.db3.kept-* and named in the
    // output, and a fresh bank with no favourites takes its place.
    const QStringList kept = QDir(folder() + QStringLiteral("/data"))
                                 .entryList({QStringLiteral("Kv_Data.db3.kept-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(again.out.contains(kept.first())) << again.out.toStdString();
    EXPECT_EQ(ReadFile(folder() + QStringLiteral("/data/") + kept.first()), unreadable);
    EXPECT_EQ(favourites(bank()), 0);
}

TEST_F(Install, StopsAndChangesNothingWhileAnotherProgramWritesToTheBank) {
    ASSERT_EQ(install().exitCode, 0);
    // This test is the other program: the installer reads the bank in a process of its own.
    kv::Database other;
    const QByteArray withFavourite = addFavourite(other);
    const std::string installed = entries();
    // The program's inode before the attempt. A replaced file would get a new inode even if its
    // contents were the same.
    struct stat program {};
    ASSERT_EQ(stat(QFile::encodeName(folder() + QStringLiteral("/korvani")).constData(), &program),
              0);

    // The exclusive lock stops the installer's own process from reading the bank. ROLLBACK
    // releases it once the install has returned.
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    const ProcessResult busy = install();
    other.exec(QStringLiteral("ROLLBACK"));

    EXPECT_EQ(busy.exitCode, 1);
    EXPECT_TRUE(busy.err.contains(QStringLiteral("nothing was changed"))) << busy.err.toStdString();
    // The same sorted listing as before shows that no kept copy, temporary or partial file was
    // left.
    EXPECT_EQ(entries(), installed);  // nothing set aside, nothing left behind
    EXPECT_EQ(ReadFile(bank()), withFavourite);
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(folder() + QStringLiteral("/korvani")).constData(), &after),
              0);
    // The same inode means the installed program was not replaced.
    EXPECT_EQ(after.st_ino, program.st_ino);
}

TEST_F(Install, WritesThroughNoLinkPlantedWhereItWrites) {
    // Links at the names beside its files that an install once wrote to, each to a file of its
    // own that must stay as it is.
    const QString planted[] = {
        folder() + QStringLiteral("/korvani.new"),
        folder() + QStringLiteral("/data/Kv_Data.db3.new"),
        folder() + QStringLiteral("/images.new"),
        entry() + QStringLiteral(".new"),
        share(QStringLiteral("icons/hicolor/48x48/apps/korvani.png.new")),
    };
    for (std::size_t i = 0; i < std::size(planted); ++i) {
        const QString victim = home_.filePath(QStringLiteral("victim-%1").arg(i));
        WriteFile(victim, "not the installer's");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(planted[i]).path()));
        // QFile::link(target, link): each planted name is a symbolic link to its own victim file
        // in the home.
        ASSERT_TRUE(QFile::link(victim, planted[i]));
    }

    const ProcessResult r = install();
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Every victim keeps its text, yet the install still wrote a real bank and desktop entry.
    for (std::size_t i = 0; i < std::size(planted); ++i)
        EXPECT_EQ(ReadFile(home_.filePath(QStringLiteral("victim-%1").arg(i))),
                  "not the installer's")
            << planted[i].toStdString();
    EXPECT_EQ(ReadFile(bank()), ReadFile(shippedBank()));
    EXPECT_TRUE(QString::fromUtf8(ReadFile(entry())).startsWith(QStringLiteral("[Desktop Entry]")));
}

TEST_F(Install, RefusesWhileKorvaniRunsHoweverItsFolderIsReached) {
    // The link is made before the install, so at first it points at a folder that does not exist
    // yet.
    ASSERT_TRUE(QFile::link(share(QStringLiteral("korvani")),
                            home_.filePath(QStringLiteral("linked-folder"))));
    // Creates .local/share so that linked-share points at an existing folder.
    ASSERT_TRUE(QDir().mkpath(share({})));
    ASSERT_TRUE(QFile::link(share({}), home_.filePath(QStringLiteral("linked-share"))));
    const struct {
        const char* name;
        const char* dataHome;  // XDG_DATA_HOME under the home, or none
        const char* program;   // the program started, under the home
    } cases[] = {
        {"started through a link to its folder", nullptr, "linked-folder/korvani"},
        {"installed into a data home reached through a link", "linked-share",
         ".local/share/korvani/korvani"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With XDG_DATA_HOME set to linked-share, the install goes through the link into the same
        // .local/share/korvani that the program is started from directly.
        if (c.dataHome)
            qputenv("XDG_DATA_HOME", home_.filePath(QLatin1String(c.dataHome)).toUtf8());
        else
            qunsetenv("XDG_DATA_HOME");
        ASSERT_EQ(install().exitCode, 0);

        QProcess program;
        program.start(home_.filePath(QLatin1String(c.program)), {});
        ASSERT_TRUE(program.waitForStarted());
        // Both the install and the uninstall must detect the running program, whichever path
        // reached its folder, and refuse with "close it".
        for (const ProcessResult& refused : {install(), script("uninstall")}) {
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_TRUE(refused.err.contains(QStringLiteral("close it")))
                << refused.err.toStdString();
        }
        program.kill();
        program.waitForFinished();
    }
}

TEST_F(Install, LeavesNoTemporaryWhenDoneOrStopped) {
    ASSERT_EQ(install().exitCode, 0);
    const std::string installed = entries();
    // A strip that stops there, so that the install can be stopped while it strips.
    QTemporaryDir tools;
    const QString strip = tools.filePath(QStringLiteral("strip"));
    const QString stripping = tools.filePath(QStringLiteral("stripping"));
    WriteFile(strip,
              QStringLiteral("#!/bin/sh\ntouch '%1'\nexec sleep 60\n").arg(stripping).toUtf8());
    ASSERT_TRUE(QFile::setPermissions(strip, QFile::ReadOwner | QFile::ExeOwner));

    const struct {
        const char* name;
        bool stopWhileStripping;  // as Ctrl-C in its terminal does
    } cases[] = {{"installed again", false}, {"stopped while stripping", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess again;
        if (c.stopWhileStripping) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PATH"),
                       tools.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
            again.setProcessEnvironment(env);
        }
        // Puts bash in its own process group, so that a signal sent to the negative pid reaches
        // the script and its children, as Ctrl-C does.
        again.setChildProcessModifier([] { setpgid(0, 0); });
        again.start(QStringLiteral("bash"), {QStringLiteral(KV_SOURCE_DIR "/scripts/install"),
                                             QStringLiteral("--from"), programFolder()});
        ASSERT_TRUE(again.waitForStarted());
        if (c.stopWhileStripping) {
            QElapsedTimer waited;
            waited.start();
            // Polls every 20 ms until the marker appears, 30 s pass, or the script ends.
            while (!QFileInfo::exists(stripping) && waited.elapsed() < 30000 &&
                   !again.waitForFinished(20)) {
            }
            ASSERT_TRUE(QFileInfo::exists(stripping)) << again.readAllStandardError().toStdString();
            kill(-pid_t(again.processId()), SIGINT);
        }
        ASSERT_TRUE(again.waitForFinished(60000));
        // 130 is 128 plus SIGINT's number 2, the shell's exit status after an interrupt.
        EXPECT_EQ(again.exitCode(), c.stopWhileStripping ? 130 : 0)
            << again.readAllStandardError().toStdString();
        // Whether it finished or was stopped, the home is exactly as after the first install, and
        // the pictures the install links to are still in place.
        EXPECT_EQ(entries(), installed);
        EXPECT_TRUE(QFileInfo(folder() + QStringLiteral("/images/Splash.jpg")).isFile());
    }
}

}  // namespace
