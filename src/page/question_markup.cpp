/*
 * Writes the bodies of the pages of collected questions for each section kind, and the shared
 * pieces that practice pages also use: action bars, option lists, matching entries and English
 * entries. Each page builder checks its section kind, reads the collected rows joined with
 * tbl_collect, and appends, per row, a box, a question span, options and an answer block to one
 * PageText. CollectedMarks is read once per page, so every action bar gets its favourite and note
 * labels without a query of its own. The body is returned and, when a view is given, loaded into
 * it. CollectionPageBody picks the builder by kind and by whether the function is a search.
 */
#include "question_markup.h"

#include "database.h"
#include "page_document.h"

namespace {

using kv::Database;
using kv::Query;

QByteArray appendOptions(PageText& out, Query& options, qint64 id, std::optional<Choice> choice) {
    // Only the right letters are kept; whether any option row existed is dropped.
    return AppendOptions(out, options, id, choice).rightLetters;
}

// Action bar, answer block (none without a right option) and box end of a choice question.
void appendChoiceEnd(PageText& out, const CollectedMarks& marks, const Query& question,
                     QByteArrayView letters) {
    const qint64 id = question.integer("LEVEL_ID");
    AppendActionBar(out, marks, id, BarSpacing::Collection);
    // A question with no option marked right (none with IF_RIGHT=1) gets no answer block, but its
    // action bar and box end are still written.
    if (!letters.isEmpty())
        AppendAnswerBlock(out, AnswerForm::Choice, QByteArray::number(id), letters,
                          question.utf8("EXPLAIN_VALUE"));
    Append(out, kBoxEnd);
}

void appendSpan(PageText& out, SpanStyle style, const Query& q) {
    AppendQuestionSpan(out, style, q.utf8("LEVEL_ID"), q.utf8("LEVEL_CODE"), q.utf8("LEVEL_VALUE"));
}

// Case questions: level_type 0 takes one answer, 1 or empty several; other values show no options.
std::optional<Choice> caseChoice(const Query& q) {
    const QByteArray type = q.utf8("level_type");
    // Example: "0" gives radio buttons, "" or "1" gives check boxes, and "3" gives no options,
    // though the right letters are still collected.
    if (type == "0")
        return Choice::Radio;
    if (type.isEmpty() || type == "1")
        return Choice::Checkbox;
    return std::nullopt;
}

Query& caseOptions(Database& db) {
    // The reusable statement for the case options table, shared by every question of a case page.
    return OptionsStatement(db, QLatin1StringView("ICOM_ALL_QUESTION_TABLE"));
}

// `options` from caseOptions.
void appendCaseQuestion(PageText& out, Query& options, const CollectedMarks& marks,
                        const Query& q) {
    appendSpan(out, SpanStyle::Plain, q);
    const QByteArray letters = appendOptions(out, options, q.integer("LEVEL_ID"), caseChoice(q));
    appendChoiceEnd(out, marks, q, letters);
}

QString collectedRows(const char* table, int functionType, qint64 treeId) {
    // The level table's columns come first in the joined row, and rows are ordered by
    // configuration, then by question number.
    return QStringLiteral(
               "select * from %1  a, tbl_collect b where  b.FUNCTION_TYPE=%2 and "
               "a.LEVEL_ID=b.LEVEL_ID  and a.TREE_ID=%3 order by config_id,LEVEL_CODE")
        .arg(QLatin1String(table))
        .arg(functionType)
        .arg(treeId);
}

QString childRows(const char* table, qint64 parent) {
    return QStringLiteral("select * from %1 where UPPER_LEVEL_ID=%2 order by config_id,LEVEL_CODE")
        .arg(QLatin1String(table))
        .arg(parent);
}

std::optional<QByteArray> loaded(BrowserView* view, std::optional<QByteArray> body) {
    // The body is returned whether or not a view is given, so a caller without a view still gets
    // the bytes.
    if (view && body)
        LoadPage(view, *body);
    return body;
}

}  // namespace

