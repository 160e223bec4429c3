#pragma once

#include <QString>
#include <QTextStream>

// kvbank answer FILE LEVEL_ID right|wrong --at YYYY-MM-DDTHH:MM:SS: logs an answer as the windows
// do, the question's section found from its id.
int AnswerCommand(const QString& path, const QString& levelId, const QString& judgment,
                  const QString& at, QTextStream& out, QTextStream& err);
// kvbank due FILE --on YYYY-MM-DD: the review plan on that day, a question a line.
int DueCommand(const QString& path, const QString& on, QTextStream& out, QTextStream& err);
// kvbank stats FILE --on YYYY-MM-DD: the numbers of the study statistics on that day, as JSON.
int StatsCommand(const QString& path, const QString& on, QTextStream& out, QTextStream& err);
