/*
 * Builds the markup body of the practice page for one section of the question tree.
 * PracticePageBody picks a builder by section kind: 1 or 2 choice, 3 case groups, 4 mixed paper, 6
 * subjective, 8 matching, 9 English. Each builder checks its kind, loads the section's collected
 * marks and reads its table's rows for the tree id, mostly through rows(). It writes a type
 * heading and then each question through the shared markup helpers into a PageText, whose bytes it
 * returns. Grouped kinds run one more query per group for its members. A kind a builder does not
 * serve gives nullopt, not an empty page.
 */
#include "practice_builders.h"

#include "database.h"
#include "question_markup.h"

namespace practice {

namespace {

using kv::Database;
using kv::Query;

StatLink statOf(const Query& q) {
    return {q.utf8("LEVEL_CODE"), q.utf8("LEVEL_ID")};
}

// The id is appended to the SQL, so each statement must end where the id belongs. For example,
// "…TREE_ID=" with 12 becomes "…TREE_ID=12 order by config_id,LEVEL_CODE".
Query rows(Database& db, const QString& sql, qint64 id) {
    return db.prepare(sql + QString::number(id) + QStringLiteral(" order by config_id,LEVEL_CODE"));
}

// A heading naming the question type, written for the first row only.
class OnceHeading {
public:
    // The title comes from the first row's config_id alone. Later rows of another config_id get no
    // heading here, unlike the mixed paper.
    void before(PageText& out, Database& db, const Query& row, bool subjective = false) {
        if (written_)
            return;
        written_ = true;
        AppendSubjectHeading(out, SubjectTitle(db, row.value(QStringLiteral("config_id"))),
                             subjective);
    }

private:
    bool written_ = false;
};

// A choice question in its own anchored box: text, options (read by `options`, from
// OptionsStatement), action bar, answer block.
void appendChoiceQuestion(PageText& out, Query& options, const CollectedMarks& marks,
                          const Query& q, SpanStyle style, std::optional<Choice> choice,
                          bool wideGap, AnswerForm form, bool translateWithoutOptions) {
    const QByteArray id = q.utf8("LEVEL_ID");
    const QByteArray code = q.utf8("LEVEL_CODE");
    AppendBoxOpen(out, code);
    AppendQuestionSpan(out, style, id, code, q.utf8("LEVEL_VALUE"));
    const OptionRows read =
        AppendOptions(out, options, q.integer("LEVEL_ID"), choice, statOf(q), wideGap);
    AppendActionBar(out, marks, q.integer("LEVEL_ID"), BarSpacing::Practice);
    // When a question read no options and translation is asked for, a translation block takes the
    // answer's place. Otherwise the answer block is written only when right letters were read, so
    // a question without any gets none.
    if (translateWithoutOptions && !read.any)
        AppendTranslationBlock(out, id, q.utf8("EXPLAIN_VALUE"));
    else if (!read.rightLetters.isEmpty())
        AppendAnswerBlock(out, form, id, read.rightLetters, q.utf8("EXPLAIN_VALUE"));
    Append(out, kBoxEnd);
}

void appendSubjectiveItem(PageText& out, const CollectedMarks& marks, const Query& q,
                          QByteArrayView columns) {
    const QByteArray id = q.utf8("LEVEL_ID");
    AppendQuestionSpan(out, SpanStyle::Plain, id, q.utf8("LEVEL_CODE"), q.utf8("LEVEL_VALUE"));
    // The column count sets the box's width: "40" on subjective pages, "20" in the mixed paper.
    Append(out, "<textarea rows=\"3\" cols=\"", columns, "\"></textarea>");
    AppendActionBar(out, marks, q.integer("LEVEL_ID"), BarSpacing::Practice);
    AppendSubjectiveAnswerBlock(out, id, q.utf8("EXPLAIN_VALUE"));
}

// Case groups: level_type 0 answers with one option, 1 or empty with several, others show none.
std::optional<Choice> groupChoice(const Query& group) {
    // For example, type "2" gives nullopt, and the group's members get no choice inputs.
    const QByteArray type = group.utf8("level_type");
    if (type == "0")
        return Choice::Radio;
    if (type.isEmpty() || type == "1")
        return Choice::Checkbox;
    return std::nullopt;
}

}  // namespace

std::optional<QByteArray> ChoicePage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 1 && sectionKind != 2)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // Kind 1 uses the radio tables and radio inputs, kind 2 the check tables and checkboxes.
    const bool single = sectionKind == 1;
    Query questions =
        rows(db,
             single ? QStringLiteral("select * from ICOM_RADIO_LEVEL_TABLE where TREE_ID=")
                    : QStringLiteral("select * from ICOM_CHECK_LEVEL_TABLE where TREE_ID="),
             treeId);
    // The options statement is fetched once and used for every question of the page.
    Query& options = OptionsStatement(db, single ? QLatin1StringView("ICOM_RADIO_QUESTION_TABLE")
                                                 : QLatin1StringView("ICOM_CHECK_QUESTION_TABLE"));
    PageText body;
    OnceHeading heading;
    while (questions.next()) {
        heading.before(body, db, questions);
        appendChoiceQuestion(body, options, marks, questions, SpanStyle::Choice,
                             single ? Choice::Radio : Choice::Checkbox, false,
                             AnswerForm::PracticeChoice, false);
    }
    return body.take();
}

