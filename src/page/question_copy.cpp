/*
 * Builds the body of a read-only copy of one question. It looks up the question's row in the level
 * table of its section kind, then appends the surrounding material, the question's head and, where
 * the kind has them, its options. Every lookup goes through rowOf, which yields nothing for a
 * missing row, so a missing parent only drops that part of the copy. Options get one inert handler
 * per question, while matching and English items use letter entries instead. The result is empty
 * when the kind is unknown or the question's row is absent.
 */
#include "question_copy.h"

#include "database.h"
#include "markup_pieces.h"

#include <optional>

namespace {

using kv::Database;
using kv::Query;

// The row of `id` in `table`, positioned on it; nothing when there is none.
std::optional<Query> rowOf(Database& db, const char* table, qint64 id) {
    // The id is formatted into the statement text rather than bound. The query is stepped once, so
    // the returned query reads its first match.
    Query q = db.prepare(
        QStringLiteral("select * from %1 where level_id=%2").arg(QLatin1String(table)).arg(id));
    if (!q.next())
        return std::nullopt;
    return q;
}

QByteArray textOf(const std::optional<Query>& row) {
    // A missing row gives empty bytes, so the surrounding markup is still written around no text.
    return row ? row->utf8("LEVEL_VALUE") : QByteArray();
}

void appendHead(PageText& out, const Query& q) {
    AppendQuestionSpan(out, SpanStyle::Plain, q.utf8("LEVEL_ID"), q.utf8("LEVEL_CODE"),
                       q.utf8("LEVEL_VALUE"));
}

// The options, inert; a question standing alone puts two blanks before its inputs' names.
void appendOptions(PageText& out, Database& db, const char* optionTable, const Query& q,
                   std::optional<Choice> choice, bool alone) {
    // No choice means this kind shows no options at all, not even inert ones.
    if (!choice)
        return;
    Query options =
        db.prepare(QStringLiteral("select * from %1 where LEVEL_ID=%2 order by QUESTION_CODE")
                       .arg(QLatin1String(optionTable))
                       .arg(q.integer("LEVEL_ID")));
    // The handler is built once, from the choice alone and without any option's data, and then
    // serves every option line of the question.
    const QByteArray inert = OptionHandler(*choice, std::nullopt, true);
    while (options.next())
        AppendOptionLine(out, *choice, inert, alone, q.utf8("LEVEL_ID"),
                         options.utf8("QUESTION_ID"), options.utf8("QUESTION_CODE"),
                         options.utf8("QUESTION_VALUE"));
}

void appendSingle(PageText& out, Database& db, const Query& q, const char* optionTable,
                  Choice choice) {
    appendHead(out, q);
    appendOptions(out, db, optionTable, q, choice, true);
}

// A question under a case's material: the material, then the question with its options.
void appendCaseMember(PageText& out, Database& db, const Query& q, const char* table,
                      const char* optionTable, std::optional<Choice> choice) {
    // The material is the row that upper_level_id names in the same table. When there is none, an
    // empty paragraph still comes first.
    Append(out, "<p>", textOf(rowOf(db, table, q.integer("upper_level_id"))), "</p>");
    appendHead(out, q);
    appendOptions(out, db, optionTable, q, choice, false);
}

void appendMatching(PageText& out, Database& db, const Query& q, const char* table,
                    const QuestionCopyRules& rules) {
    const auto group = rowOf(db, table, q.integer("upper_level_id"));
    Append(out, "<p><div style=\"font-size:18px\">", textOf(group), "</p></div>");
    const QByteArray id = q.utf8("LEVEL_ID");
    const QByteArray code = q.utf8("LEVEL_CODE");
    // Without a group row, the letter entries come from a count of 0. With matchingLink set, the
    // drop-down carries the question's number and id as its link.
    AppendMatchingQuestion(out, id, code, q.utf8("LEVEL_VALUE"),
                           LetterEntries(group ? group->integer("Answer_Count") : 0),
                           rules.matchingLink ? std::optional(StatLink{code, id}) : std::nullopt,
                           !rules.matchingLink);
}

}  // namespace

