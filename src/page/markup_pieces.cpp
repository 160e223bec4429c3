#include "markup_pieces.h"

#include <algorithm>

namespace {

// Caps LetterEntries: 15 entries are the letters 'A' to 'O' ('A' + 14).
constexpr int kMaxLetters = 15;

// Answer controls report to the window by loading "http://" + a target.
constexpr char kReportHead[] = "window.location.href('http://";
// A report is head + target + tail, and one unquoted handler may run it after the judging call.
constexpr char kReportTail[] = "')";

// To a page, or to the handler attribute made once a question.
template <typename Out>
void appendStatLink(Out& out, const StatLink& stat) {
    Append(out, kReportHead, "stat", stat.code, "_", stat.id, kReportTail);
}

template <typename Out>
void appendExamLink(Out& out, const ExamItem& item) {
    Append(out, kReportHead, "scbt_", item.lsid, kReportTail);
}

// An answer drop-down, written around its handler attribute (which the caller writes between the
// two, with its leading space).
void appendSelectHead(PageText& out) {
    Append(out, "<select name=\"cars\"");
}

void appendSelectTail(PageText& out, QByteArrayView id, QByteArrayView letters) {
    // B_radio_select in the page takes the question id as the part of problem_<id> after its first
    // "_". The pre-selected placeholder option comes before the letter entries made by
    // LetterEntries.
    Append(out, " id=\"problem_", id, "\"> <option value=\"daan\" selected>答案 ", letters,
           "</select>");
}

void appendSelect(PageText& out, QByteArrayView id, QByteArrayView letters,
                  const std::optional<StatLink>& stat, bool inert) {
    appendSelectHead(out);
    // Collection pages' drop-downs have no handler but keep its space.
    if (!inert && stat) {
        // The judging call comes before the report, so result_<id> already holds "right" or
        // "error" when the host reads the page's values.
        Append(out, " onchange=B_radio_select(this);");
        appendStatLink(out, *stat);
    } else if (!inert) {
        Append(out, " ");
    }
    appendSelectTail(out, id, letters);
}

// A hidden element that the page's functions and the window read: the judgment "result_" or the
// exam's recorded answer "useranswer_".
void appendHolder(PageText& out, QByteArrayView name, QByteArrayView value, QByteArrayView id) {
    // The id is name + "_" + id, e.g. result_42. The page scripts set its value attribute, and
    // PageActions reads result_<id> from the held values when an answer link arrives.
    Append(out, "<div  style=\"DISPLAY: none\" value=\"", value, "\" id=\"", name, "_", id,
           "\"></div>");
}

void appendExamHolders(PageText& out, const ExamItem& item, QByteArrayView judgment) {
    appendHolder(out, "result", judgment, item.lsid);
    // Starts at "none" until the exam page's scripts store the candidate's answer in it.
    appendHolder(out, "useranswer", "none", item.lsid);
}

// A question's text span up to its holders; the label is the number between its head and tail.
void appendSpanText(PageText& out, QByteArrayView attributes, QByteArrayView id,
                    QByteArrayView labelHead, QByteArrayView code, QByteArrayView labelTail,
                    QByteArrayView text) {
    // The span is left open: callers add the holders and then close it with "</span>".
    // `attributes` must end in the space before "id=", e.g. Plain gives "<span id=problem_5>".
    Append(out, "<span", attributes, "id=problem_", id, "><p>", labelHead, code, labelTail, text,
           "</p>");
}

// The separator after a question's number in spans, matching texts and English items.
constexpr char kNumbered[] = "、&nbsp&nbsp";

// Checkbox questions use selectCheckboxAnswer, which joins the values of all ticked boxes named
// answer_<id> in sorted order before judging.
QByteArrayView checkFunction(Choice choice) {
    return choice == Choice::Radio ? "selectAnswer" : "selectCheckboxAnswer";
}

// `ticked` and `handler` are whole attributes with their leading spaces; `gap` precedes the name.
void appendOptionInput(PageText& out, Choice choice, QByteArrayView ticked, QByteArrayView handler,
                       QByteArrayView gap, QByteArrayView id, QByteArrayView qid,
                       QByteArrayView letter, QByteArrayView text) {
    // name="answer_<id>" groups a question's options: radios exclude each other, the checkbox
    // script collects them by this name, and both scripts take the question id from after the "_".
    // The letter is both the value and the visible label.
    Append(out, "<input", ticked, "  style=\"cursor:hand;\"", handler, gap, "name=\"answer_", id,
           "\"  id=\"answer_select_", qid, "\" type=\"",
           choice == Choice::Radio ? "radio" : "checkbox", "\" value=\"", letter, "\" />", letter,
           "、", text, "</br></br>");
}

// A matching question: its anchor, its drop-down (written by the caller), its text.
void appendMatchingAnchor(PageText& out, QByteArrayView code) {
    // point_<code> is the same anchor form that AppendBoxOpen writes for practice boxes.
    Append(out, "<div id = point_", code, "></div>");
}

void appendMatchingText(PageText& out, QByteArrayView code, QByteArrayView text) {
    Append(out, "<span>", code, kNumbered, text, "</span>");
}

}  // namespace

