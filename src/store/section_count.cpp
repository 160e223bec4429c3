/*
 * Builds SQL text for question counts from one table that ties each section kind to its level
 * table and an optional extra condition. Every statement is assembled from the same select
 * max(LEVEL_CODE) prefix. Kinds not in the table, such as 5 or 7, give an empty statement.
 */
#include "section_count.h"

#include <QStringList>

namespace {

// Where each kind's questions are numbered, and which of its rows are questions.
struct Counted {
    qint64 kind;
    const char* table;
    const char* questionsOnly;  // before "TREE_ID", as part of the condition
};
// Kind 6's condition ends in "and " so the TREE_ID term appended after it joins cleanly. The empty
// condition of the other kinds leaves just "where TREE_ID".
constexpr Counted kCounted[] = {
    {1, "ICOM_RADIO_LEVEL_TABLE", ""},
    {2, "ICOM_CHECK_LEVEL_TABLE", ""},
    {3, "ICOM_ALL_LEVEL_TABLE", ""},
    {4, "ICOM_EXERCISE_LEVEL_TABLE", ""},
    {6, "ICOM_MAIN_LEVEL_TABLE", " UPPER_LEVEL_ID <> -1 and "},
    {8, "ICOM_B_RADIO_LEVEL_TABLE", ""},
    {9, "ICOM_GB_RADIO_LEVEL_TABLE", ""},
};

const Counted* countedOf(qint64 kind) {
    for (const Counted& c : kCounted)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

QString highestOf(const Counted& c) {
    return QStringLiteral("select max(LEVEL_CODE) from %1 where %2")
        .arg(QLatin1String(c.table), QLatin1String(c.questionsOnly));
}

}  // namespace

QString SectionCountStatement(qint64 kind) {
    const Counted* c = countedOf(kind);
    // The statement is left open at "TREE_ID=" for the caller to append the section's id. For kind
    // 1 it is "select max(LEVEL_CODE) from ICOM_RADIO_LEVEL_TABLE where TREE_ID=".
    return c ? highestOf(*c) + QStringLiteral("TREE_ID=") : QString();
}

QString KindCountStatement(qint64 kind) {
    const Counted* c = countedOf(kind);
    if (!c)
        return {};
    // The inner select gives one highest number per section of the kind, named highest by
    // rewriting the shared prefix, and the outer select sums them.
    return QStringLiteral(
               "select sum(highest) from (%1TREE_ID in (select TREE_ID from "
               "ICOM_QUESTION_TREE_TABLE where level_type=%2) group by TREE_ID)")
        .arg(highestOf(*c).replace(QStringLiteral("max(LEVEL_CODE)"),
                                   QStringLiteral("max(LEVEL_CODE) highest")))
        .arg(kind);
}

QString AllSectionCountsStatement() {
    QStringList parts;
    for (const Counted& c : kCounted)
        parts.append(QStringLiteral("select TREE_ID, max(LEVEL_CODE) from %1 where %2TREE_ID in "
                                    "(select TREE_ID from ICOM_QUESTION_TREE_TABLE where "
                                    "level_type=%3) group by TREE_ID")
                         .arg(QLatin1String(c.table), QLatin1String(c.questionsOnly))
                         .arg(c.kind));
    return parts.join(QStringLiteral(" union all "));
}

QStringList LevelTables() {
    QStringList tables;
    for (const Counted& c : kCounted)
        tables.append(QLatin1String(c.table));
    return tables;
}
