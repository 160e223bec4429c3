#pragma once

#include <QMap>
#include <QStringList>

namespace kv {

class Database;

// The creation script of an empty bank: every table, column and index the program uses.
extern const char* const kSchemaSql;

// Table name -> column names, as the creation script declares them.
QMap<QString, QStringList> schemaColumns();

// What the database lacks of the creation script: "table X" or "column X.Y" entries, matched
// without regard to case. Empty when every table and column is there.
QStringList missingSchemaParts(Database& db);

}  // namespace kv
