#include "question_search.h"

#include "collect_tree.h"
#include "database.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>

namespace {

using kv::Database;
using kv::Query;
using Message = SearchOutcome::Message;

constexpr qsizetype kShortestText = 3;
// SQLite's limit on the bytes of a LIKE pattern (SQLITE_MAX_LIKE_PATTERN_LENGTH); the pattern is
// the text between two "%".
constexpr qsizetype kLongestPattern = 50000;

// One search scope: the boxes that select it and its statement.
struct Scope {
    int number;  // stored as the hits' LEVEL_TYPE
    std::array<bool SearchBoxes::*, 2> boxes;
    // The rows carry upper_level_id: a hit inside a group is stored as its group.
    bool storesGroups;
    // The statement's text on either side of each place of the search text; unused ones null.
    std::array<const char*, 3> pieces;
};

constexpr Scope kScopes[] = {
    {1,
     {&SearchBoxes::singleChoice, nullptr},
     false,
     {"select distinct(a.level_id),a.tree_id from ICOM_RADIO_LEVEL_TABLE "
      "a,ICOM_RADIO_QUESTION_TABLE b where a.LEVEL_ID= b.LEVEL_ID and ((a.LEVEL_VALUE like '%",
      "%') or (b.QUESTION_VALUE like '%", "%'))"}},
    {2,
     {&SearchBoxes::sharedAnswers, nullptr},
     false,
     {"select distinct(a.level_id),a.tree_id from ICOM_B_RADIO_LEVEL_TABLE a where a.LEVEL_VALUE "
      "like '%",
      "%'", nullptr}},
    {3,
     {&SearchBoxes::sharedStems, &SearchBoxes::cases},
     true,
     {"select distinct(a.level_id),a.tree_id,a.upper_level_id from ICOM_ALL_LEVEL_TABLE "
      "a,ICOM_ALL_QUESTION_TABLE b where a.LEVEL_ID= b.LEVEL_ID and ((a.LEVEL_VALUE like '%",
      "%') or (b.QUESTION_VALUE like '%", "%'))"}},
};

bool ticked(const Scope& scope, const SearchBoxes& boxes) {
    return std::any_of(scope.boxes.begin(), scope.boxes.end(),
                       [&](bool SearchBoxes::*box) { return box && boxes.*box; });
}

// The text goes into the pattern literals as parameter 1, so "%" and "_" in it stay wildcards.
QString statement(const Scope& scope) {
    QStringList pieces;
    for (const char* piece : scope.pieces)
        if (piece)
            pieces << QLatin1String(piece);
    return pieces.join(QLatin1String("' || ?1 || '"));
}

// Without leading and trailing blanks and control characters.
QString trimmed(const QString& text) {
    qsizetype first = 0, end = text.size();
    while (first < end && text[first].unicode() <= 0x20)
        ++first;
    while (end > first && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(first, end - first);
}

void refuse(SearchOutcome& outcome, const QString& text) {
    outcome.kind = Message::Info;
    outcome.text = text;
}

void refuseFaulty(SearchOutcome& outcome) {
    refuse(outcome, QStringLiteral("您输入的查询条件不符合,请不要输入特殊字符！"));
}

void storeHits(Database& db, int functionType, const Scope& scope, const QString& text,
               Query& insert, CollectTreeFiler& sections, SearchOutcome& outcome) {
    Query hits = db.prepare(statement(scope));
    hits.bind(1, text);
    while (hits.next()) {
        const QVariant tree = hits.value(QStringLiteral("tree_id"));
        QVariant id = hits.value(QStringLiteral("level_id"));
        if (scope.storesGroups && hits.text("upper_level_id") != QLatin1String("-1"))
            id = hits.value(QStringLiteral("upper_level_id"));
        insert.bindAll({id, scope.number, tree, functionType}).exec();
        ++outcome.stored;
        sections.file(tree.toLongLong());
    }
}

// Everything after the checks that keep the earlier results; a database error leaves by
// exception, with what was done kept for the caller to commit. `t` is the trimmed text.
void search(Database& db, int functionType, const QString& t, const SearchBoxes& boxes,
            SearchOutcome& outcome) {
    ClearCollection(db, functionType);
    if (t.toUcs4().size() < kShortestText) {
        refuse(outcome, QStringLiteral("您输入的查询条件不符合,请重新输入，必须大于2个字！"));
        return;
    }
    // Spliced into the pattern literal, a quote would end it early and fail the first scope's
    // statement; refusing it here gives the same result without depending on the SQL text.
    if (t.contains(u'\'')) {
        refuseFaulty(outcome);
        return;
    }
    Query insert = db.prepare(QStringLiteral(
        "insert into tbl_collect (LEVEL_ID,LEVEL_TYPE,TREE_ID,FUNCTION_TYPE) values (?,?,?,?)"));
    CollectTreeFiler sections(db, functionType);
    for (const Scope& scope : kScopes)
        if (ticked(scope, boxes))
            storeHits(db, functionType, scope, t, insert, sections, outcome);
}

}  // namespace

SearchOutcome SearchQuestions(Database& db, int functionType, const QString& text,
                              const SearchBoxes& boxes) {
    SearchOutcome outcome;
    if (std::none_of(std::begin(kScopes), std::end(kScopes),
                     [&](const Scope& scope) { return ticked(scope, boxes); })) {
        outcome.kind = Message::Plain;
        outcome.text = QStringLiteral("请选择查询范围！");
        return outcome;
    }
    const QString t = trimmed(text);
    // A pattern over SQLite's limit fails every statement; refused before anything is deleted,
    // the earlier results stay.
    if (t.toUtf8().size() + 2 > kLongestPattern) {
        refuse(outcome, QStringLiteral("您输入的查询条件过长，请缩短后重新输入！"));
        return outcome;
    }
    try {
        // One commit for the whole search however many hits it stores. It commits after a caught
        // error too: the deletions and the hits before the error stay, as the search promises.
        kv::Transaction transaction(db);
        try {
            search(db, functionType, t, boxes, outcome);
        } catch (const std::exception&) {
            refuseFaulty(outcome);
        }
        transaction.commit();
    } catch (const std::exception&) {
        // The transaction itself failed and was rolled back: nothing of this search is stored.
        outcome.stored = 0;
        refuseFaulty(outcome);
    }
    return outcome;
}
