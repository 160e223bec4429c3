#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The daily log: one line "yyyy-MM-dd hh:mm:ss  message" (CR LF) appended to
// log/yyyy-MM-ddLog.txt under the program folder. The log folder is never created: when it is
// missing or not writable, the write throws std::runtime_error to the caller.
void ProcessLog(const QString& message);

// The same with the folder and the clock given; the clock is read once for the line and once
// for the file name, so a line written at midnight may land in the next day's file.
using Clock = std::function<QDateTime()>;
void ProcessLogAt(const QString& programFolder, const QString& message, const Clock& clock);

// A line the program can do without: when the log cannot be written, it goes unrecorded and the
// caller carries on (what matters is still shown to the candidate).
void ProcessLogQuietly(const QString& programFolder, const QString& message);
