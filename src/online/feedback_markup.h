#pragma once

#include <QByteArray>

namespace kv {
class Database;
}

// The question an error report is about, as the feedback window shows it above the form: its text
// and options by its section's kind, with no answer block and no action bar; its inputs store
// nothing, and the drop-down of a matching question keeps its answer link, which goes nowhere.
// Of a mixed past paper (kind 4) only choice questions and questions under a case are shown.
QByteArray FeedbackBody(kv::Database& db, int sectionKind, qint64 questionId);
