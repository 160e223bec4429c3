#include "question_markup.h"

#include "database.h"
#include "page_document.h"

namespace {

using kv::Database;
using kv::Query;

QString appendOptions(QString& out, Database& db, const char* optionTable, qint64 id,
                      std::optional<Choice> choice) {
    return AppendOptions(out, db, QLatin1String(optionTable), id, choice).rightLetters;
}

// Action bar, answer block (none without a right option) and box end of a choice question.
void appendChoiceEnd(QString& out, const CollectedMarks& marks, const Query& question,
                     const QString& letters) {
    const qint64 id = question.integer("LEVEL_ID");
    out += ActionBar(marks, id, BarSpacing::Collection);
    if (!letters.isEmpty())
        out += AnswerBlock(AnswerForm::Choice, QString::number(id), letters,
                           question.text("EXPLAIN_VALUE"));
    out += kBoxEnd;
}

QString span(SpanStyle style, const Query& q) {
    return QuestionSpan(style, q.text("LEVEL_ID"), q.text("LEVEL_CODE"), q.text("LEVEL_VALUE"));
}

// Case questions: level_type 0 takes one answer, 1 or empty several; other values show no options.
std::optional<Choice> caseChoice(const Query& q) {
    const QString type = q.text("level_type");
    if (type == QLatin1String("0"))
        return Choice::Radio;
    if (type.isEmpty() || type == QLatin1String("1"))
        return Choice::Checkbox;
    return std::nullopt;
}

void appendCaseQuestion(QString& out, Database& db, const CollectedMarks& marks, const Query& q) {
    out += span(SpanStyle::Plain, q);
    const QString letters =
        appendOptions(out, db, "ICOM_ALL_QUESTION_TABLE", q.integer("LEVEL_ID"), caseChoice(q));
    appendChoiceEnd(out, marks, q, letters);
}

QString collectedRows(const char* table, int functionType, qint64 treeId) {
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

std::optional<QString> loaded(BrowserView* view, std::optional<QString> body) {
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

QString CollectedMarks::favouriteLabel(qint64 levelId) const {
    return favourites_.contains(levelId) ? QStringLiteral("取消收藏") : QStringLiteral("收藏本题");
}

QString CollectedMarks::notesLabel(qint64 levelId) const {
    return notes_.contains(levelId) ? QStringLiteral("查看笔记") : QStringLiteral("添加笔记");
}

QString ActionBar(const CollectedMarks& marks, qint64 levelId, BarSpacing spacing) {
    return ActionButtons(QString::number(levelId), marks.favouriteLabel(levelId),
                         marks.notesLabel(levelId), spacing);
}

OptionRows AppendOptions(QString& out, Database& db, const QString& optionTable, qint64 levelId,
                         std::optional<Choice> choice, const std::optional<StatLink>& stat,
                         bool wideGap) {
    // Prepared once a page, not once a question.
    Query& options =
        db.reusable(QStringLiteral("select * from %1 where LEVEL_ID=? order by QUESTION_CODE")
                        .arg(optionTable));
    options.bind(1, levelId);
    const QString id = QString::number(levelId);
    const QString handler = choice ? OptionHandler(*choice, stat) : QString();
    OptionRows rows;
    while (options.next()) {
        rows.any = true;
        const QString letter = options.text("QUESTION_CODE");
        if (choice)
            AppendOptionLine(out, *choice, handler, wideGap, id, options.text("QUESTION_ID"),
                             letter, options.text("QUESTION_VALUE"));
        if (options.integer("IF_RIGHT") == 1)
            rows.rightLetters += letter;
    }
    return rows;
}

namespace {
// Practice pages report answers to the window by the question's number and id.
std::optional<StatLink> statFor(const Query& q, BarSpacing page) {
    if (page != BarSpacing::Practice)
        return std::nullopt;
    return StatLink{q.text("LEVEL_CODE"), q.text("LEVEL_ID")};
}
}  // namespace

QString MatchingEntry(const CollectedMarks& marks, const Query& q, const QString& letters,
                      AnswerForm form, BarSpacing page) {
    const QString id = q.text("LEVEL_ID");
    return MatchingQuestion(id, q.text("LEVEL_CODE"), q.text("LEVEL_VALUE"), letters,
                            statFor(q, page)) +
           ActionBar(marks, q.integer("LEVEL_ID"), page) +
           AnswerBlock(form, id, q.text("ANSWER"), q.text("EXPLAIN_VALUE"));
}

QString EnglishEntry(const CollectedMarks& marks, const Query& item, const QString& n,
                     BarSpacing page) {
    const QString id = item.text("LEVEL_ID");
    return EnglishItem(id, n, item.text("LEVEL_VALUE"), LetterEntries(item.integer("Answer_Count")),
                       statFor(item, page)) +
           ActionBar(marks, item.integer("LEVEL_ID"), page) +
           AnswerBlock(AnswerForm::English, id, item.text("ANSWER").trimmed(),
                       item.text("EXPLAIN_VALUE"));
}

QString SubjectTitle(Database& db, const QVariant& configId) {
    // Bound, so that a question without a configuration simply has no title.
    return db
        .scalar(QStringLiteral("select SUBJECT_TYPE_TITLE from ICOM_SUBJECT_TYPE_CONFIG "
                               "b,ICOM_SUBJECT_TYPE_TABLE c "
                               "where b.CONFIG_ID=? and  b.SUBJECT_TYPE_ID = c.SUBJECT_TYPE_ID "),
                {configId})
        .toString();
}

std::optional<QString> ChoiceCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                            int functionType, BrowserView* view) {
    if (sectionKind != 1 && sectionKind != 2)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    const bool single = sectionKind == 1;
    Query rows = db.prepare(
        QStringLiteral("select * from %1 a, tbl_collect b where b.FUNCTION_TYPE=%2 and "
                       "a.LEVEL_ID=b.LEVEL_ID and a.TREE_ID=%3 order by config_id,LEVEL_CODE")
            .arg(single ? QLatin1String("ICOM_RADIO_LEVEL_TABLE")
                        : QLatin1String("ICOM_CHECK_LEVEL_TABLE"))
            .arg(functionType)
            .arg(treeId));
    QString body;
    while (rows.next()) {
        body += BoxOpen() + span(SpanStyle::Plain, rows);
        const QString letters = appendOptions(
            body, db, single ? "ICOM_RADIO_QUESTION_TABLE" : "ICOM_CHECK_QUESTION_TABLE",
            rows.integer("LEVEL_ID"), single ? Choice::Radio : Choice::Checkbox);
        appendChoiceEnd(body, marks, rows, letters);
    }
    return loaded(view, body);
}

std::optional<QString> CaseCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                          int functionType, BrowserView* view) {
    if (sectionKind != 3)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query rows = db.prepare(collectedRows("ICOM_ALL_LEVEL_TABLE", functionType, treeId));
    QString body;
    while (rows.next()) {
        // Each collected question stands in its own box under its own copy of the stem.
        Query stem =
            db.prepare(QStringLiteral("select * from ICOM_ALL_LEVEL_TABLE where LEVEL_ID=%1")
                           .arg(rows.integer("UPPER_LEVEL_ID")));
        body += StemBox(stem.next() ? stem.text("LEVEL_VALUE") : QString());
        appendCaseQuestion(body, db, marks, rows);
    }
    return loaded(view, body);
}

std::optional<QString> CaseReadingCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                                 int functionType, BrowserView* view) {
    if (sectionKind != 3)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query stems = db.prepare(collectedRows("ICOM_ALL_LEVEL_TABLE", functionType, treeId));
    QString body;
    while (stems.next()) {
        body += StemBox(stems.text("LEVEL_VALUE"));
        Query questions = db.prepare(childRows("ICOM_ALL_LEVEL_TABLE", stems.integer("LEVEL_ID")));
        while (questions.next())
            appendCaseQuestion(body, db, marks, questions);
    }
    return loaded(view, body);
}

