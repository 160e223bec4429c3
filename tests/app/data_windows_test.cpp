/*
 * Tests the backup and restore windows: the file dialog each one opens, where a backup may be
 * written, and which chosen files may replace the bank. Each test builds a ProgramFolder holding
 * the bank and takes an AppContext from it with a RecordingPresenter that logs every message
 * shown. Most tests drive a window by replacing its askSavePath or askOpenPath hook, then calling
 * browse and pressing OK through pressOk. Results are read from the recorded messages, the
 * window's fileEdit and the bytes of files on disk. The first test instead lets the real file
 * dialog open under a TemporaryHome and reads it through chooseInDialog.
 */
#include "data_windows.h"
#include "backup_restore.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <unistd.h>

#include <string>

namespace {

// Clicks every push button whose caption is the Chinese OK text, so it depends on the toolkit's
// Chinese translation; under another language nothing is clicked and no message is recorded.
void pressOk(QDialog& window) {
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("确定"))
            b->click();
}

// Reads the collected question ids through the live connection, joined by commas, e.g. "1,2" after
// rows 1 and 2 are inserted; a result proves the connection still answers queries.
QString favourite(BankConnection& dm) {
    return dm.db()
        .scalar(QStringLiteral("select group_concat(LEVEL_ID) from tbl_collect"))
        .toString();
}

// The home folder and the user's settings folder of one test, put back afterwards.
class TemporaryHome {
public:
    // Saves both variables before pointing them into the fresh temporary folder, so the dialogs'
    // starting folder and any saved settings come from there.
    TemporaryHome() : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    }
    // Runs before the member folder is removed, because members are destroyed after the destructor
    // body, so the variables never name a deleted folder.
    ~TemporaryHome() {
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    // Removed with its contents when the object is destroyed.
    QTemporaryDir home;

private:
    QByteArray oldHome_, oldConfig_;
};

// What a file dialog showed when it opened: its folder, the file it offered, its filters and the
// files it listed, each as "name/size/type/date modified".
struct DialogSeen {
    // Each holds its items joined by " | " through joined; folder is a canonical path.
    std::string folder, offered, filters, listed;
};

// Gives a std::string so gtest prints a mismatch readably, e.g. {"a", "b"} becomes "a | b".
std::string joined(const QStringList& texts) {
    return texts.join(QStringLiteral(" | ")).toStdString();
}

// Opens the window's own file dialog, waits until it lists the folder's files, notes what it
// shows and chooses the file `name` in its folder, as one types it and presses the button.
DialogSeen chooseInDialog(DataFileWindow& window, const QString& name) {
    DialogSeen seen;
    // browse does not return until the modal dialog closes, so this timer, firing inside the
    // dialog's own event loop, is the only way the test reaches the dialog.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        const auto* view =
            dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        // Waits for the dialog and for rows in its list, since the file system model fills the
        // list after the dialog shows; the test folders always hold entries, so the wait ends.
        if (!view || view->model()->rowCount(view->rootIndex()) == 0)
            return;
        poll.stop();
        // Canonical, so a folder reached through a symbolic link compares equal to the expected
        // canonical folder.
        seen.folder = dialog->directory().canonicalPath().toStdString();
        seen.offered = joined(dialog->selectedFiles());
        seen.filters = joined(dialog->nameFilters());
        QStringList listed;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            QStringList columns;
            // The first four columns are name, size, type and date modified; a folder has no size,
            // which leaves two slashes in a row in its entry.
            for (int column = 0; column < 4; ++column)
                columns << view->model()->index(row, column, view->rootIndex()).data().toString();
            listed << columns.join(u'/');
        }
        listed.sort();  // as they came, whether sorted yet or not
        seen.listed = joined(listed);
        // Typing the bare name makes the dialog resolve it against its current folder.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        static_cast<QDialog*>(dialog)->accept();  // as its button does, checks and all
    });
    poll.start(20);
    // Blocks in the dialog until the timer accepts it; by then seen is filled.
    window.browse();
    return seen;
}

