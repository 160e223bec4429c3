#pragma once

#include "app_context.h"
#include "bank_builder.h"
#include "bank_connection.h"
#include "database.h"
#include "page_zoom.h"
#include "recording_presenter.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// A program folder in a temporary place with a bank in data/, opened as the program opens it: a
// small one made of `sql`, or the demo bank.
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
    QString path() const { return dir.path() + QLatin1Char('/'); }
    // What the windows share in this folder, their messages recorded by `recorder`.
    AppContext context(RecordingPresenter& recorder) { return {*dm, recorder.messages, *zoom}; }

    QTemporaryDir dir;
    std::unique_ptr<BankConnection> dm;
    // The user's text size, kept in this folder.
    std::unique_ptr<PageZoom> zoom;

private:
    void open() {
        dm = std::make_unique<BankConnection>(path());
        zoom = std::make_unique<PageZoom>(path() + QStringLiteral("korvani.conf"));
    }
};