CollectedMarks::CollectedMarks(Database& db, int sectionKind) {
    // One read a page instead of two counts a question.
    Query rows = db.prepare(
        QStringLiteral("select FUNCTION_TYPE, LEVEL_ID from tbl_collect where FUNCTION_TYPE in "
                       "(1,2) and LEVEL_TYPE=?"));
    rows.bind(1, sectionKind);
    while (rows.next())
        (rows.integer("FUNCTION_TYPE") == 1 ? favourites_ : notes_)
            .insert(rows.integer("LEVEL_ID"));
}

// A favourite gets 取消收藏 and any other question 收藏本题; notesLabel works the same way with 查看笔记 and
// 添加笔记.
QByteArrayView CollectedMarks::favouriteLabel(qint64 levelId) const {
    return favourites_.contains(levelId) ? "取消收藏" : "收藏本题";
}

QByteArrayView CollectedMarks::notesLabel(qint64 levelId) const {
    return notes_.contains(levelId) ? "查看笔记" : "添加笔记";
}

void AppendActionBar(PageText& out, const CollectedMarks& marks, qint64 levelId,
                     BarSpacing spacing) {
    AppendActionButtons(out, QByteArray::number(levelId), marks.favouriteLabel(levelId),
                        marks.notesLabel(levelId), spacing);
}

Query& OptionsStatement(Database& db, QLatin1StringView optionTable) {
    // AppendOptions resets and rebinds the statement on each use, so one reference serves every
    // question of a page.
    return db.reusable(QStringLiteral("select * from %1 where LEVEL_ID=? order by QUESTION_CODE")
                           .arg(optionTable));
}

OptionRows AppendOptions(PageText& out, Query& options, qint64 levelId,
                         std::optional<Choice> choice, const std::optional<StatLink>& stat,
                         bool wideGap) {
    // The reset comes before the bind, so a statement left part-way through by the previous
    // question starts over.
    options.reset();
    options.bind(1, levelId);
    const QByteArray id = QByteArray::number(levelId);
    // Without a choice, no handler is built and no lines are written, yet every row is still read
    // so that any and the right letters are known.
    const QByteArray handler = choice ? OptionHandler(*choice, stat) : QByteArray();
    OptionRows rows;
    while (options.next()) {
        rows.any = true;
        const QByteArray letter = options.utf8("QUESTION_CODE");
        if (choice)
            AppendOptionLine(out, *choice, handler, wideGap, id, options.utf8("QUESTION_ID"),
                             letter, options.utf8("QUESTION_VALUE"));
        if (options.integer("IF_RIGHT") == 1)
            rows.rightLetters += letter;
    }
    return rows;
}

namespace {
// Practice pages report answers to the window by the question's number and id.
std::optional<StatLink> statFor(const Query& q, BarSpacing page) {
    // Only practice pages link answers to the window; every other page gets no link.
    if (page != BarSpacing::Practice)
        return std::nullopt;
    return StatLink{q.utf8("LEVEL_CODE"), q.utf8("LEVEL_ID")};
}
}  // namespace

void AppendMatchingEntry(PageText& out, const CollectedMarks& marks, const Query& q,
                         QByteArrayView letters, AnswerForm form, BarSpacing page) {
    const QByteArray id = q.utf8("LEVEL_ID");
    // letters are the stem's letter entries, shared by all the questions under it.
    AppendMatchingQuestion(out, id, q.utf8("LEVEL_CODE"), q.utf8("LEVEL_VALUE"), letters,
                           statFor(q, page));
    // The action bar takes the page's own spacing, and the answer block takes the question's
    // ANSWER column as it is.
    AppendActionBar(out, marks, q.integer("LEVEL_ID"), page);
    AppendAnswerBlock(out, form, id, q.utf8("ANSWER"), q.utf8("EXPLAIN_VALUE"));
}