// Without an anchor code the tag ends "… " followed by ">". With code 7 it ends "id = point_7>".
void AppendBoxOpen(PageText& out, QByteArrayView anchorCode) {
    Append(out, "<div class=\"wk\"  style=\"font-size:16px\" ");
    if (!anchorCode.isEmpty())
        Append(out, "id = point_", anchorCode);
    Append(out, ">");
}

void AppendQuestionSpan(PageText& out, SpanStyle style, QByteArrayView id, QByteArrayView code,
                        QByteArrayView text) {
    // All four SpanStyle values set `attributes`, and each string ends in the space that
    // appendSpanText needs before "id=".
    QByteArrayView attributes;
    switch (style) {
        case SpanStyle::Plain:
            attributes = " ";
            break;
        case SpanStyle::Choice:
            attributes = "  style=\"font-size:16px\"  ";
            break;
        case SpanStyle::Mixed:
            attributes = "  style=\"font-size:18px\" ";
            break;
        case SpanStyle::Wide:
            attributes = "   style=\"font-size:16px\" ";
            break;
    }
    // These spans have no label head, so the number goes straight before kNumbered.
    appendSpanText(out, attributes, id, {}, code, kNumbered, text);
    // The judgment stays "error" until a page script sets it to "right".
    appendHolder(out, "result", "error", id);
    Append(out, "</span>");
}

void AppendQuestionSpan(PageText& out, const ExamItem& item, QByteArrayView code,
                        QByteArrayView text) {
    // Under a stem the number is written like a practice number. A question on its own gets a
    // label head and tail around its number.
    if (item.underStem)
        appendSpanText(out, " ", item.lsid, {}, code, kNumbered, text);
    else
        appendSpanText(out, " ", item.lsid, "第", code, "题&nbsp&nbsp", text);
    // Both exam holders start at "none" until the scripts judge and record an answer.
    appendExamHolders(out, item, "none");
    Append(out, "</span>");
}

QByteArray OptionHandler(Choice choice, const std::optional<StatLink>& stat, bool inert) {
    QByteArray handler;
    if (inert)
        return handler;
    Append(handler, " onclick=", checkFunction(choice), "(this)");
    if (stat) {
        Append(handler, ";");
        appendStatLink(handler, *stat);
    }
    return handler;
}

void AppendOptionLine(PageText& out, Choice choice, QByteArrayView handler, bool wideGap,
                      QByteArrayView id, QByteArrayView qid, QByteArrayView letter,
                      QByteArrayView text) {
    // Practice lines have no tick attribute. wideGap chooses two spaces or one before "name=".
    appendOptionInput(out, choice, "", handler, wideGap ? "  " : " ", id, qid, letter, text);
}

void AppendOptionLine(PageText& out, const ExamItem& item, Choice choice, QByteArrayView qid,
                      QByteArrayView letter, QByteArrayView text, bool ticked) {
    QByteArray handler;
    Append(handler, " onclick=\"", checkFunction(choice), "(this);");
    appendExamLink(handler, item);
    Append(handler, "\"");
    // The spacing of the tick attribute, like the gap, depends on whether the item is under a
    // stem.
    const QByteArrayView tick = !ticked          ? ""
                                : item.underStem ? "  checked=\"true\""
                                                 : " checked=\"true\"";
    appendOptionInput(out, choice, tick, handler, item.underStem ? "   " : " ", item.lsid, qid,
                      letter, text);
}

