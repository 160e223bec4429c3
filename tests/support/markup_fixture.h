#pragma once

#include <QString>

namespace kv {
class Database;
}

// Creates and opens at `path` a small bank with collected questions in sections 10 (single),
// 11 (multiple), 12 (case), 13 (matching) and 14 (English).
void MakeMarkupFixture(kv::Database& db, const QString& path);
