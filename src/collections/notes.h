#pragma once

#include "page_actions.h"

#include <QByteArray>
#include <QString>

namespace kv {
class Database;
}

// The question a note is written on, read-only: its text and options without any handler.
QByteArray NotesBody(kv::Database& db, int sectionKind, qint64 questionId);

// The stored note of a question; empty when it has none.
QString LoadNote(kv::Database& db, qint64 questionId);

// Stores the note: the question's one note row is edited, or a row is added (also when several
// rows exist, which only an older database can hold); its section and ancestors join the notes'
// tree.
void SaveNote(kv::Database& db, const QuestionContext& question, const QString& text);