std::optional<QByteArray> CasePage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 3)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // Group rows have UPPER_LEVEL_ID -1. Their members are the rows whose UPPER_LEVEL_ID is the
    // group's LEVEL_ID, read below in the same order.
    Query groups = rows(
        db,
        QStringLiteral("select * from ICOM_ALL_LEVEL_TABLE where UPPER_LEVEL_ID = -1 and TREE_ID="),
        treeId);
    Query& options = OptionsStatement(db, QLatin1StringView("ICOM_ALL_QUESTION_TABLE"));
    PageText body;
    OnceHeading heading;
    while (groups.next()) {
        heading.before(body, db, groups);
        AppendPassage(body, groups.utf8("LEVEL_VALUE"));
        const std::optional<Choice> choice = groupChoice(groups);
        Query members =
            rows(db, QStringLiteral("select * from ICOM_ALL_LEVEL_TABLE where UPPER_LEVEL_ID="),
                 groups.integer("LEVEL_ID"));
        // Each member is written with the group's choice kind, the wide span and gap, and a
        // translation when it has no options.
        while (members.next())
            appendChoiceQuestion(body, options, marks, members, SpanStyle::Wide, choice, true,
                                 AnswerForm::Choice, true);
    }
    return body.take();
}

std::optional<QByteArray> SubjectivePage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 6)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // Every row of the section, group rows included.
    Query items =
        rows(db, QStringLiteral("select * from ICOM_MAIN_LEVEL_TABLE where  TREE_ID="), treeId);
    PageText body;
    OnceHeading heading;
    while (items.next()) {
        heading.before(body, db, items, true);
        // Every row, group or not, gets the same text box and subjective answer block.
        appendSubjectiveItem(body, marks, items, "40");
    }
    return body.take();
}

std::optional<QByteArray> MatchingPage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 8)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query groups =
        rows(db,
             QStringLiteral(
                 "select * from ICOM_B_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID =-1 and TREE_ID="),
             treeId);
    PageText body;
    OnceHeading heading;
    while (groups.next()) {
        heading.before(body, db, groups);
        AppendMatchingStemBox(body, groups.utf8("LEVEL_VALUE"));
        // Every member of the group gets the same letter entries, as many as the group's
        // Answer_Count.
        const QByteArray letters = LetterEntries(groups.integer("Answer_Count"));
        Query members =
            rows(db, QStringLiteral("select * from ICOM_B_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID="),
                 groups.integer("LEVEL_ID"));
        while (members.next())
            AppendMatchingEntry(body, marks, members, letters, AnswerForm::Matching,
                                BarSpacing::Practice);
        // Written once per group, after all its members.
        Append(body, kBoxEnd);
    }
    return body.take();
}

