#include "practice_builders.h"

#include "database.h"
#include "question_markup.h"

namespace practice {

namespace {

using kv::Database;
using kv::Query;

StatLink statOf(const Query& q) {
    return {q.text("LEVEL_CODE"), q.text("LEVEL_ID")};
}

Query rows(Database& db, const QString& sql, qint64 id) {
    return db.prepare(sql + QString::number(id) + QStringLiteral(" order by config_id,LEVEL_CODE"));
}

// A heading naming the question type, written for the first row only.
class OnceHeading {
public:
    void before(QString& out, Database& db, const Query& row, bool subjective = false) {
        if (written_)
            return;
        written_ = true;
        out += SubjectHeading(SubjectTitle(db, row.value(QStringLiteral("config_id"))), subjective);
    }

private:
    bool written_ = false;
};

// A choice question in its own anchored box: text, options, action bar, answer block.
void appendChoiceQuestion(QString& out, Database& db, const CollectedMarks& marks, const Query& q,
                          SpanStyle style, const QString& optionTable, std::optional<Choice> choice,
                          bool wideGap, AnswerForm form, bool translateWithoutOptions) {
    const QString id = q.text("LEVEL_ID");
    out += BoxOpen(q.text("LEVEL_CODE")) +
           QuestionSpan(style, id, q.text("LEVEL_CODE"), q.text("LEVEL_VALUE"));
    const OptionRows options =
        AppendOptions(out, db, optionTable, q.integer("LEVEL_ID"), choice, statOf(q), wideGap);
    out += ActionBar(marks, q.integer("LEVEL_ID"), BarSpacing::Practice);
    if (translateWithoutOptions && !options.any)
        out += TranslationBlock(id, q.text("EXPLAIN_VALUE"));
    else if (!options.rightLetters.isEmpty())
        out += AnswerBlock(form, id, options.rightLetters, q.text("EXPLAIN_VALUE"));
    out += kBoxEnd;
}

void appendSubjectiveItem(QString& out, const CollectedMarks& marks, const Query& q, int columns) {
    const QString id = q.text("LEVEL_ID");
    out += QuestionSpan(SpanStyle::Plain, id, q.text("LEVEL_CODE"), q.text("LEVEL_VALUE")) +
           QStringLiteral("<textarea rows=\"3\" cols=\"%1\"></textarea>").arg(columns);
    out += ActionBar(marks, q.integer("LEVEL_ID"), BarSpacing::Practice);
    out += SubjectiveAnswerBlock(id, q.text("EXPLAIN_VALUE"));
}

// Case groups: level_type 0 answers with one option, 1 or empty with several, others show none.
std::optional<Choice> groupChoice(const Query& group) {
    const QString type = group.text("level_type");
    if (type == QLatin1String("0"))
        return Choice::Radio;
    if (type.isEmpty() || type == QLatin1String("1"))
        return Choice::Checkbox;
    return std::nullopt;
}

}  // namespace

std::optional<QString> ChoicePage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 1 && sectionKind != 2)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    const bool single = sectionKind == 1;
    Query questions =
        rows(db,
             single ? QStringLiteral("select * from ICOM_RADIO_LEVEL_TABLE where TREE_ID=")
                    : QStringLiteral("select * from ICOM_CHECK_LEVEL_TABLE where TREE_ID="),
             treeId);
    const QString optionTable = single ? QStringLiteral("ICOM_RADIO_QUESTION_TABLE")
                                       : QStringLiteral("ICOM_CHECK_QUESTION_TABLE");
    QString body;
    OnceHeading heading;
    while (questions.next()) {
        heading.before(body, db, questions);
        appendChoiceQuestion(body, db, marks, questions, SpanStyle::Choice, optionTable,
                             single ? Choice::Radio : Choice::Checkbox, false,
                             AnswerForm::PracticeChoice, false);
    }
    return body;
}

std::optional<QString> CasePage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 3)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query groups = rows(
        db,
        QStringLiteral("select * from ICOM_ALL_LEVEL_TABLE where UPPER_LEVEL_ID = -1 and TREE_ID="),
        treeId);
    QString body;
    OnceHeading heading;
    while (groups.next()) {
        heading.before(body, db, groups);
        body += Passage(groups.text("LEVEL_VALUE"));
        const std::optional<Choice> choice = groupChoice(groups);
        Query members =
            rows(db, QStringLiteral("select * from ICOM_ALL_LEVEL_TABLE where UPPER_LEVEL_ID="),
                 groups.integer("LEVEL_ID"));
        while (members.next())
            appendChoiceQuestion(body, db, marks, members, SpanStyle::Wide,
                                 QStringLiteral("ICOM_ALL_QUESTION_TABLE"), choice, true,
                                 AnswerForm::Choice, true);
    }
    return body;
}

std::optional<QString> SubjectivePage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 6)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // Every row of the section, group rows included.
    Query items =
        rows(db, QStringLiteral("select * from ICOM_MAIN_LEVEL_TABLE where  TREE_ID="), treeId);
    QString body;
    OnceHeading heading;
    while (items.next()) {
        heading.before(body, db, items, true);
        appendSubjectiveItem(body, marks, items, 40);
    }
    return body;
}

