#include "backup_restore.h"

#include "database.h"
#include "dm_sqlite.h"
#include "schema.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

const QString kBackupPhrase = QStringLiteral("Korvani医药软件数据备份");

namespace {

// rename(2) replaces the target in one step, which QFile::rename does not do.
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool isCompleteBank(const QString& path) {
    try {
        kv::Database db;
        db.open(path, QByteArray(kBankKey));
        return db.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QStringLiteral("ok") &&
               kv::missingSchemaParts(db).isEmpty();
    } catch (const kv::DbError&) {
        return false;
    }
}

}  // namespace

QString DefaultBackupName(const QDate& day) {
    return kBackupPhrase + day.toString(QStringLiteral("yyyyMMdd"));
}

bool IsBackupPath(const QString& path) {
    return path.contains(kBackupPhrase);
}

bool BackupBank(const QString& bankPath, const QString& target) {
    if (target.trimmed().isEmpty())
        return false;
    const QString partial = target + QStringLiteral(".part");
    if (!copyFile(bankPath, partial)) {
        QFile::remove(partial);
        return false;
    }
    if (!replaceFile(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool RestoreBank(TDm_Sqlite& dm, const QString& backup) {
    if (backup.isEmpty() || !QFileInfo(backup).isFile())
        return false;
    const QString bank = dm.databasePath();
    const QString staged = bank + QStringLiteral(".restoring");
    const QString previous = bank + QStringLiteral(".previous");

    if (!copyFile(backup, staged) || !isCompleteBank(staged)) {
        QFile::remove(staged);
        return false;
    }

    dm.close();
    QFile::remove(previous);
    bool swapped = false;
    if (replaceFile(bank, previous)) {
        if (replaceFile(staged, bank)) {
            try {
                dm.reopen();
                swapped = true;
            } catch (const kv::DbError&) {
            }
        }
        if (!swapped) {
            QFile::remove(bank);
            replaceFile(previous, bank);
        }
    }
    QFile::remove(staged);
    if (swapped) {
        QFile::remove(previous);
        return true;
    }
    if (!dm.db().isOpen()) {
        try {
            dm.reopen();
        } catch (const kv::DbError&) {
        }
    }
    return false;
}