std::optional<QByteArray> EnglishPage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 9)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    // One table at three depths: passages have UPPER_LEVEL_ID -1, their questions point to a
    // passage, and the items point to a question. Each level is read with rows() on this prefix.
    const QString children =
        QStringLiteral("select * from ICOM_GB_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID=");
    Query passages =
        rows(db,
             QStringLiteral(
                 "select * from ICOM_GB_RADIO_LEVEL_TABLE where UPPER_LEVEL_ID = -1 and TREE_ID="),
             treeId);
    PageText body;
    OnceHeading heading;
    while (passages.next()) {
        heading.before(body, db, passages);
        AppendPassage(body, passages.utf8("LEVEL_VALUE"));
        Query questions = rows(db, children, passages.integer("LEVEL_ID"));
        while (questions.next()) {
            // The question itself gets only its text; its answerable entries are its items below.
            AppendQuestionSpan(body, SpanStyle::Wide, questions.utf8("LEVEL_ID"),
                               questions.utf8("LEVEL_CODE"), questions.utf8("LEVEL_VALUE"));
            Query items = rows(db, children, questions.integer("LEVEL_ID"));
            while (items.next())
                AppendEnglishEntry(body, marks, items, items.utf8("LEVEL_CODE"),
                                   BarSpacing::Practice);
        }
    }
    return body.take();
}

std::optional<QByteArray> MixedPaperPage(Database& db, int sectionKind, qint64 treeId) {
    if (sectionKind != 4)
        return std::nullopt;
    const CollectedMarks marks(db, sectionKind);
    Query& options = OptionsStatement(db, QLatin1StringView("ICOM_EXERCISE_QUESTION_TABLE"));
    const QString members =
        QStringLiteral("select * from ICOM_EXERCISE_LEVEL_TABLE where UPPER_LEVEL_ID=");
    // Rows come ordered by level_type, not config_id, so rows of one type follow one another.
    Query all =
        db.prepare(QStringLiteral("select * from ICOM_EXERCISE_LEVEL_TABLE where TREE_ID=") +
                   QString::number(treeId) + QStringLiteral(" order by level_type,LEVEL_CODE"));
    PageText body;
    // Left empty until the first row, so that row always writes a heading, whatever its config_id
    // holds.
    std::optional<QVariant> headingConfig;
    while (all.next()) {
        // A new heading at every change of question type, members included.
        const QVariant config = all.value(QStringLiteral("config_id"));
        if (!headingConfig || *headingConfig != config) {
            AppendSubjectHeading(body, SubjectTitle(db, config));
            headingConfig = config;
        }
        const qint64 kind = all.integer("level_type");
        // A null UPPER_LEVEL_ID counts as not a group.
        const bool group =
            !all.isNull(QStringLiteral("UPPER_LEVEL_ID")) && all.integer("UPPER_LEVEL_ID") == -1;
        // Kinds 1 and 2 are written wherever they sit, as plain choice questions.
        if (kind == 1 || kind == 2) {
            appendChoiceQuestion(body, options, marks, all, SpanStyle::Mixed,
                                 kind == 1 ? Choice::Radio : Choice::Checkbox, true,
                                 AnswerForm::Choice, false);
        } else if (!group) {
            continue;  // members are written with their group
        } else if (kind == 3 || kind == 7) {
            Append(body, "<div style=\"font-size:18px\"><p><b> ", all.utf8("LEVEL_VALUE"),
                   "</b></p></div>");
            Query q = rows(db, members, all.integer("LEVEL_ID"));
            while (q.next())
                appendChoiceQuestion(body, options, marks, q, SpanStyle::Mixed,
                                     kind == 3 ? Choice::Radio : Choice::Checkbox, true,
                                     AnswerForm::Choice, false);
        } else if (kind == 6 || kind == 8) {
            Append(body, "<p>", all.utf8("LEVEL_VALUE"), "</p>");
            const QByteArray letters = LetterEntries(all.integer("Answer_Count"));
            Query q = rows(db, members, all.integer("LEVEL_ID"));
            while (q.next()) {
                if (kind == 6)
                    appendSubjectiveItem(body, marks, q, "20");
                else
                    AppendMatchingEntry(body, marks, q, letters, AnswerForm::MixedMatching,
                                        BarSpacing::Practice);
            }
        }
    }
    return body.take();
}

// Each builder checks the kind again, so one called directly with a kind it does not serve still
// returns nullopt. Kinds 5, 7 and any others give no page.
std::optional<QByteArray> PracticePageBody(Database& db, int sectionKind, qint64 treeId) {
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
