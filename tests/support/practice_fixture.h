#pragma once

#include <QString>

namespace kv {
class Database;
}

// Creates and opens at `path` a small bank with one section of every practice kind under one
// chapter: 10 (single answer), 20 (multiple answer), 30 (case), 40 (mixed paper), 60 (written
// answer), 80 (shared options), 90 (English), and 11, a section without any rows.
void MakePracticeFixture(kv::Database& db, const QString& path);