// Runs once without and once with a Documents folder: both dialogs must start in Documents when it
// exists and in home otherwise, show the two filters, and list only the backup and the subfolder,
// never notes.txt.
TEST(DataFileDialogs, StartInTheDocumentsFolderOrHomeAndListTheBackups) {
    const std::string filters = "数据备份文件 (*.db3) | 所有文件 (*)";
    // The offered name: fixed prefix, eight digits of today's date and the .db3 suffix.
    const QString name = QStringLiteral("Korvani医药软件数据备份") +
                         QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                         QStringLiteral(".db3");
    ProgramFolder program;
    RecordingPresenter messages;
    AppContext app = program.context(messages);
    for (const bool documents : {false, true}) {
        SCOPED_TRACE(documents ? "with a documents folder" : "without a documents folder");
        // A new home each round, so the second round starts from an empty home and settings
        // folder.
        TemporaryHome home;
        QString folder = home.home.path();
        if (documents)
            folder += QStringLiteral("/Documents");
        // mkpath also creates Documents; the subfolder makes the listing include a folder row.
        QDir().mkpath(folder + QStringLiteral("/旧备份"));
        // Only after the folders exist, since canonicalPath of a missing path is empty.
        folder = QDir(folder).canonicalPath();
        const QString earlier = QStringLiteral("Korvani医药软件数据备份20240101.db3");
        const QString bank = folder + QLatin1Char('/') + earlier;
        // Four bytes, matching the size column in the expected listing.
        WriteFile(bank, "bank");
        WriteFile(folder + QStringLiteral("/notes.txt"), "notes");
        // The backups and the folders alone; sizes, types and dates in Chinese, whatever the
        // system's locale.
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        const auto modified = [&](const QString& path) {
            return chinese.toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
        };
        // In the order chooseInDialog sorts them, so the backup, whose name starts with an ASCII
        // letter, comes before the Chinese-named folder.
        const std::string listed = joined(
            {earlier + QStringLiteral("/4 字节/") +
                 QMimeDatabase().mimeTypeForFile(bank).comment() + QLatin1Char('/') +
                 modified(bank),
             QStringLiteral("旧备份//文件夹/") + modified(folder + QStringLiteral("/旧备份"))});

        BackupWindow backup(app);
        const QString offered = folder + QLatin1Char('/') + name;
        const DialogSeen saved = chooseInDialog(backup, name);
        EXPECT_EQ(saved.folder, folder.toStdString());
        EXPECT_EQ(saved.offered, offered.toStdString());
        EXPECT_EQ(saved.filters, filters);
        EXPECT_EQ(saved.listed, listed);
        // The box gets the chosen name as a full path in the dialog's folder.
        EXPECT_EQ(backup.fileEdit->text(), offered);

        RestoreWindow restore(app);
        // The open dialog's offered file is not checked, only its folder, filters and listing.
        const DialogSeen opened = chooseInDialog(restore, earlier);
        EXPECT_EQ(opened.folder, folder.toStdString());
        EXPECT_EQ(opened.filters, filters);
        EXPECT_EQ(opened.listed, listed);
        EXPECT_EQ(restore.fileEdit->text(), bank);
    }
}

// With the save dialog replaced: OK with an empty path only prompts; browse passes the dated name
// and shows the returned path; OK copies the bank byte for byte; a second copy overwrites; a
// folder that does not exist reports failure.
TEST(Backup, OffersTheDatedNameAndOverwritesAnEarlierBackup) {
    ProgramFolder folder("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (7,1);");
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    BackupWindow window(app);
    QString offered;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("备份"));
    // The returned target has no .db3 suffix, and the backup is still written there.
    window.askSavePath = [&](const QString& name) {
        offered = name;
        return target;
    };

    // Nothing chosen yet, so the box is empty and nothing is written.
    pressOk(window);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("info: 请选择备份路径！")});

    window.browse();
    // Only the file name is compared; the folder part depends on the environment.
    EXPECT_EQ(QFileInfo(offered).fileName(),
              QStringLiteral("Korvani医药软件数据备份") +
                  QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                  QStringLiteral(".db3"));
    EXPECT_EQ(window.fileEdit->text(), target);
    pressOk(window);
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 备份成功！"));
    EXPECT_EQ(ReadFile(target), ReadFile(folder.dm->databasePath()));

    // A second backup under the same name replaces the first without asking.
    folder.dm->db().exec(
        QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (8,1)"));
    window.browse();
    pressOk(window);
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 备份成功！"));
    EXPECT_EQ(ReadFile(target), ReadFile(folder.dm->databasePath()));

    window.askSavePath = [&](const QString&) {
        // Its parent folders do not exist, so writing the copy fails.
        return elsewhere.filePath(QStringLiteral("no/such/folder/x"));
    };
    window.browse();
    pressOk(window);
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 备份失败，请重试！"));
}

