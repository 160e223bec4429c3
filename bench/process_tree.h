#pragma once

// The peak resident memory of this process and every process it started (the page engine's
// helpers), summed, in KiB. Each process's own peak (VmHWM) is read, so call it once the work is
// done.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <unistd.h>

inline qint64 ProcessTreePeakKiB() {
    QMap<qint64, qint64> parentOf;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& pid : pids) {
        bool ok = false;
        const qint64 id = pid.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1)
            parentOf.insert(id, rest[1].toLongLong());
    }
    const auto inTree = [&](qint64 id) {
        for (int depth = 0; id > 1 && depth < 64; ++depth, id = parentOf.value(id, 0))
            if (id == getpid())
                return true;
        return false;
    };
    qint64 total = 0;
    static const QRegularExpression peak(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        if (!inTree(it.key()))
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(it.key()));
        if (status.open(QIODevice::ReadOnly))
            total += peak.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
    }
    return total;
}