std::optional<QString> MatchingCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                              int functionType, BrowserView* view) {
    if (sectionKind != 8)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query stems = db.prepare(
        QStringLiteral("select * from ICOM_B_RADIO_LEVEL_TABLE where level_id in (select  "
                       "a.upper_level_id  from ICOM_B_RADIO_LEVEL_TABLE  a, tbl_collect b where  "
                       "b.FUNCTION_TYPE=%1 and a.LEVEL_ID=b.LEVEL_ID  and a.TREE_ID=%2) order by "
                       "config_id,LEVEL_CODE")
            .arg(functionType)
            .arg(treeId));
    QString body;
    while (stems.next()) {
        body += MatchingStemBox(stems.text("LEVEL_VALUE"));
        const QString letters = LetterEntries(stems.integer("Answer_Count"));
        // Every question of the stem, collected or not.
        Query questions =
            db.prepare(childRows("ICOM_B_RADIO_LEVEL_TABLE", stems.integer("LEVEL_ID")));
        while (questions.next()) {
            body += MatchingEntry(marks, questions, letters, AnswerForm::Matching,
                                  BarSpacing::Collection);
        }
        body += kBoxEnd;
    }
    return loaded(view, body);
}

std::optional<QString> EnglishCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                             int functionType, BrowserView* view) {
    if (sectionKind != 9)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query items = db.prepare(collectedRows("ICOM_GB_RADIO_LEVEL_TABLE", functionType, treeId));
    QString body;
    while (items.next()) {
        Query question =
            db.prepare(QStringLiteral("select * from ICOM_GB_RADIO_LEVEL_TABLE where level_id = %1")
                           .arg(items.integer("UPPER_LEVEL_ID")));
        const bool hasQuestion = question.next();
        Query passage =
            db.prepare(QStringLiteral("select * from ICOM_GB_RADIO_LEVEL_TABLE where LEVEL_ID=%1")
                           .arg(hasQuestion ? question.integer("UPPER_LEVEL_ID") : -1));
        body += Passage(passage.next() ? passage.text("LEVEL_VALUE") : QString());
        const QString code = hasQuestion ? question.text("LEVEL_CODE") : QString();
        body += hasQuestion ? span(SpanStyle::Wide, question)
                            : QuestionSpan(SpanStyle::Wide, QString(), QString(), QString());
        body += EnglishEntry(marks, items, code, BarSpacing::Collection);
        body += kBoxEnd;
    }
    return loaded(view, body);
}

