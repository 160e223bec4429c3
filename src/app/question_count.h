#pragma once

#include <QtGlobal>

namespace kv {
class Database;
}

// The size of the bank for the status bar: over all sections, the highest question number of each
// (written-answer sections count only their questions, not their groups; kinds 5, 7 and 9 count
// nothing).
qint64 BankQuestionCount(kv::Database& db);