void AppendEnglishEntry(PageText& out, const CollectedMarks& marks, const Query& item,
                        QByteArrayView n, BarSpacing page) {
    const QByteArray id = item.utf8("LEVEL_ID");
    AppendEnglishItem(out, id, n, item.utf8("LEVEL_VALUE"),
                      LetterEntries(item.integer("Answer_Count")), statFor(item, page));
    AppendActionBar(out, marks, item.integer("LEVEL_ID"), page);
    // Trimmed as text, so that every kind of space around the letters goes.
    AppendAnswerBlock(out, AnswerForm::English, id, item.text("ANSWER").trimmed().toUtf8(),
                      item.utf8("EXPLAIN_VALUE"));
}

QByteArray SubjectTitle(Database& db, const QVariant& configId) {
    // Bound, so that a question without a configuration simply has no title.
    return db
        .scalar(QStringLiteral("select SUBJECT_TYPE_TITLE from ICOM_SUBJECT_TYPE_CONFIG "
                               "b,ICOM_SUBJECT_TYPE_TABLE c "
                               "where b.CONFIG_ID=? and  b.SUBJECT_TYPE_ID = c.SUBJECT_TYPE_ID "),
                {configId})
        .toString()
        .toUtf8();
}

std::optional<QByteArray> ChoiceCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                               int functionType, BrowserView* view) {
    // Kind 1 is single choice on the radio tables and kind 2 multiple choice on the check tables;
    // any other kind gives nothing.
    if (sectionKind != 1 && sectionKind != 2)
        return std::nullopt;
    // Marks are looked up once for the whole page, by the section kind in tbl_collect's
    // LEVEL_TYPE.
    const CollectedMarks marks(db, sectionKind);
    const bool single = sectionKind == 1;
    Query rows = db.prepare(
        QStringLiteral("select * from %1 a, tbl_collect b where b.FUNCTION_TYPE=%2 and "
                       "a.LEVEL_ID=b.LEVEL_ID and a.TREE_ID=%3 order by config_id,LEVEL_CODE")
            .arg(single ? QLatin1String("ICOM_RADIO_LEVEL_TABLE")
                        : QLatin1String("ICOM_CHECK_LEVEL_TABLE"))
            .arg(functionType)
            .arg(treeId));
    Query& options = OptionsStatement(db, single ? QLatin1StringView("ICOM_RADIO_QUESTION_TABLE")
                                                 : QLatin1StringView("ICOM_CHECK_QUESTION_TABLE"));
    PageText body;
    // Each collected question gets a box of its own: the opening, the question span, the options,
    // then the action bar, the answer block and the box end.
    while (rows.next()) {
        AppendBoxOpen(body);
        appendSpan(body, SpanStyle::Plain, rows);
        const QByteArray letters = appendOptions(body, options, rows.integer("LEVEL_ID"),
                                                 single ? Choice::Radio : Choice::Checkbox);
        appendChoiceEnd(body, marks, rows, letters);
    }
    // take() hands back the page and leaves the text empty. With no collected rows the body is
    // empty, and an empty page is loaded.
    return loaded(view, body.take());
}

std::optional<QByteArray> CaseCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                             int functionType, BrowserView* view) {
    if (sectionKind != 3)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query rows = db.prepare(collectedRows("ICOM_ALL_LEVEL_TABLE", functionType, treeId));
    Query& options = caseOptions(db);
    PageText body;
    while (rows.next()) {
        // Each collected question stands in its own box under its own copy of the stem.
        Query stem =
            db.prepare(QStringLiteral("select * from ICOM_ALL_LEVEL_TABLE where LEVEL_ID=%1")
                           .arg(rows.integer("UPPER_LEVEL_ID")));
        AppendStemBox(body, stem.next() ? stem.utf8("LEVEL_VALUE") : QByteArray());
        appendCaseQuestion(body, options, marks, rows);
    }
    return loaded(view, body.take());
}

