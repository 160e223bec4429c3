#include "question_count.h"

#include "database.h"
#include "section_count.h"

qint64 BankQuestionCount(kv::Database& db) {
    qint64 count = 0;
    kv::Query nodes = db.prepare(QStringLiteral("select * from ICOM_QUESTION_TREE_TABLE"));
    while (nodes.next()) {
        const qint64 kind = nodes.integer(QStringLiteral("level_type"));
        // The bank's advertised size leaves the English sections out.
        const QString statement = kind == 9 ? QString() : SectionCountStatement(kind);
        if (statement.isEmpty())
            continue;
        const QVariant highest =
            db.scalar(statement + QString::number(nodes.integer(QStringLiteral("TREE_ID"))));
        if (highest.isValid() && !highest.isNull())
            count += highest.toLongLong();
    }
    return count;
}
