#pragma once

#include <QDate>
#include <QString>

class BankConnection;

// Backups are plain copies of the bank file, which holds all of the user's own data.
extern const QString kBackupPhrase;  // "Korvani医药软件数据备份"

// The offered backup name: the phrase, the day as yyyymmdd and the bank's extension.
QString DefaultBackupName(const QDate& day);

// Where the backup and restore dialogs start: the user's documents folder, or the home folder
// when there is none.
QString BackupFolder();

// Whether `path` lies in `folder` or below it, links resolved. What a copy to `path` writes is a
// file of the folder it names, so that folder is judged, not a link that `path` may be.
bool LiesInside(const QString& path, const QString& folder);

// Whether a chosen restore file passes the name check: its whole path holds the phrase.
bool IsBackupPath(const QString& path);

// Copies the bank file to `target`; an existing file of that name is replaced only once the copy
// is complete, so a failed backup leaves an older one intact. A target that is the bank itself,
// under any name, is refused.
bool BackupBank(const QString& bankPath, const QString& target);

// Puts `backup` in place of the connection's bank and reconnects. The backup is first copied
// beside the bank and opened with the key; only a complete bank of this program is swapped in,
// in one rename, the old bank having been kept as bank + ".previous" (a hard link, or a copy
// where the file system has none) until the new one opens. On any failure the bank in place stays
// as it was, byte for byte, and the connection is open again.
bool RestoreBank(BankConnection& dm, const QString& backup);

// Puts right what a restore killed half-way leaves beside the bank, before it is opened: a missing
// bank comes back from ".previous", a ".previous" that is only another name of the bank and a
// staged ".restoring" copy are removed. A ".previous" that differs from the bank in place (the
// swap was complete) is kept. The only copy of a bank is never removed.
void RecoverInterruptedRestore(const QString& bankPath);
