/*
 * Formats one timestamped line and appends it to the day's file in the log folder under the
 * program folder. ProcessLog and ProcessLogQuietly both pass through ProcessLogAt with the system
 * clock. The first lets a failure reach its caller as std::runtime_error, and the second swallows
 * it.
 */
#include "process_log.h"

#include "app_path.h"

#include <QFile>

#include <stdexcept>

void ProcessLogAt(const QString& programFolder, const QString& message, const Clock& clock) {
    const QString line =
        clock().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("  ") + message;
    const QString path = programFolder + QStringLiteral("log/") +
                         clock().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("Log.txt");
    QFile file(path);
    // One append per line, so a message with line breaks stays together.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(
            QStringLiteral("无法写入日志文件“%1”：%2").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
    // A short write or a failed flush throws just as a failed open does, so a caller never takes a
    // partly written line for success.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error(
            QStringLiteral("无法写入日志文件“%1”：%2").arg(path, file.errorString()).toStdString());
}

void ProcessLog(const QString& message) {
    ProcessLogAt(AppPath(), message, &QDateTime::currentDateTime);
}

void ProcessLogQuietly(const QString& programFolder, const QString& message) {
    try {
        ProcessLogAt(programFolder, message, &QDateTime::currentDateTime);
    } catch (const std::exception&) {
        // No log folder, or one that cannot be written.
    }
}