void AppendAnswerBlock(PageText& out, AnswerForm form, QByteArrayView id, QByteArrayView letters,
                       QByteArrayView explanation, bool shown) {
    // ByRule leaves the choice to ShowsExplanation. AfterLetters puts the explanation on the
    // letters' line without the captioned paragraph. Never writes no explanation.
    enum class Explained { ByRule, Always, AfterLetters, Never };
    QByteArrayView background = "#CCE7F5";
    Explained explained = Explained::ByRule;
    QByteArrayView end = "</DIV></TD></TR>";
    switch (form) {
        case AnswerForm::Choice:
            break;
        case AnswerForm::PracticeChoice:
            background = "##CCE7F5";
            break;
        case AnswerForm::Matching:
            background = "";
            break;
        case AnswerForm::MixedMatching:
            background = "#eff9ff";
            explained = Explained::Always;
            break;
        case AnswerForm::English:
            background = "#eff9ff";
            explained = Explained::Always;
            end = "</DIV>";
            break;
        case AnswerForm::ExamChoice:
            background = "#eff9ff";
            // Handed-in pages show the right letters only.
            explained = shown ? Explained::Never : Explained::AfterLetters;
            break;
        case AnswerForm::ExamMatching:
            background = "";
            explained = Explained::Never;
            break;
    }
    // A visible block without background has no style attribute, and keeps its space.
    Append(out, "<DIV ");
    // Hidden with a background gives style="DISPLAY: none;background-color:#CCE7F5". Shown with
    // one gives style="background-color:#eff9ff". Hidden without one gives style="DISPLAY: none".
    if (!shown || !background.isEmpty()) {
        Append(out, "style=\"", shown ? "" : "DISPLAY: none");
        if (!background.isEmpty())
            Append(out, shown ? "" : ";", "background-color:", background);
        Append(out, "\"");
    }
    // The page's rightAnswer reads the right letters from this value attribute by the id
    // answer_result_<id>, and showAnswer toggles this element's display.
    Append(out, " id=answer_result_", id, " class=Answer value=\"", letters, "\">正确答案：",
           letters);
    // Always, and ByRule when ShowsExplanation passes, both write the captioned paragraph.
    if (explained == Explained::AfterLetters)
        Append(out, "&nbsp&nbsp", explanation);
    else if (explained == Explained::Always ||
             (explained == Explained::ByRule && ShowsExplanation(explanation)))
        Append(out, "<p>答案解析：", explanation, "</p>");
    // Every form but English also closes a table cell and row after the DIV.
    Append(out, end);
}

void AppendSubjectiveAnswerBlock(PageText& out, QByteArrayView id, QByteArrayView explanation) {
    // The value is empty, so rightAnswer returns "" for this id.
    Append(out, "<DIV style=\"DISPLAY: none;background-color:#eff9ff\" id=answer_result_", id,
           " class=Answer value=\"\">答案解析：", explanation, "</DIV></TD></TR>");
}

void AppendTranslationBlock(PageText& out, QByteArrayView id, QByteArrayView explanation) {
    Append(out, "<DIV style=\"DISPLAY: none;background-color:#CCE7F5\" id=answer_result_", id,
           " class=Answer value=\"\" <p>译文解析：", explanation, "</p></DIV>");
}

// A count of zero or less gives an empty array, and 20 gives 15 entries. Each entry is '<option
// value="A">A ' with no closing tag.
QByteArray LetterEntries(qint64 count) {
    QByteArray out;
    for (int i = 0; i < std::min<qint64>(count, kMaxLetters); ++i) {
        // A one-letter C string, so Append writes just that letter.
        const char letter[] = {char('A' + i), '\0'};
        Append(out, "<option value=\"", letter, "\">", letter, " ");
    }
    return out;
}

void AppendMatchingQuestion(PageText& out, QByteArrayView id, QByteArrayView code,
                            QByteArrayView text, QByteArrayView letters,
                            const std::optional<StatLink>& stat, bool inert) {
    appendMatchingAnchor(out, code);
    // The drop-down follows appendSelect's rules for stat and inert.
    appendSelect(out, id, letters, stat, inert);
    appendMatchingText(out, code, text);
    appendHolder(out, "result", "error", id);
    Append(out, "</span>");
}

