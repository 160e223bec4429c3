#pragma once

#include <QList>
#include <QString>

namespace kv {
class Database;
}
struct TreeRow;

// Every entry of the syllabus, in table order.
QList<TreeRow> SyllabusRows(kv::Database& db);
// The text of a syllabus entry: its first text row; empty when it has none.
QString SyllabusText(kv::Database& db, qint64 outlineId);
