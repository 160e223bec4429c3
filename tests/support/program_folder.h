#pragma once

#include "bank_builder.h"
#include "database.h"
#include "dm_sqlite.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// A program folder in a temporary place with a bank in data/, opened as the data module: a small
// one made of `sql`, or the demo bank.
struct ProgramFolder {
    explicit ProgramFolder(const char* sql = "") {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        {
            kv::Database db;
            CreateEmptyBank(db, BankPath(path()));
            db.exec(
                QStringLiteral("insert into kemu (mz,ID) values ('yxzs','执业药师 · 测试科目');") +
                QString::fromUtf8(sql));
        }
        open();
    }
    struct Demo {};
    explicit ProgramFolder(Demo) {
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        BuildBankFromSource(QStringLiteral(KV_DEMO_SOURCE_DIR), BankPath(path()));
        open();
    }
    ~ProgramFolder() { Dm_Sqlite = nullptr; }
    QString path() const { return dir.path() + QLatin1Char('/'); }

    QTemporaryDir dir;
    std::unique_ptr<TDm_Sqlite> dm;

private:
    void open() {
        dm = std::make_unique<TDm_Sqlite>(path());
        Dm_Sqlite = dm.get();
    }
};
