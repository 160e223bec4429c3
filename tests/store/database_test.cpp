/*
 * Tests the encrypted bank store from the outside: a new bank is unreadable without its key,
 * broken files fail to open with the file and a reason and stay untouched, the program folder's
 * bank is opened but never created and survives a half-done restore, transactions commit or undo
 * everything, two processes on one bank wait for each other, and queries read columns by name in
 * any case. Banks come from makeBank, and the sqlcipher command-line shell serves as an
 * independent second reader and writer. Each test works in its own QTemporaryDir.
 */
#include "database.h"
#include "bank_builder.h"
#include "bank_connection.h"
#include "schema.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

// Every bank in these tests is created and opened with this key; any other key counts as wrong.
const QByteArray kKey(kBankKey);

// A complete, empty bank with one kemu row.
QString makeBank(const QTemporaryDir& dir, const QString& name = QStringLiteral("bank.db3")) {
    // CreateEmptyBank lays out the whole schema; the kemu row gives later tests a known value (mz
    // 'yxzs') to read back as proof that the right file was opened.
    const QString path = dir.filePath(name);
    kv::Database db;
    CreateEmptyBank(db, path);
    db.execute(QStringLiteral("insert into kemu (mz,ID) values (?,?)"),
               {QStringLiteral("yxzs"), QStringLiteral("药学专业知识")});
    return path;
}

// Runs the shell named by KV_SQLCIPHER_CLI on the file with the script on standard input,
// returning what it printed on standard output and standard error.
ProcessResult sqlcipher(const QString& file, const QString& script) {
    return RunProgram(QStringLiteral(KV_SQLCIPHER_CLI), {file}, script.toUtf8());
}

TEST(BankFile, IsEncryptedAndReadableOnlyWithItsKey) {
    QTemporaryDir dir;
    const QString path = makeBank(dir);

    // A plain SQLite file starts with these 16 bytes, the text plus its terminating NUL; an
    // encrypted bank must not.
    EXPECT_NE(ReadFile(path).left(16), QByteArray("SQLite format 3", 16));

    // With the key given first, the shell decrypts the file and prints the kemu ID.
    const auto withKey = sqlcipher(
        path,
        QStringLiteral("PRAGMA key = '%1';\nselect ID from kemu;\n").arg(QLatin1String(kKey)));
    EXPECT_EQ(withKey.out.trimmed(), QStringLiteral("药学专业知识")) << withKey.err.toStdString();

    // Once with no key and once with a wrong one: the shell must print no row and must report the
    // file as not a database.
    for (const QString& script :
         {QStringLiteral("select ID from kemu;\n"),
          QStringLiteral("PRAGMA key = 'marbleSTONE#5813~Qx';\nselect ID from kemu;\n")}) {
        const auto r = sqlcipher(path, script);
        EXPECT_FALSE(r.out.contains(QStringLiteral("药学专业知识"))) << script.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("not a database"))) << r.err.toStdString();
    }
}

// One kind of broken bank file; make creates it at the path, or leaves the path empty for a
// missing file.
struct BadFile {
    const char* name;
    const char* reason;  // part of the message the user sees
    bool notABank;       // no bank at all, rather than a bank that cannot be opened
    void (*make)(const QString& path, const QTemporaryDir& dir);
};

// Only the missing file has notABank false. Random bytes and a file under another key give the
// same reason, so the message does not reveal which one it is. A file created with no key is
// reported as unencrypted, and a folder at the path as a folder.
const BadFile kBadFiles[] = {
    {"missing", "文件不存在", false, [](const QString&, const QTemporaryDir&) {}},
    {"empty", "文件为空", true, [](const QString& p, const QTemporaryDir&) { WriteFile(p, {}); }},
    {"garbage", "加密密钥不符", true,
     [](const QString& p, const QTemporaryDir&) { WriteFile(p, QByteArray(8192, '\x5a')); }},
    {"other key", "加密密钥不符", true,
     [](const QString& p, const QTemporaryDir&) {
         kv::Database db;
         db.create(p, "another key");
         db.exec(QStringLiteral("create table t (x)"));
     }},
    {"plain sqlite", "未加密", true,
     [](const QString& p, const QTemporaryDir&) {
         kv::Database db;
         db.create(p, QByteArray());
         db.exec(QStringLiteral("create table t (x)"));
     }},
    {"folder", "文件夹", true, [](const QString& p, const QTemporaryDir&) { QDir().mkpath(p); }},
};

