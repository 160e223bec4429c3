/*
 * Opens the bank with its key and checks it in two stages: SQLite's own integrity check, then the
 * schema parts the creation script defines. Each stage returns 1 on the first fault, so the
 * counting queries run only on a bank that passed both. The report then gives one row per entry of
 * kKinds. Sections are counted from the tree table by level_type, and questions by that kind's own
 * query.
 */
#include "bank_check.h"

#include "bank_connection.h"
#include "database.h"
#include "schema.h"

namespace {

// Pairs a section kind number with the name printed for it and with the SQL that counts its
// questions.
struct KindCount {
    int kind;
    const char* name;
    const char* questions;  // counts the answerable questions of the kind
};

// Kinds 5 and 7 have no entry, so they never appear in the report. Most queries leave out rows
// whose UPPER_LEVEL_ID is -1. Kind 4 also counts top rows of level_type 1 or 2, and kind 9 counts
// only rows whose parent itself has a parent.
constexpr KindCount kKinds[] = {
    {1, "single answer", "select count(*) from ICOM_RADIO_LEVEL_TABLE"},
    {2, "multiple answer", "select count(*) from ICOM_CHECK_LEVEL_TABLE"},
    {3, "case", "select count(*) from ICOM_ALL_LEVEL_TABLE where UPPER_LEVEL_ID <> -1"},
    {4, "mixed past paper",
     "select count(*) from ICOM_EXERCISE_LEVEL_TABLE where UPPER_LEVEL_ID <> -1 or "
     "level_type in (1,2)"},
    {6, "written answer", "select count(*) from ICOM_MAIN_LEVEL_TABLE where UPPER_LEVEL_ID <> -1"},
    {8, "matching", "select count(*) from ICOM_B_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID <> -1"},
    {9, "English",
     "select count(*) from ICOM_GB_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID in (select LEVEL_ID "
     "from ICOM_GB_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID <> -1)"},
};

}  // namespace

int CheckBank(const QString& path, QTextStream& out, QTextStream& err) {
    try {
        kv::Database db;
        db.open(path, QByteArray(kBankKey));

        kv::Query integrity = db.prepare(QStringLiteral("PRAGMA integrity_check"));
        QStringList problems;
        while (integrity.next())
            problems << integrity.value(0).toString();
        // The exact list must be the single row "ok"; any other row, or an extra one, fails the
        // check.
        if (problems != QStringList{QStringLiteral("ok")}) {
            err << path << ": integrity check failed:\n  " << problems.join(QStringLiteral("\n  "))
                << "\n";
            return 1;
        }

        const QStringList missing = kv::missingSchemaParts(db);
        if (!missing.isEmpty()) {
            err << path << ": not a complete bank, it lacks " << missing.join(QStringLiteral(", "))
                << "\n";
            return 1;
        }

        out << path << ": ok\n";
        // A positive field width right-aligns and a negative one left-aligns, the same widths as
        // the rows below, so the columns line up.
        out << QStringLiteral("%1  %2  %3  %4\n")
                   .arg(QStringLiteral("kind"), 4)
                   .arg(QStringLiteral("name"), -16)
                   .arg(QStringLiteral("sections"), 8)
                   .arg(QStringLiteral("questions"), 9);
        for (const KindCount& k : kKinds) {
            const qint64 sections =
                db.scalar(QStringLiteral("select count(*) from ICOM_QUESTION_TREE_TABLE where "
                                         "ICO_TREE_ID <> -1 and level_type=?"),
                          {k.kind})
                    .toLongLong();
            const qint64 questions = db.scalar(QString::fromLatin1(k.questions)).toLongLong();
            out << QStringLiteral("%1  %2  %3  %4\n")
                       .arg(k.kind, 4)
                       .arg(QString::fromLatin1(k.name), -16)
                       .arg(sections, 8)
                       .arg(questions, 9);
        }
        const qint64 outline =
            db.scalar(QStringLiteral("select count(*) from ICOM_OUTLINE_TABLE")).toLongLong();
        out << "syllabus nodes: " << outline << "\n";
        return 0;
    } catch (const kv::DbError& e) {
        err << e.message() << "\n";
        return 1;
    }
}