QByteArray QuestionCopy(Database& db, int sectionKind, qint64 questionId,
                        const QuestionCopyRules& rules) {
    PageText body;
    switch (sectionKind) {
        case 1:
            if (const auto q = rowOf(db, "ICOM_RADIO_LEVEL_TABLE", questionId))
                appendSingle(body, db, *q, "ICOM_RADIO_QUESTION_TABLE", Choice::Radio);
            break;
        case 2:
            if (const auto q = rowOf(db, "ICOM_CHECK_LEVEL_TABLE", questionId))
                appendSingle(body, db, *q, "ICOM_CHECK_QUESTION_TABLE", Choice::Checkbox);
            break;
        case 3:
            if (const auto q = rowOf(db, "ICOM_ALL_LEVEL_TABLE", questionId)) {
                // The material's kind decides: 0 or none one answer, 1 several, others no options.
                const auto material =
                    rowOf(db, "ICOM_ALL_LEVEL_TABLE", q->integer("upper_level_id"));
                // Example: material of level_type "1" gives check boxes and "5" gives no options.
                // A missing material counts as empty and so gets radio buttons.
                const QByteArray type = material ? material->utf8("level_type") : QByteArray();
                std::optional<Choice> choice;
                if (type.isEmpty() || type == "0")
                    choice = Choice::Radio;
                else if (type == "1")
                    choice = Choice::Checkbox;
                appendCaseMember(body, db, *q, "ICOM_ALL_LEVEL_TABLE", "ICOM_ALL_QUESTION_TABLE",
                                 choice);
            }
            break;
        case 4:
            if (const auto q = rowOf(db, "ICOM_EXERCISE_LEVEL_TABLE", questionId)) {
                const qint64 kind = q->integer("level_type");
                // Kinds 1 and 2 stand alone. Kinds 3 and 7 sit under their material, with radio
                // buttons for 3 and check boxes for 7. Kind 8 is copied as matching only when
                // mixedMatching is set. Any other kind leaves the copy empty.
                if (kind == 1 || kind == 2)
                    appendSingle(body, db, *q, "ICOM_EXERCISE_QUESTION_TABLE",
                                 kind == 1 ? Choice::Radio : Choice::Checkbox);
                else if (kind == 3 || kind == 7)
                    appendCaseMember(body, db, *q, "ICOM_EXERCISE_LEVEL_TABLE",
                                     "ICOM_EXERCISE_QUESTION_TABLE",
                                     kind == 3 ? Choice::Radio : Choice::Checkbox);
                else if (kind == 8 && rules.mixedMatching)
                    appendMatching(body, db, *q, "ICOM_EXERCISE_LEVEL_TABLE", rules);
            }
            break;
        case 6:
            // A written-answer question under its group's introduction, as its practice page has
            // it.
            if (const auto q = rowOf(db, "ICOM_MAIN_LEVEL_TABLE", questionId)) {
                // A missing group only drops the introduction; the question itself is still
                // written.
                if (const auto group =
                        rowOf(db, "ICOM_MAIN_LEVEL_TABLE", q->integer("upper_level_id")))
                    Append(body, "<p>", textOf(group), "</p>");
                appendHead(body, *q);
            }
            break;
        case 8:
            if (const auto q = rowOf(db, "ICOM_B_RADIO_LEVEL_TABLE", questionId))
                appendMatching(body, db, *q, "ICOM_B_RADIO_LEVEL_TABLE", rules);
            break;
        case 9:
            // An English item under its passage and question, as its practice page has it.
            if (const auto item = rowOf(db, "ICOM_GB_RADIO_LEVEL_TABLE", questionId)) {
                // The item's parent is the question, and the question's parent is the passage. If
                // the question is missing, neither the passage nor the question span is written,
                // but the item still is.
                if (const auto question =
                        rowOf(db, "ICOM_GB_RADIO_LEVEL_TABLE", item->integer("upper_level_id"))) {
                    if (const auto passage = rowOf(db, "ICOM_GB_RADIO_LEVEL_TABLE",
                                                   question->integer("upper_level_id")))
                        AppendPassage(body, textOf(passage));
                    AppendQuestionSpan(body, SpanStyle::Wide, question->utf8("LEVEL_ID"),
                                       question->utf8("LEVEL_CODE"), textOf(question));
                }
                AppendEnglishItem(body, item->utf8("LEVEL_ID"), item->utf8("LEVEL_CODE"),
                                  item->utf8("LEVEL_VALUE"),
                                  LetterEntries(item->integer("Answer_Count")), std::nullopt, true);
            }
            break;
        default:
            break;
    }
    // With nothing appended, take() returns empty bytes, which is the copy for an unknown kind or
    // a missing question.
    return body.take();
}
