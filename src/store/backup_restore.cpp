#include "backup_restore.h"

#include "bank_connection.h"
#include "database.h"
#include "logging.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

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

// Whether two names lead to one file: the same path once links are resolved, or the same file
// reached through a hard link.
bool sameFile(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath())
        return true;
    struct stat sa {};
    struct stat sb {};
    return stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

QString stagedPath(const QString& bank) {
    return bank + QStringLiteral(".restoring");
}

QString previousPath(const QString& bank) {
    return bank + QStringLiteral(".previous");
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
    return kBackupPhrase + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".db3");
}

QString BackupFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool LiesInside(const QString& path, const QString& folder) {
    const QString inside = QFileInfo(folder).canonicalFilePath();
    const QString where = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (inside.isEmpty() || where.isEmpty())
        return false;
    return where == inside || where.startsWith(inside + QLatin1Char('/'));
}

bool IsBackupPath(const QString& path) {
    return path.contains(kBackupPhrase);
}

bool BackupBank(const QString& bankPath, const QString& target) {
    // Replacing the bank with a copy of itself would leave the open connection writing to the
    // unlinked old file.
    if (target.trimmed().isEmpty() || sameFile(bankPath, target))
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

bool RestoreBank(BankConnection& dm, const QString& backup) {
    if (backup.isEmpty() || !QFileInfo(backup).isFile())
        return false;
    const QString bank = dm.databasePath();
    const QString staged = stagedPath(bank);
    const QString previous = previousPath(bank);

    // A backup kept read-only must still become a bank the user can write to.
    if (!copyFile(backup, staged) ||
        !QFile::setPermissions(staged, QFile::permissions(staged) | QFileDevice::ReadOwner |
                                           QFileDevice::WriteOwner) ||
        !isCompleteBank(staged)) {
        qCWarning(lcStore) << "restore refused:" << backup << "is no complete bank of this program";
        QFile::remove(staged);
        return false;
    }

    dm.close();
    QFile::remove(previous);
    // The old bank keeps a second name, so the swap itself is one rename and a kill at any point
    // leaves a bank in place (see RecoverInterruptedRestore).
    const bool keptAside =
        link(QFile::encodeName(bank).constData(), QFile::encodeName(previous).constData()) == 0 ||
        BackupBank(bank, previous);
    bool restored = false;
    bool previousIsOnlyCopy = false;
    if (keptAside && replaceFile(staged, bank)) {
        try {
            dm.reopen();
            restored = true;
        } catch (const kv::DbError& e) {
            qCWarning(lcStore) << "the restored bank did not open:" << e.message();
            previousIsOnlyCopy = !replaceFile(previous, bank);
        }
    }
    QFile::remove(staged);
    if (!previousIsOnlyCopy)
        QFile::remove(previous);
    if (!dm.db().isOpen()) {
        try {
            dm.reopen();
        } catch (const kv::DbError&) {
        }
    }
    return restored;
}

void RecoverInterruptedRestore(const QString& bankPath) {
    const QString previous = previousPath(bankPath);
    if (QFileInfo::exists(previous)) {
        if (!QFileInfo::exists(bankPath)) {
            qCWarning(lcStore) << "an interrupted restore left no bank; putting back" << previous;
            replaceFile(previous, bankPath);  // killed before the new bank was in place
        } else if (sameFile(previous, bankPath)) {
            QFile::remove(previous);  // killed before the swap: only the extra name is left
        }
        // Otherwise the swap completed and the old bank stays beside it.
    }
    // The staged copy is never the only one: its backup lies elsewhere.
    if (QFileInfo::exists(bankPath))
        QFile::remove(stagedPath(bankPath));
}