std::optional<QByteArray> CaseReadingCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                                    int functionType, BrowserView* view) {
    if (sectionKind != 3)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // Here the collected rows are the stems themselves, and every question under each stem is
    // listed.
    Query stems = db.prepare(collectedRows("ICOM_ALL_LEVEL_TABLE", functionType, treeId));
    Query& options = caseOptions(db);
    PageText body;
    while (stems.next()) {
        AppendStemBox(body, stems.utf8("LEVEL_VALUE"));
        Query questions = db.prepare(childRows("ICOM_ALL_LEVEL_TABLE", stems.integer("LEVEL_ID")));
        while (questions.next())
            appendCaseQuestion(body, options, marks, questions);
    }
    return loaded(view, body.take());
}

std::optional<QByteArray> MatchingCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                                 int functionType, BrowserView* view) {
    if (sectionKind != 8)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // The subquery makes each stem appear once, however many of its questions are collected.
    Query stems = db.prepare(
        QStringLiteral("select * from ICOM_B_RADIO_LEVEL_TABLE where level_id in (select  "
                       "a.upper_level_id  from ICOM_B_RADIO_LEVEL_TABLE  a, tbl_collect b where  "
                       "b.FUNCTION_TYPE=%1 and a.LEVEL_ID=b.LEVEL_ID  and a.TREE_ID=%2) order by "
                       "config_id,LEVEL_CODE")
            .arg(functionType)
            .arg(treeId));
    PageText body;
    while (stems.next()) {
        AppendMatchingStemBox(body, stems.utf8("LEVEL_VALUE"));
        // The letter entries come from the stem's Answer_Count and serve every question under it.
        const QByteArray letters = LetterEntries(stems.integer("Answer_Count"));
        // Every question of the stem, collected or not.
        Query questions =
            db.prepare(childRows("ICOM_B_RADIO_LEVEL_TABLE", stems.integer("LEVEL_ID")));
        while (questions.next()) {
            AppendMatchingEntry(body, marks, questions, letters, AnswerForm::Matching,
                                BarSpacing::Collection);
        }
        // One box end closes the stem box after all its questions.
        Append(body, kBoxEnd);
    }
    return loaded(view, body.take());
}

std::optional<QByteArray> EnglishCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                                int functionType, BrowserView* view) {
    if (sectionKind != 9)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query items = db.prepare(collectedRows("ICOM_GB_RADIO_LEVEL_TABLE", functionType, treeId));
    PageText body;
    while (items.next()) {
        Query question =
            db.prepare(QStringLiteral("select * from ICOM_GB_RADIO_LEVEL_TABLE where level_id = %1")
                           .arg(items.integer("UPPER_LEVEL_ID")));
        const bool hasQuestion = question.next();
        Query passage =
            db.prepare(QStringLiteral("select * from ICOM_GB_RADIO_LEVEL_TABLE where LEVEL_ID=%1")
                           .arg(hasQuestion ? question.integer("UPPER_LEVEL_ID") : -1));
        AppendPassage(body, passage.next() ? passage.utf8("LEVEL_VALUE") : QByteArray());
        const QByteArray code = hasQuestion ? question.utf8("LEVEL_CODE") : QByteArray();
        if (hasQuestion)
            appendSpan(body, SpanStyle::Wide, question);
        else
            AppendQuestionSpan(body, SpanStyle::Wide, {}, {}, {});
        // The item's number is the parent question's code, or empty when there is no parent
        // question.
        AppendEnglishEntry(body, marks, items, code, BarSpacing::Collection);
        Append(body, kBoxEnd);
    }
    return loaded(view, body.take());
}