std::optional<QString> EnglishSearchPage(Database& db, int sectionKind, qint64 treeId,
                                         int functionType, BrowserView* view) {
    const CollectedMarks marks(db, sectionKind);
    Query passages = db.prepare(collectedRows("ICOM_GB_RADIO_LEVEL_TABLE", functionType, treeId));
    QString body;
    while (passages.next()) {
        body += Passage(passages.text("LEVEL_VALUE"));
        Query questions =
            db.prepare(childRows("ICOM_GB_RADIO_LEVEL_TABLE", passages.integer("LEVEL_ID")));
        while (questions.next()) {
            body += span(SpanStyle::Wide, questions);
            Query items =
                db.prepare(childRows("ICOM_GB_RADIO_LEVEL_TABLE", questions.integer("LEVEL_ID")));
            while (items.next())
                body +=
                    EnglishEntry(marks, items, items.text("LEVEL_CODE"), BarSpacing::Collection);
        }
    }
    return loaded(view, body);
}

std::optional<QString> MixedPaperCollectionPage(Database& db, int sectionKind, qint64 treeId,
                                                int functionType, BrowserView* view) {
    if (sectionKind != 4)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // The exercise table's own level_type says what each row is; it comes before tbl_collect's.
    Query rows = db.prepare(collectedRows("ICOM_EXERCISE_LEVEL_TABLE", functionType, treeId));
    const auto question = [&](QString& out, const Query& q, bool single) {
        const QString letters =
            appendOptions(out, db, "ICOM_EXERCISE_QUESTION_TABLE", q.integer("LEVEL_ID"),
                          single ? Choice::Radio : Choice::Checkbox);
        appendChoiceEnd(out, marks, q, letters);
    };
    QString body;
    while (rows.next()) {
        const qint64 type = rows.integer("level_type");
        if (type == 1 || type == 2) {
            body += BoxOpen() + span(SpanStyle::Plain, rows);
            question(body, rows, type == 1);
        } else if ((type == 3 || type == 7) && !rows.isNull(QStringLiteral("UPPER_LEVEL_ID"))) {
            // A group: its material, then every question under it, collected or not.
            body += StemBox(rows.text("LEVEL_VALUE"));
            Query members =
                db.prepare(childRows("ICOM_EXERCISE_LEVEL_TABLE", rows.integer("LEVEL_ID")));
            while (members.next()) {
                body += span(SpanStyle::Plain, members);
                question(body, members, type == 3);
            }
        }
    }
    return loaded(view, body);
}

std::optional<QString> CollectionPageBody(Database& db, int sectionKind, qint64 treeId,
                                          int functionType, BrowserView* view) {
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
        default:
            return std::nullopt;
    }
}
