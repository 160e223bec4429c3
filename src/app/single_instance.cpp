/*
 * Allows only one running copy per user. It does this by holding an exclusive, non-blocking flock
 * on a per-user file. The file sits in XDG_RUNTIME_DIR, or in the temp folder when that variable
 * is empty or names no folder.
 */
#include "single_instance.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

QString InstanceLockPath(const QString& name) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    // For name KV_MUTEX and user id 1000 this gives "<folder>/KV_MUTEX.1000.lock".
    return QStringLiteral("%1/%2.%3.lock").arg(folder, name).arg(getuid());
}

bool IsOneInstance(const QString& name) {
    const QString path = InstanceLockPath(name);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;  // held, and never closed, until exit
    // Only EWOULDBLOCK means another copy holds the lock; any other flock failure lets this copy
    // run, as a file that cannot be opened does.
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return !taken;
}