std::optional<QString> MatchingPage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 8)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query groups =
        rows(db,
             QStringLiteral(
                 "select * from ICOM_B_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID =-1 and TREE_ID="),
             treeId);
    QString body;
    OnceHeading heading;
    while (groups.next()) {
        heading.before(body, db, groups);
        body += MatchingStemBox(groups.text("LEVEL_VALUE"));
        const QString letters = LetterEntries(groups.integer("Answer_Count"));
        Query members =
            rows(db, QStringLiteral("select * from ICOM_B_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID="),
                 groups.integer("LEVEL_ID"));
        while (members.next())
            body +=
                MatchingEntry(marks, members, letters, AnswerForm::Matching, BarSpacing::Practice);
        body += kBoxEnd;
    }
    return body;
}

std::optional<QString> EnglishPage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 9)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    const QString children =
        QStringLiteral("select * from ICOM_GB_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID=");
    Query passages =
        rows(db,
             QStringLiteral(
                 "select * from ICOM_GB_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID = -1 and TREE_ID="),
             treeId);
    QString body;
    OnceHeading heading;
    while (passages.next()) {
        heading.before(body, db, passages);
        body += Passage(passages.text("LEVEL_VALUE"));
        Query questions = rows(db, children, passages.integer("LEVEL_ID"));
        while (questions.next()) {
            body += QuestionSpan(SpanStyle::Wide, questions.text("LEVEL_ID"),
                                 questions.text("LEVEL_CODE"), questions.text("LEVEL_VALUE"));
            Query items = rows(db, children, questions.integer("LEVEL_ID"));
            while (items.next())
                body += EnglishEntry(marks, items, items.text("LEVEL_CODE"), BarSpacing::Practice);
        }
    }
    return body;
}

std::optional<QString> MixedPaperPage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 4)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    const QString table = QStringLiteral("ICOM_EXERCISE_QUESTION_TABLE");
    const QString members =
        QStringLiteral("select * from ICOM_EXERCISE_LEVEL_TABLE where UPPER_LEVEL_ID=");
    Query all =
        db.prepare(QStringLiteral("select * from ICOM_EXERCISE_LEVEL_TABLE where TREE_ID=") +
                   QString::number(treeId) + QStringLiteral(" order by level_type,LEVEL_CODE"));
    QString body;
    std::optional<QVariant> headingConfig;
    while (all.next()) {
        // A new heading at every change of question type, members included.
        const QVariant config = all.value(QStringLiteral("config_id"));
        if (!headingConfig || *headingConfig != config) {
            body += SubjectHeading(SubjectTitle(db, config));
            headingConfig = config;
        }
        const qint64 kind = all.integer("level_type");
        const bool group =
            !all.isNull(QStringLiteral("UPPER_LEVEL_ID")) && all.integer("UPPER_LEVEL_ID") == -1;
        if (kind == 1 || kind == 2) {
            appendChoiceQuestion(body, db, marks, all, SpanStyle::Mixed, table,
                                 kind == 1 ? Choice::Radio : Choice::Checkbox, true,
                                 AnswerForm::Choice, false);
        } else if (!group) {
            continue;  // members are written with their group
        } else if (kind == 3 || kind == 7) {
            body += QStringLiteral("<div style=\"font-size:18px\"><p><b> ") +
                    all.text("LEVEL_VALUE") + QStringLiteral("</b></p></div>");
            Query q = rows(db, members, all.integer("LEVEL_ID"));
            while (q.next())
                appendChoiceQuestion(body, db, marks, q, SpanStyle::Mixed, table,
                                     kind == 3 ? Choice::Radio : Choice::Checkbox, true,
                                     AnswerForm::Choice, false);
        } else if (kind == 6 || kind == 8) {
            body += QStringLiteral("<p>") + all.text("LEVEL_VALUE") + QStringLiteral("</p>");
            const QString letters = LetterEntries(all.integer("Answer_Count"));
            Query q = rows(db, members, all.integer("LEVEL_ID"));
            while (q.next()) {
                if (kind == 6)
                    appendSubjectiveItem(body, marks, q, 20);
                else
                    body += MatchingEntry(marks, q, letters, AnswerForm::MixedMatching,
                                          BarSpacing::Practice);
            }
        }
    }
    return body;
}

std::optional<QString> PracticePageBody(Database& db, int sectionKind, qint64 treeId) {
    switch (sectionKind) {
        case 1:
        case 2:
            return ChoicePage(db, sectionKind, treeId);
        case 3:
            return CasePage(db, sectionKind, treeId);
        case 4:
            return MixedPaperPage(db, sectionKind, treeId);
        case 6:
            return SubjectivePage(db, sectionKind, treeId);
        case 8:
            return MatchingPage(db, sectionKind, treeId);
        case 9:
            return EnglishPage(db, sectionKind, treeId);
        default:
            return std::nullopt;
    }
}

}  // namespace practice
