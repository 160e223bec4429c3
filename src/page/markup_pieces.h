#pragma once

#include "page_text.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The pieces every question page is made of. Collection pages and practice pages differ in a few
// spaces, styles and in whether answer controls report to the host; those differences are the
// arguments here, so each piece is written once.
//
// Pages are written as UTF-8 bytes: the bank's texts go in as SQLite holds them and the fixed
// pieces are this source's literals, so a page is never converted on its way to the view.

// The practice window learns of every answer through "http://stat" + number + "_" + id.
struct StatLink {
    QByteArray code;
    QByteArray id;
};

// An item of the exam paper. Its number on the paper keys its elements; its answer controls quote
// their handler and report to the exam window through "http://scbt_" + number; beside its
// judgment it holds the candidate's answer ("useranswer_", "none" at first). Questions under a
// stem are numbered by their position there and space their options wider.
struct ExamItem {
    QByteArray lsid;
    bool underStem = false;
};

// The box around a question or group; practice boxes carry the navigator's anchor point_ + number.
void AppendBoxOpen(PageText& out, QByteArrayView anchorCode = {});
inline constexpr char kBoxEnd[] = "</div>";

// The attributes between "<span" and "id=problem_" of a question's text span.
enum class SpanStyle {
    Plain,   // collection pages: " "
    Choice,  // practice single and multiple choice: font 16, two spaces around
    Mixed,   // the mixed past paper: font 18
    Wide,    // case questions and English questions: three spaces, font 16
};
// The question's number and text, and its hidden judgment "error".
void AppendQuestionSpan(PageText& out, SpanStyle style, QByteArrayView id, QByteArrayView code,
                        QByteArrayView text);
// The exam's: "第N题" for a question on its own, "N、" under a stem; both holders start at "none".
void AppendQuestionSpan(PageText& out, const ExamItem& item, QByteArrayView code,
                        QByteArrayView text);

enum class Choice { Radio, Checkbox };
// Answer controls judge the answer in the page; given a stat link they also report it to the
// window (practice pages); inert ones do neither (the notes window's copy of a question).
// The attribute by which an option's control checks, and reports, the answer: the same for every
// option of a question, so a page makes it once a question. Empty for inert controls.
QByteArray OptionHandler(Choice choice, const std::optional<StatLink>& stat, bool inert = false);
// One option line whose control has `handler` (from OptionHandler). `wideGap` puts two spaces
// before its name.
void AppendOptionLine(PageText& out, Choice choice, QByteArrayView handler, bool wideGap,
                      QByteArrayView id, QByteArrayView qid, QByteArrayView letter,
                      QByteArrayView text);
// The exam's option line; `ticked` when the option is in the candidate's recorded answer.
void AppendOptionLine(PageText& out, const ExamItem& item, Choice choice, QByteArrayView qid,
                      QByteArrayView letter, QByteArrayView text, bool ticked);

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
void AppendAnswerBlock(PageText& out, AnswerForm form, QByteArrayView id, QByteArrayView letters,
                       QByteArrayView explanation, bool shown = false);
// Written-answer questions: the model answer only.
void AppendSubjectiveAnswerBlock(PageText& out, QByteArrayView id, QByteArrayView explanation);
// Case questions without options: their explanation as a translation.
void AppendTranslationBlock(PageText& out, QByteArrayView id, QByteArrayView explanation);

// The first `count` letter entries of an answer drop-down; at most the 15 letters A to O.
QByteArray LetterEntries(qint64 count);
// A matching question: its anchor, answer drop-down, number and text.
void AppendMatchingQuestion(PageText& out, QByteArrayView id, QByteArrayView code,
                            QByteArrayView text, QByteArrayView letters,
                            const std::optional<StatLink>& stat = std::nullopt, bool inert = false);
// The exam's matching question; its judgment starts at "error".
void AppendMatchingQuestion(PageText& out, const ExamItem& item, QByteArrayView code,
                            QByteArrayView text, QByteArrayView letters);
// An English answer item numbered `n`; collection pages mark its box "nowrap".
void AppendEnglishItem(PageText& out, QByteArrayView id, QByteArrayView n, QByteArrayView text,
                       QByteArrayView letters, const std::optional<StatLink>& stat = std::nullopt,
                       bool inert = false);

// Texts of groups: a case stem in its own box, a matching option list, passages and headings.
void AppendStemBox(PageText& out, QByteArrayView stem);
void AppendMatchingStemBox(PageText& out, QByteArrayView stem);
void AppendPassage(PageText& out, QByteArrayView text);  // also the practice pages' case groups
void AppendSubjectHeading(PageText& out, QByteArrayView title, bool subjective = false);

// The action bar under a question: show answer, favourite, error report, note. Collection pages
// put three spaces after each button's class attribute, practice pages two.
enum class BarSpacing { Collection, Practice };
void AppendActionButtons(PageText& out, QByteArrayView id, QByteArrayView favouriteLabel,
                         QByteArrayView notesLabel, BarSpacing spacing = BarSpacing::Collection);

// Whether an answer block shows the explanation: not when it contains "null" or is exactly "略".
bool ShowsExplanation(QByteArrayView explanation);
