#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>

// Runs a program to its end with `input` on its standard input.
struct ProcessResult {
    int exitCode = -1;
    QString out;
    QString err;
};
ProcessResult RunProgram(const QString& program, const QStringList& args,
                         const QByteArray& input = {});

namespace kv {
class Database;
}
// The first field of every row of a statement.
QStringList Column(kv::Database& db, const QString& sql);
// The rows of a table's columns in the order they were stored, as "a b | c d".
std::string StoredRows(kv::Database& db, const char* columns, const char* table,
                       const char* where = "1");

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// Lets the event loop run until `done` holds or `ms` pass (ten seconds unless given); whether it
// holds.
template <typename Pred>
bool waitFor(Pred done, qint64 ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}
