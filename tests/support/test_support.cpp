/*
 * Implements the test helpers: running a child program with input and collecting its exit code and
 * output, reading query results as text, and writing and reading whole files.
 */
#include "test_support.h"

#include "database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

ProcessResult RunProgram(const QString& program, const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted()) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return {};
    }
    p.write(input);
    p.closeWriteChannel();
    // The wait is capped at 300000 ms, five minutes; a process that did not exit normally is
    // reported with exit code -1.
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList Column(kv::Database& db, const QString& sql) {
    kv::Query q = db.prepare(sql);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

std::string StoredRows(kv::Database& db, const char* columns, const char* table,
                       const char* where) {
    kv::Query q =
        db.prepare(QStringLiteral("select %1 from %2 where %3 order by rowid")
                       .arg(QLatin1String(columns), QLatin1String(table), QLatin1String(where)));
    QStringList out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.columnCount(); ++i)
            fields << q.value(i).toString();
        // Fields are joined by spaces and rows by " | "; a NULL field turns into an empty string,
        // so an empty last field leaves a trailing space in its row.
        out << fields.join(u' ');
    }
    return out.join(QStringLiteral(" | ")).toStdString();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
