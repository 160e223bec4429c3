/*
 * Compares a bank's tables and columns with those the creation script declares. The script is run
 * in a throwaway in-memory database, and both databases are read through the same catalogue query.
 * Names are lowered before matching, so a difference in case never counts. Tables or columns that
 * the bank has beyond the script are not reported.
 */
#include "schema.h"

#include "database.h"

namespace kv {

namespace {

QMap<QString, QStringList> columnsOf(Database& db) {
    QMap<QString, QStringList> tables;
    Query names = db.prepare(QStringLiteral(
        "select name from sqlite_master where type='table' and name not like 'sqlite_%'"));
    while (names.next()) {
        const QString table = names.text(QStringLiteral("name"));
        // The engine predates the table-valued form of this pragma.
        QString quoted = table;
        // Doubling each embedded double quote keeps a name with a quote in it as one quoted
        // identifier: a"b becomes "a""b".
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        Query info = db.prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
        QStringList& columns = tables[table];
        while (info.next())
            columns.append(info.text(QStringLiteral("name")));
    }
    return tables;
}

}  // namespace

QMap<QString, QStringList> schemaColumns() {
    Database memory;
    memory.create(QStringLiteral(":memory:"), QByteArray());
    memory.exec(QString::fromUtf8(kSchemaSql));
    return columnsOf(memory);
}

QStringList missingSchemaParts(Database& db) {
    QMap<QString, QStringList> present;
    const auto actual = columnsOf(db);
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        QStringList lower;
        for (const QString& c : it.value())
            lower.append(c.toLower());
        // Keys and columns are lowered here and looked up lowered below, so Name and NAME match.
        present.insert(it.key().toLower(), lower);
    }
    QStringList missing;
    const auto expected = schemaColumns();
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const auto found = present.constFind(it.key().toLower());
        // A missing table is reported once, and its columns are not listed.
        if (found == present.constEnd()) {
            missing.append(QStringLiteral("table %1").arg(it.key()));
            continue;
        }
        for (const QString& column : it.value())
            if (!found->contains(column.toLower()))
                missing.append(QStringLiteral("column %1.%2").arg(it.key(), column));
    }
    return missing;
}

}  // namespace kv