std::optional<QByteArray> EnglishSearchPage(Database& db, int sectionKind, qint64 treeId,
                                            int functionType, BrowserView* view) {
    // This builder checks no section kind; CollectionPageBody calls it only for kind 9 searches.
    const CollectedMarks marks(db, sectionKind);
    // Collected rows are taken as passages, followed by their child questions and those questions'
    // child items, three levels deep.
    Query passages = db.prepare(collectedRows("ICOM_GB_RADIO_LEVEL_TABLE", functionType, treeId));
    PageText body;
    while (passages.next()) {
        AppendPassage(body, passages.utf8("LEVEL_VALUE"));
        Query questions =
            db.prepare(childRows("ICOM_GB_RADIO_LEVEL_TABLE", passages.integer("LEVEL_ID")));
        while (questions.next()) {
            appendSpan(body, SpanStyle::Wide, questions);
            Query items =
                db.prepare(childRows("ICOM_GB_RADIO_LEVEL_TABLE", questions.integer("LEVEL_ID")));
            while (items.next())
                AppendEnglishEntry(body, marks, items, items.utf8("LEVEL_CODE"),
                                   BarSpacing::Collection);
        }
    }
    return loaded(view, body.take());
}

std::optional<QByteArray> MixedPaperCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                                   int functionType, BrowserView* view) {
    if (sectionKind != 4)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // The exercise table's own level_type says what each row is; it comes before tbl_collect's.
    Query rows = db.prepare(collectedRows("ICOM_EXERCISE_LEVEL_TABLE", functionType, treeId));
    Query& options = OptionsStatement(db, QLatin1StringView("ICOM_EXERCISE_QUESTION_TABLE"));
    // The lambda captures the shared options statement and the marks by reference; single picks
    // radio buttons over check boxes.
    const auto question = [&](PageText& out, const Query& q, bool single) {
        const QByteArray letters = appendOptions(out, options, q.integer("LEVEL_ID"),
                                                 single ? Choice::Radio : Choice::Checkbox);
        appendChoiceEnd(out, marks, q, letters);
    };
    PageText body;
    while (rows.next()) {
        const qint64 type = rows.integer("level_type");
        // Types 1 and 2 get their own box, with radio buttons for type 1. Types 3 and 7 with a
        // non-null UPPER_LEVEL_ID are written as a group, with radio buttons for type 3. Every
        // other row is skipped.
        if (type == 1 || type == 2) {
            AppendBoxOpen(body);
            appendSpan(body, SpanStyle::Plain, rows);
            question(body, rows, type == 1);
        } else if ((type == 3 || type == 7) && !rows.isNull(QStringLiteral("UPPER_LEVEL_ID"))) {
            // A group: its material, then every question under it, collected or not.
            AppendStemBox(body, rows.utf8("LEVEL_VALUE"));
            Query members =
                db.prepare(childRows("ICOM_EXERCISE_LEVEL_TABLE", rows.integer("LEVEL_ID")));
            while (members.next()) {
                appendSpan(body, SpanStyle::Plain, members);
                question(body, members, type == 3);
            }
        }
    }
    return loaded(view, body.take());
}

std::optional<QByteArray> CollectionPageBody(Database& db, int sectionKind, qint64 treeId,
                                             int functionType, BrowserView* view) {
    // functionType 4 counts as a search. For kinds 3 and 9, a search lists whole stems or passages
    // instead of single collected questions.
    const bool search = functionType == 4;
    switch (sectionKind) {
        case 1:
        case 2:
            return ChoiceCollectionPage(db, sectionKind, treeId, functionType, view);
        case 3:
            return search ? CaseReadingCollectionPage(db, sectionKind, treeId, functionType, view)
                          : CaseCollectionPage(db, sectionKind, treeId, functionType, view);
        case 4:
            return MixedPaperCollectionPage(db, sectionKind, treeId, functionType, view);
        case 8:
            return MatchingCollectionPage(db, sectionKind, treeId, functionType, view);
        case 9:
            return search ? EnglishSearchPage(db, sectionKind, treeId, functionType, view)
                          : EnglishCollectionPage(db, sectionKind, treeId, functionType, view);
        // Kinds without a collection page, such as 6, give nothing.
        default:
            return std::nullopt;
    }
}
