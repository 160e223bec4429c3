#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs a program to its end with `input` on its standard input.
struct ProcessResult {
    int exitCode = -1;
    QString out;
    QString err;
};
ProcessResult RunProgram(const QString& program, const QStringList& args,
                         const QByteArray& input = {});

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
