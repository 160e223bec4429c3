#pragma once

#include <QDate>
#include <QString>

// Two subjects: 第一章 (section 10, with a comma in its title) and 第二章 (11) under the first,
// 第三章 (12) and a chapter without questions under the second. Single-answer questions 101-104 in
// section 10, 111-112 in 11, 121 in 12.
extern const char kStudyBank[];

// What a candidate did up to `on`: 101 wrong four days before and right the day before, 102 wrong
// and 111 right the day before, 121 wrong four months before; papers handed in three days before
// (12.5 of 100, in 3600 s) and on the day (61, without a clock).
QString StudyHistory(const QDate& on);