TEST(BankFile, BadFilesFailWithTheFileAndReasonAndAreLeftAlone) {
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kv_Data.db3"));
        bad.make(path, dir);
        // Recorded so the test can check afterwards that the failed open changed neither the file
        // nor the folder.
        const bool existed = QFileInfo::exists(path);
        const QByteArray before = ReadFile(path);

        kv::Database db;
        // open must throw a DbError whose message names both the path and the reason text;
        // reaching FAIL means the bad file was accepted.
        try {
            db.open(path, kKey);
            FAIL() << "opened";
        } catch (const kv::DbError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(bad.reason))) << e.what();
            // The NotABankError subtype must be thrown exactly for files that exist but hold no
            // usable bank.
            EXPECT_EQ(dynamic_cast<const kv::NotABankError*>(&e) != nullptr, bad.notABank);
        }
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(QFileInfo::exists(path), existed);
        EXPECT_EQ(ReadFile(path), before);
        // The folder holds one entry or none, as before the open, so a failed open leaves no
        // journal or new file behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                  existed ? 1 : 0);
    }
}

TEST(DataModule, OpensTheBankOfTheProgramFolderAndNeverCreatesOne) {
    QTemporaryDir dir;
    // The argument is the program folder with a trailing slash. With no data/Kv_Data.db3 inside
    // it, construction throws rather than creating a bank, and not even data/ is made.
    EXPECT_THROW(BankConnection(dir.path() + QLatin1Char('/')), kv::DbError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data"))));

    QDir(dir.path()).mkpath(QStringLiteral("data"));
    makeBank(dir, QStringLiteral("data/Kv_Data.db3"));
    BankConnection dm(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(dm.databasePath(), dir.filePath(QStringLiteral("data/Kv_Data.db3")));
    EXPECT_EQ(dm.db().scalar(QStringLiteral("select mz from kemu")).toString(),
              QStringLiteral("yxzs"));

    // A restore closes the connection, puts another file in place and reconnects.
    dm.close();
    // After close, every query must throw until reopen.
    EXPECT_THROW(dm.db().scalar(QStringLiteral("select 1")), kv::DbError);
    QFile::remove(dm.databasePath());
    QTemporaryDir other;
    const QString replacement = makeBank(other);
    {
        kv::Database db;
        db.open(replacement, kKey);
        db.exec(QStringLiteral("update kemu set mz='restored'"));
    }
    ASSERT_TRUE(QFile::copy(replacement, dm.databasePath()));
    // reopen connects to the same path again, which now holds the copied file, so the query sees
    // 'restored'.
    dm.reopen();
    EXPECT_EQ(dm.db().scalar(QStringLiteral("select mz from kemu")).toString(),
              QStringLiteral("restored"));
}

TEST(DataModule, OpensTheRightBankAfterARestoreWasKilledHalfWay) {
    // What lies in data/ when the restore stopped: a name beside the bank ("" for the bank itself)
    // and what it is, the bank from before the restore ("old"), the restored one ("new") or another
    // name of the bank in place ("link").
    struct Leftover {
        const char* suffix;
        const char* what;
    };
    // Each case lists the files left in data/ and what opening must make of them. With the old
    // bank in place and only a hard link and an unfinished copy beside it, the old bank is kept
    // and both extras are removed. After the swap, the new bank is kept along with .previous. With
    // the bank name empty, the old bank under .previous must come back as Kv_Data.db3.
    const struct {
        const char* name;
        std::vector<Leftover> left;
        int favourite;  // 1 in the old bank, 2 in the restored one
        QStringList files;
    } cases[] = {
        {"after the old bank got its second name",
         {{"", "old"}, {".previous", "link"}, {".restoring", "new"}},
         1,
         {QStringLiteral("Kv_Data.db3")}},
        {"after the swap",
         {{"", "new"}, {".previous", "old"}},
         2,
         {QStringLiteral("Kv_Data.db3"), QStringLiteral("Kv_Data.db3.previous")}},
        {"between the two renames of a swap in two steps",
         {{".previous", "old"}, {".restoring", "new"}},
         1,
         {QStringLiteral("Kv_Data.db3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        const QString banks[] = {makeBank(dir, QStringLiteral("old.db3")),
                                 makeBank(dir, QStringLiteral("new.db3"))};
        // Marks each bank with one favourite, LEVEL_ID 1 in the old bank and 2 in the new one, so
        // the select after opening tells which one was chosen.
        for (int i = 0; i < 2; ++i) {
            kv::Database db;
            db.open(banks[i], kKey);
            db.execute(
                QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (?,1)"),
                {i + 1});
        }
        const QString bank = BankPath(dir.path() + QLatin1Char('/'));
        for (const Leftover& l : c.left) {
            const QString name = bank + QString::fromLatin1(l.suffix);
            const QString what = QString::fromLatin1(l.what);
            // link() from unistd.h makes a hard link, a second name for the same file rather than
            // a copy; otherwise, banks[1] is copied for "new" and banks[0] for "old".
            if (what == QLatin1String("link"))
                ASSERT_EQ(
                    link(QFile::encodeName(bank).constData(), QFile::encodeName(name).constData()),
                    0);
            else
                ASSERT_TRUE(QFile::copy(banks[what == QLatin1String("new")], name));
        }

        BankConnection dm(dir.path() + QLatin1Char('/'));
        EXPECT_EQ(dm.db().scalar(QStringLiteral("select LEVEL_ID from tbl_collect")).toInt(),
                  c.favourite);
        // The list must match exactly, so any leftover the connection should have removed makes
        // this fail.
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("data"))).entryList(QDir::Files), c.files);
    }
}

TEST(Transaction, CommitsOrLeavesNothingBehind) {
    QTemporaryDir dir;
    kv::Database db;
    db.open(makeBank(dir), kKey);
    const QString count = QStringLiteral("select count(*) from tbl_collect");

    // The second statement throws a DbError naming the missing table, so commit is never reached,
    // and the insert of 7 must be gone afterwards.
    try {
        kv::Transaction tx(db);
        db.execute(QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (?,1)"),
                   {7});
        db.exec(QStringLiteral("insert into no_such_table values (1)"));
        tx.commit();
    } catch (const kv::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no_such_table"))) << e.what();
    }
    EXPECT_EQ(db.scalar(count).toInt(), 0);

    // An exception that is not a DbError must undo the transaction just the same.
    try {
        kv::Transaction tx(db);
        db.execute(QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (?,1)"),
                   {8});
        throw std::runtime_error("not a database error");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(db.scalar(count).toInt(), 0);

    {
        kv::Transaction tx(db);
        db.execute(QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (?,1)"),
                   {9});
        tx.commit();
    }
    EXPECT_EQ(db.scalar(count).toInt(), 1);
}

TEST(BankFile, TwoProcessesOnOneBankWaitForEachOther) {
    // The other process is the command-line shell: in a write transaction it adds a favourite,
    // marks that it holds its lock, and commits a moment later. Meanwhile this one opens the bank,
    // or writes to it in a transaction, and must come through with both favourites.
    const struct {
        const char* name;
        const char* begin;   // how the other process starts its transaction
        bool openMeanwhile;  // open the bank while the other holds it, or before it began
    } cases[] = {
        {"opening while the other commits", "BEGIN EXCLUSIVE", true},
        {"writing while the other writes", "BEGIN IMMEDIATE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = makeBank(dir);
        const QString holds = dir.filePath(QStringLiteral("holds"));
        kv::Database db;
        if (!c.openMeanwhile)
            db.open(path, kKey);

        QProcess other;
        other.start(QStringLiteral(KV_SQLCIPHER_CLI), {path});
        ASSERT_TRUE(other.waitForStarted());
        other.write(
            QStringLiteral("PRAGMA key = '%1';\n%2;\n"
                           "insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (1,1);\n"
                           ".system touch '%3'\n.system sleep 0.5\nCOMMIT;\n")
                .arg(QLatin1String(kKey), QLatin1String(c.begin), holds)
                .toUtf8());
        ASSERT_TRUE(other.waitForBytesWritten());
        other.closeWriteChannel();
        QElapsedTimer waited;
        waited.start();
        // Polls in 10 ms steps for up to 10 seconds until the shell touches the marker file, and
        // stops early if the shell exits, for instance after an error.
        while (!QFileInfo::exists(holds) && waited.elapsed() < 10000 &&
               !other.waitForFinished(10)) {
        }
        // If the marker never appeared, the shell's standard error shows why.
        ASSERT_TRUE(QFileInfo::exists(holds)) << other.readAllStandardError().toStdString();

        // In the first case the bank is opened while the other process holds an exclusive lock. In
        // the second it was opened earlier, and only the write transaction meets the other's lock.
        if (c.openMeanwhile)
            db.open(path, kKey);
        {
            // The read and the insert inside this transaction must wait for the other's commit
            // about half a second later, rather than fail on a busy bank.
            kv::Transaction tx(db);
            db.scalar(QStringLiteral("select count(*) from tbl_collect"));
            db.execute(
                QStringLiteral("insert into tbl_collect (LEVEL_ID,FUNCTION_TYPE) values (2,1)"));
            tx.commit();
        }
        ASSERT_TRUE(other.waitForFinished());
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        // Both favourites present means neither process's write was lost.
        EXPECT_EQ(Column(db, QStringLiteral("select LEVEL_ID from tbl_collect order by LEVEL_ID")),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }
}

TEST(Query, ReadsFieldsByNameInAnyCaseAndBindsTextSafely) {
    QTemporaryDir dir;
    kv::Database db;
    db.open(makeBank(dir), kKey);
    // The quotes and SQL inside the note must be stored verbatim when bound as a parameter, and
    // the table must still exist afterwards.
    const QString note = QStringLiteral("it's a note'); drop table tbl_collect; --");
    db.execute(QStringLiteral("insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,FUNCTION_TYPE,notes) "
                              "values (?,?,?,?)"),
               {12, QVariant(), 2, note});

    kv::Query q = db.prepare(QStringLiteral("select * from tbl_collect where FUNCTION_TYPE=?"));
    q.bind(1, 2);
    ASSERT_TRUE(q.next());
    // Column names match in any case. A NULL column reports isNull and reads as integer 0, and an
    // unknown name throws.
    EXPECT_EQ(q.integer(QStringLiteral("level_id")), 12);
    EXPECT_EQ(q.text(QStringLiteral("NOTES")), note);
    EXPECT_TRUE(q.isNull(QStringLiteral("Level_Type")));
    EXPECT_EQ(q.integer(QStringLiteral("LEVEL_TYPE")), 0);
    EXPECT_THROW(q.value(QStringLiteral("no_such_column")), kv::DbError);
    EXPECT_FALSE(q.next());
}

TEST(Query, BytesOfEveryKindOfValueAreItsTextInUtf8) {
    QTemporaryDir dir;
    kv::Database db;
    db.open(makeBank(dir), kKey);
    // Pages take the bank's bytes unconverted: they must be what the text would be, row after
    // row, through the column positions kept for a statement.
    kv::Query q = db.prepare(QStringLiteral(
        "select 7 as v union all select -12 union all select 1.5 union all select 1e20 union all "
        "select '苯二氮䓬 {x}' union all select null union all select x'41e4b88a' union all "
        "select ''"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        // The const char* overload of utf8 must give the same bytes as the text read through the
        // QString name, and as the QString overload.
        EXPECT_EQ(q.utf8("v"), q.text(QStringLiteral("V")).toUtf8()) << rows;
        EXPECT_EQ(q.utf8("v"), q.utf8(QStringLiteral("v"))) << rows;
    }
    EXPECT_EQ(rows, 8);
    EXPECT_THROW(q.utf8("no_such_column"), kv::DbError);
}
TEST(Schema, AFreshBankHasEveryTableAndColumn) {
    QTemporaryDir dir;
    kv::Database db;
    db.open(makeBank(dir), kKey);
    // A new bank lacks no table or column.
    EXPECT_TRUE(kv::missingSchemaParts(db).isEmpty());
    // IF_TRUE is left out of the insert, and the check below expects it to read back as integer 0.
    db.execute(QStringLiteral("insert into ICOM_Person_Machine (level_id,lsid) values (1,1)"));
    EXPECT_EQ(db.scalar(QStringLiteral("select IF_TRUE from ICOM_Person_Machine")),
              QVariant(qint64(0)));
}

}  // namespace
