#include "data_windows.h"
#include "backup_restore.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <unistd.h>

namespace {

void pressOk(QDialog& window) {
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("确定"))
            b->click();
}

QString favourite(TDm_Sqlite& dm) {
    return dm.db()
        .scalar(QStringLiteral("select group_concat(LEVEL_ID) from tbl_collect"))
        .toString();
}

TEST(Backup, OffersTheDatedNameAndOverwritesAnEarlierBackup) {
    ProgramFolder folder("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (7,1);");
    RecordingPresenter messages;
    TFrm_data_bak window;
    QString offered;
    const QString target = folder.dir.filePath(QStringLiteral("备份"));
    window.askSavePath = [&](const QString& name) {
        offered = name;
        return target;
    };

    pressOk(window);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("info: 请选择备份路径！")});

    window.browse();
    EXPECT_EQ(offered, QStringLiteral("Korvani医药软件数据备份") +
                           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(window.Edit1->text(), target);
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
        return folder.dir.filePath(QStringLiteral("no/such/folder/x"));
    };
    window.browse();
    pressOk(window);
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 备份失败，请重试！"));
}

TEST(Backup, RefusesTheBankItselfUnderAnyName) {
    ProgramFolder folder("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (7,1);");
    RecordingPresenter messages;
    const QString bank = folder.dm->databasePath();
    ASSERT_TRUE(QFile::link(folder.dir.filePath(QStringLiteral("data")),
                            folder.dir.filePath(QStringLiteral("alias"))));
    const QString hardLink = folder.dir.filePath(QStringLiteral("hard.db3"));
    ASSERT_EQ(link(QFile::encodeName(bank).constData(), QFile::encodeName(hardLink).constData()),
              0);
    const QByteArray before = ReadFile(bank);

    TFrm_data_bak window;
    for (const QString& target :
         {folder.dir.filePath(QStringLiteral("data/../data/Kv_Data.db3")),
          folder.dir.filePath(QStringLiteral("alias/Kv_Data.db3")), hardLink}) {
        SCOPED_TRACE(target.toStdString());
        window.askSavePath = [&](const QString&) { return target; };
        window.browse();
        pressOk(window);
        EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 备份失败，请重试！"));
        EXPECT_EQ(ReadFile(bank), before);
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
    ProgramFolder folder("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (1,1);");
    RecordingPresenter messages;

    // A real backup, taken before the user collected question 2.
    const QString phraseFolder = folder.dir.filePath(QStringLiteral("Korvani医药软件数据备份"));
    QDir().mkpath(phraseFolder);
    const QString backup = phraseFolder + QStringLiteral("/mybank.db3");
    ASSERT_TRUE(BackupBank(folder.dm->databasePath(), backup));
    folder.dm->db().exec(
        QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (2,1)"));

    const QString garbage = folder.dir.filePath(QStringLiteral("Korvani医药软件数据备份1.db3"));
    WriteFile(garbage, QByteArray(8192, 'x'));
    const QString otherKey = folder.dir.filePath(QStringLiteral("Korvani医药软件数据备份2.db3"));
    {
        kv::Database db;
        db.create(otherKey, "another key");
        db.exec(QStringLiteral("create table kemu (mz, ID)"));
    }
    const QString outsider = folder.dir.filePath(QStringLiteral("mybank.db3"));
    ASSERT_TRUE(BackupBank(folder.dm->databasePath(), outsider));

    TFrm_data_huiF window;
    QString answer;
    window.askOpenPath = [&] { return answer; };
    const QByteArray before = ReadFile(folder.dm->databasePath());

    // The name check looks at the whole path: outside a folder holding the phrase it refuses.
    answer = outsider;
    window.browse();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 请恢复您备份的文件！"));
    EXPECT_TRUE(window.Edit1->text().isEmpty());

    // A path typed into the box, never chosen in the dialog, is not restored.
    window.Edit1->setText(backup);
    pressOk(window);
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 恢复失败，请重试!"));

    for (const QString& bad : {garbage, otherKey}) {
        answer = bad;
        window.browse();
        EXPECT_EQ(window.Edit1->text(), bad);
        pressOk(window);
        EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 恢复失败，请重试!"));
        EXPECT_EQ(ReadFile(folder.dm->databasePath()), before);
        EXPECT_EQ(favourite(*folder.dm), QStringLiteral("1,2"));  // still connected and usable
    }
    EXPECT_EQ(QDir(folder.dir.filePath(QStringLiteral("data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Kv_Data.db3")});

    answer = backup;  // its folder holds the phrase, the file name does not
    window.browse();
    pressOk(window);
    EXPECT_EQ(messages.shown.last(), QStringLiteral("info: 成功恢复数据！"));
    EXPECT_EQ(favourite(*folder.dm), QStringLiteral("1"));
    EXPECT_EQ(QDir(folder.dir.filePath(QStringLiteral("data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("Kv_Data.db3")});
}

}  // namespace
