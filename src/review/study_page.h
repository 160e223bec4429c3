#pragma once

#include <QByteArray>
#include <QString>

struct StudyStats;

// The page of the study statistics (UTF-8): what is empty is said in words; the rest is drawn
// from the numbers by `chartScript` (the charting library, put into the page as it is). Without
// it the numbers stand in tables, under a line saying that the charts are unavailable.
// A chapter clicked asks the host for its practice with the link "http://kvchapter" + id.
QByteArray StudyStatsPage(const StudyStats& stats, const QByteArray& chartScript);

// The chapter a link of the page asks for; 0 when the link is none of the page's.
qint64 ChapterOfLink(const QString& url);

// Where the program folder keeps the charting library.
QString ChartScriptPath();