// The files in `dir` and the folders below it.
std::string filesUnder(const QString& dir) {
    // Hidden files too, full paths, sorted: any file a refused backup leaves behind, a temporary
    // or journal included, changes the result.
    QStringList files;
    for (QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    files.sort();
    return joined(files);
}

// The program folder goes with an uninstall, and whatever was saved in it.
TEST(Backup, RefusesTheBankItselfAndAnyPlaceInTheProgramFolder) {
    // Seven targets each name the bank or a place in the program folder in another way: through
    // "..", through a linked alias of the data folder, through a hard link outside, at the
    // folder's top, in a subfolder, through a link to the whole folder from outside, and through
    // ".." inside that link. Each must end in the failure message with the bank's bytes and the
    // folder's files unchanged.
    ProgramFolder folder("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (7,1);");
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    const QString bank = folder.dm->databasePath();
    // Creates the subfolder so the images targets fail for their place, not for a missing parent.
    QDir(folder.dir.path()).mkpath(QStringLiteral("images"));
    ASSERT_TRUE(QFile::link(folder.dir.filePath(QStringLiteral("data")),
                            folder.dir.filePath(QStringLiteral("alias"))));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(folder.dir.path(), elsewhere.filePath(QStringLiteral("program"))));
    const QString hardLink = elsewhere.filePath(QStringLiteral("hard.db3"));
    // A hard link shares the bank's file, so its path alone does not show that it is the bank.
    ASSERT_EQ(link(QFile::encodeName(bank).constData(), QFile::encodeName(hardLink).constData()),
              0);
    const QByteArray before = ReadFile(bank);
    const std::string present = filesUnder(folder.dir.path());

    BackupWindow window(app);
    for (const QString& target : {
             folder.dir.filePath(QStringLiteral("data/../data/Kv_Data.db3")),
             folder.dir.filePath(QStringLiteral("alias/Kv_Data.db3")),
             hardLink,
             folder.dir.filePath(QStringLiteral("备份.db3")),
             folder.dir.filePath(QStringLiteral("images/备份.db3")),
             elsewhere.filePath(QStringLiteral("program/备份.db3")),
             elsewhere.filePath(QStringLiteral("program/images/../备份.db3")),
         }) {
        SCOPED_TRACE(target.toStdString());
        // Captures the loop's target by reference; browse reads it within the same pass, while it
        // is still alive.
        window.askSavePath = [&](const QString&) { return target; };
        window.browse();
        pressOk(window);
        EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 备份失败，请重试！"));
        EXPECT_EQ(ReadFile(bank), before);
        EXPECT_EQ(filesUnder(folder.dir.path()), present);
    }

    // The connection still writes to the file in place.
    folder.dm->db().exec(
        QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (8,1)"));
    kv::Database fromDisk;
    fromDisk.open(bank, QByteArray(kBankKey));
    EXPECT_EQ(fromDisk.scalar(QStringLiteral("select group_concat(LEVEL_ID) from tbl_collect"))
                  .toString(),
              QStringLiteral("7,8"));
}

TEST(Restore, OnlyAChosenBankOfThisProgramReplacesTheBank) {
    // Restore accepts only a file chosen in the dialog, whose path has the phrase in some folder,
    // and which opens as a bank with this program's key; anything else leaves the bank file and
    // the connection as they were.
    ProgramFolder folder("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (1,1);");
    RecordingPresenter messages;
    AppContext app = folder.context(messages);

    // A real backup, taken before the user collected question 2.
    const QString phraseFolder = folder.dir.filePath(QStringLiteral("Korvani医药软件数据备份"));
    QDir().mkpath(phraseFolder);
    const QString backup = phraseFolder + QStringLiteral("/mybank.db3");
    // The copy holds only question 1; adding 2 afterwards makes a successful restore show "1".
    ASSERT_TRUE(BackupBank(folder.dm->databasePath(), backup));
    folder.dm->db().exec(
        QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (2,1)"));

    const QString garbage = folder.dir.filePath(QStringLiteral("Korvani医药软件数据备份1.db3"));
    // 8192 bytes of 'x': the name passes the phrase check, but the file is no database.
    WriteFile(garbage, QByteArray(8192, 'x'));
    const QString otherKey = folder.dir.filePath(QStringLiteral("Korvani医药软件数据备份2.db3"));
    {
        kv::Database db;
        // A real database under a different key, so only the key check can refuse it.
        db.create(otherKey, "another key");
        db.exec(QStringLiteral("create table kemu (mz, ID)"));
    }
    const QString outsider = folder.dir.filePath(QStringLiteral("mybank.db3"));
    // A good copy, but its path lacks the phrase, so the name check refuses it.
    ASSERT_TRUE(BackupBank(folder.dm->databasePath(), outsider));

    RestoreWindow window(app);
    QString answer;
    window.askOpenPath = [&] { return answer; };
    const QByteArray before = ReadFile(folder.dm->databasePath());

    // The name check looks at the whole path: outside a folder holding the phrase it refuses.
    answer = outsider;
    window.browse();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 请恢复您备份的文件！"));
    // A refused choice leaves the box empty.
    EXPECT_TRUE(window.fileEdit->text().isEmpty());

    // A path typed into the box, never chosen in the dialog, is not restored.
    window.fileEdit->setText(backup);
    pressOk(window);
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 恢复失败，请重试!"));

    for (const QString& bad : {garbage, otherKey}) {
        answer = bad;
        window.browse();
        // Both bad files pass the name check and reach the box; the failure shows only at OK.
        EXPECT_EQ(window.fileEdit->text(), bad);
        pressOk(window);
        EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 恢复失败，请重试!"));
        EXPECT_EQ(ReadFile(folder.dm->databasePath()), before);
        EXPECT_EQ(favourite(*folder.dm), QStringLiteral("1,2"));  // still connected and usable
    }
    // Failed restores leave no extra file beside the bank in the data folder.
    EXPECT_EQ(QDir(folder.dir.filePath(QStringLiteral("data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Kv_Data.db3")});

    answer = backup;  // its folder holds the phrase, the file name does not
    window.browse();
    pressOk(window);
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 成功恢复数据！"));
    // The live connection now reads the restored data: question 2 is gone.
    EXPECT_EQ(favourite(*folder.dm), QStringLiteral("1"));
    EXPECT_EQ(QDir(folder.dir.filePath(QStringLiteral("data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Kv_Data.db3")});
}

}  // namespace
