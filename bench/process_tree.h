#pragma once

// The memory of this process and every process it started (the page engine's helpers), summed, in
// KiB: the peak resident memory of each (VmHWM, so call it once the work is done), which counts
// shared libraries and fonts once a process, and the proportional set size of each now (Pss),
// which shares them out among the processes that map them.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <unistd.h>

// Sums the number `field` matches in /proc/<pid>/<file> over the process tree.
inline qint64 SumOverProcessTree(const char* file, const QRegularExpression& field) {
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
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        if (!inTree(it.key()))
            continue;
        QFile values(QStringLiteral("/proc/%1/%2").arg(it.key()).arg(QLatin1String(file)));
        if (values.open(QIODevice::ReadOnly))
            total += field.match(QString::fromLatin1(values.readAll())).captured(1).toLongLong();
    }
    return total;
}

inline qint64 ProcessTreePeakKiB() {
    static const QRegularExpression peak(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    return SumOverProcessTree("status", peak);
}

inline qint64 ProcessTreePssKiB() {
    static const QRegularExpression pss(QStringLiteral("\\nPss:\\s+(\\d+) kB"));
    return SumOverProcessTree("smaps_rollup", pss);
}
