#pragma once

#include <QString>
#include <QTextStream>

// Opens the bank with its key, runs the integrity check, verifies every table and column of the
// creation script, and reports sections and questions per kind on `out`. Returns 0 when the bank
// is sound; otherwise writes the fault to `err` and returns 1.
int CheckBank(const QString& path, QTextStream& out, QTextStream& err);
