#pragma once

#include <QString>

#include <optional>

// The pieces every question page is made of. Collection pages and practice pages differ in a few
// spaces, styles and in whether answer controls report to the host; those differences are the
// arguments here, so each piece is written once.

// The practice window learns of every answer through "http://stat" + number + "_" + id.
struct StatLink {
    QString code;
    QString id;
};

// An item of the exam paper. Its number on the paper keys its elements; its answer controls quote
// their handler and report to the exam window through "http://scbt_" + number; beside its
// judgment it holds the candidate's answer ("useranswer_", "none" at first). Questions under a
// stem are numbered by their position there and space their options wider.
struct ExamItem {
    QString lsid;
    bool underStem = false;
};

// The box around a question or group; practice boxes carry the navigator's anchor point_ + number.
QString BoxOpen(const QString& anchorCode = {});
inline const QString kBoxEnd = QStringLiteral("</div>");

// The attributes between "<span" and "id=problem_" of a question's text span.
enum class SpanStyle {
    Plain,   // collection pages: " "
    Choice,  // practice single and multiple choice: font 16, two spaces around
    Mixed,   // the mixed past paper: font 18
    Wide,    // case questions and English questions: three spaces, font 16
};
// The question's number and text, and its hidden judgment "error".
QString QuestionSpan(SpanStyle style, const QString& id, const QString& code, const QString& text);
// The exam's: "第N题" for a question on its own, "N、" under a stem; both holders start at "none".
QString QuestionSpan(const ExamItem& item, const QString& code, const QString& text);

enum class Choice { Radio, Checkbox };
// Answer controls judge the answer in the page; given a stat link they also report it to the
// window (practice pages); inert ones do neither (the notes window's copy of a question).
// The attribute by which an option's control checks, and reports, the answer: the same for every
// option of a question, so a page makes it once a question. Empty for inert controls.
QString OptionHandler(Choice choice, const std::optional<StatLink>& stat, bool inert = false);
// Appends one option line whose control has `handler` (from OptionHandler).
void AppendOptionLine(QString& out, Choice choice, const QString& handler, bool wideGap,
                      const QString& id, const QString& qid, const QString& letter,
                      const QString& text);
// One option of a choice question. `wideGap` puts two spaces before its name.
QString OptionLine(Choice choice, const QString& id, const QString& qid, const QString& letter,
                   const QString& text, const std::optional<StatLink>& stat = std::nullopt,
                   bool wideGap = false, bool inert = false);
// The exam's option line; `ticked` when the option is in the candidate's recorded answer.
QString OptionLine(const ExamItem& item, Choice choice, const QString& qid, const QString& letter,
                   const QString& text, bool ticked);

// The hidden answer block with the right letters and, by the explanation rule, the explanation.
enum class AnswerForm {
    Choice,          // collection pages
    PracticeChoice,  // practice single and multiple choice (the colour written "##CCE7F5")
    Matching,        // matching questions: no background
    MixedMatching,   // matching questions of the mixed paper: always explained
    English,         // English items: always explained, no table ends
    ExamChoice,      // exam choice questions: the explanation follows the letters, unruled
    ExamMatching,    // exam matching questions: no background, no explanation
};
// `shown`: the block is visible from the start, as on exam pages after hand-in (where the choice
// form then leaves out the explanation).
QString AnswerBlock(AnswerForm form, const QString& id, const QString& letters,
                    const QString& explanation, bool shown = false);
// Written-answer questions: the model answer only.
QString SubjectiveAnswerBlock(const QString& id, const QString& explanation);
// Case questions without options: their explanation as a translation.
QString TranslationBlock(const QString& id, const QString& explanation);

// The first `count` letter entries of an answer drop-down; at most the 15 letters A to O.
QString LetterEntries(qint64 count);
// A matching question: its anchor, answer drop-down, number and text.
QString MatchingQuestion(const QString& id, const QString& code, const QString& text,
                         const QString& letters, const std::optional<StatLink>& stat = std::nullopt,
                         bool inert = false);
// The exam's matching question; its judgment starts at "error".
QString MatchingQuestion(const ExamItem& item, const QString& code, const QString& text,
                         const QString& letters);
// An English answer item numbered `n`; collection pages mark its box "nowrap".
QString EnglishItem(const QString& id, const QString& n, const QString& text,
                    const QString& letters, const std::optional<StatLink>& stat = std::nullopt,
                    bool inert = false);

// Texts of groups: a case stem in its own box, a matching option list, passages and headings.
QString StemBox(const QString& stem);
QString MatchingStemBox(const QString& stem);
QString Passage(const QString& text);  // also the practice pages' case groups
QString SubjectHeading(const QString& title, bool subjective = false);

// The action bar under a question: show answer, favourite, error report, note. Collection pages
// put three spaces after each button's class attribute, practice pages two.
enum class BarSpacing { Collection, Practice };
QString ActionButtons(const QString& id, const QString& favouriteLabel, const QString& notesLabel,
                      BarSpacing spacing = BarSpacing::Collection);

// Whether an answer block shows the explanation: not when it contains "null" or is exactly "略".
bool ShowsExplanation(const QString& explanation);