void AppendMatchingQuestion(PageText& out, const ExamItem& item, QByteArrayView code,
                            QByteArrayView text, QByteArrayView letters) {
    appendMatchingAnchor(out, code);
    appendSelectHead(out);
    // The exam drop-down always reports, with the exam link in place of a stat link, and has no
    // inert form.
    Append(out, " onchange=B_radio_select(this);");
    appendExamLink(out, item);
    appendSelectTail(out, item.lsid, letters);
    appendMatchingText(out, code, text);
    // The judgment starts at "error" and the recorded answer at "none".
    appendExamHolders(out, item, "error");
    Append(out, "</span>");
}

void AppendEnglishItem(PageText& out, QByteArrayView id, QByteArrayView n, QByteArrayView text,
                       QByteArrayView letters, const std::optional<StatLink>& stat, bool inert) {
    // Without a stat link the box gets " nowrap "; with one, two spaces. Its anchor is point_<n>,
    // keyed by the item number.
    Append(out, "<div", stat ? "  " : " nowrap ",
           "class=\"wk\"  style=\"font-size:16px\" id = point_", n, "> ");
    appendSelect(out, id, letters, stat, inert);
    Append(out, "<span   style=\"font-size:16px\" id=problem_", id, ">", n, kNumbered, text);
    appendHolder(out, "result", "error", id);
    Append(out, "</span></div>");
}

void AppendStemBox(PageText& out, QByteArrayView stem) {
    // The box is left open; the caller closes it, for example with kBoxEnd.
    AppendBoxOpen(out);
    Append(out, "<p>", stem, "</p>");
}

void AppendMatchingStemBox(PageText& out, QByteArrayView stem) {
    Append(out, "<div class=\"wk\"  style=\"font-size:16px\" <p><div style=\"font-size:18px\">",
           stem, "</p></div>");
}

void AppendPassage(PageText& out, QByteArrayView text) {
    Append(out, "<div style=\"font-size:18px\"><p>", text, "</p></div>");
}

void AppendSubjectHeading(PageText& out, QByteArrayView title, bool subjective) {
    if (subjective)
        Append(out, "<p><b>", title, "</b></p>");
    else
        Append(out, "<div style=\"font-size:18px\"><p><b>", title, "</b></p></div>");
}

void AppendActionButtons(PageText& out, QByteArrayView id, QByteArrayView favouriteLabel,
                         QByteArrayView notesLabel, BarSpacing spacing) {
    // Collection bars put three spaces after each button's class attribute, practice bars two.
    const QByteArrayView sp = spacing == BarSpacing::Collection ? "   " : "  ";
    // PageActions reads the value of scbt_<id> and rewrites it and notes_<id>. favouriteLabel must
    // be one of the two labels it compares, or a favourite click writes nothing.
    Append(
        out,
        "<div style=\" width:100%; margin:0px auto; text-align:right;\">"
        "<input onfocus=\"this.blur()\" class=\"button\"",
        sp, "id=\"display_answer_", id,
        "\" name=\"\" type=\"button\" value=\"显示答案\" onclick='showAnswer(this,\"answer_result_",
        id, "\")'; /><input onfocus=\"this.blur()\" class=\"button\"", sp, "name=\"\" id =\"scbt_",
        id, "\" onclick=\"window.location.href('http://ctfk", id, "')\" type=\"button\" value=\"",
        favouriteLabel, "\" /><input onfocus=\"this.blur()\" class=\"button\"", sp,
        "name=\"\" id =\"errorProblem_", id, "\" onclick=\"window.location.href('http://ctsc", id,
        "')\"  type=\"button\" value=\"错题反馈\" /><input onfocus=\"this.blur()\" "
        "class=\"button\"",
        sp, "name=\"\" id =\"notes_", id, "\" onclick=\"window.location.href('http://note", id,
        "')\"  type=\"button\" value=\"", notesLabel, "\" /> </div>");
}

bool ShowsExplanation(QByteArrayView explanation) {
    // contains is a substring test, so any explanation holding "null" anywhere is hidden, while
    // "略" hides it only as the whole text.
    return !explanation.contains("null") && explanation != QByteArrayView("略");
}
