#include "question_count.h"

#include "database.h"
#include "section_count.h"

qint64 BankQuestionCount(kv::Database& db) {
    // One grouped statement a kind, not one a section: large banks have thousands of sections.
    // The bank's advertised size leaves the English sections out.
    qint64 count = 0;
    for (const qint64 kind : {1, 2, 3, 4, 6, 8})
        count += db.scalar(KindCountStatement(kind)).toLongLong();
    return count;
}
