#include "markup_pieces.h"

#include "markup_template.h"

#include <QStringList>

namespace {

constexpr int kMaxLetters = 15;

// The call by which an answer control reports to the window, as "http://" + target.
QString reportCall(const QString& target) {
    return QStringLiteral("window.location.href('http://") + target + QStringLiteral("')");
}

QString statLink(const StatLink& stat) {
    return reportCall(QStringLiteral("stat") + stat.code + QLatin1Char('_') + stat.id);
}

QString examLink(const ExamItem& item) {
    return reportCall(QStringLiteral("scbt_") + item.lsid);
}

QString select(const QString& id, const QString& letters, const QString& onchange) {
    return Filled(
        u"<select name=\"cars\"{onchange} id=\"problem_{id}\"> <option value=\"daan\" "
        u"selected>答案 {letters}</select>",
        {{u"onchange", onchange}, {u"id", id}, {u"letters", letters}});
}

QString select(const QString& id, const QString& letters, const std::optional<StatLink>& stat,
               bool inert) {
    // Collection pages' drop-downs have no handler but keep its space.
    return select(id, letters,
                  inert  ? QString()
                  : stat ? QStringLiteral(" onchange=B_radio_select(this);") + statLink(*stat)
                         : QStringLiteral(" "));
}

// A hidden element that the page's functions and the window read: the judgment "result_" or the
// exam's recorded answer "useranswer_".
QString holder(QStringView name, QStringView value, const QString& id) {
    return Filled(u"<div  style=\"DISPLAY: none\" value=\"{value}\" id=\"{name}_{id}\"></div>",
                  {{u"value", value}, {u"name", name}, {u"id", id}});
}

QString examHolders(const ExamItem& item, QStringView judgment) {
    return holder(u"result", judgment, item.lsid) + holder(u"useranswer", u"none", item.lsid);
}

QString span(QStringView attributes, const QString& id, const QString& label, const QString& text,
             const QString& holders) {
    return Filled(u"<span{attributes}id=problem_{id}><p>{label}{text}</p>{holders}</span>",
                  {{u"attributes", attributes},
                   {u"id", id},
                   {u"label", label},
                   {u"text", text},
                   {u"holders", holders}});
}

QString numbered(const QString& code) {
    return code + QStringLiteral("、&nbsp&nbsp");
}

QString checkFunction(Choice choice) {
    return choice == Choice::Radio ? QStringLiteral("selectAnswer")
                                   : QStringLiteral("selectCheckboxAnswer");
}

// `ticked` and `handler` are whole attributes with their leading spaces; `gap` precedes the name.
void appendOptionInput(QString& out, Choice choice, QStringView ticked, const QString& handler,
                       QStringView gap, const QString& id, const QString& qid,
                       const QString& letter, const QString& text) {
    AppendFilled(out,
                 u"<input{ticked}  style=\"cursor:hand;\"{handler}{gap}name=\"answer_{id}\"  "
                 u"id=\"answer_select_{qid}\" type=\"{type}\" value=\"{letter}\" />{letter}、{text}"
                 u"</br></br>",
                 {{u"ticked", ticked},
                  {u"handler", handler},
                  {u"gap", gap},
                  {u"id", id},
                  {u"qid", qid},
                  {u"type", choice == Choice::Radio ? u"radio" : u"checkbox"},
                  {u"letter", letter},
                  {u"text", text}});
}

QString matchingQuestion(const QString& code, const QString& text, const QString& dropDown,
                         const QString& holders) {
    QString out = QStringLiteral("<div id = point_") + code + QStringLiteral("></div>") + dropDown;
    AppendFilled(out, u"<span>{code}、&nbsp&nbsp{text}</span>", {{u"code", code}, {u"text", text}});
    return out + holders + QStringLiteral("</span>");
}

}  // namespace

QString BoxOpen(const QString& anchorCode) {
    return QStringLiteral("<div class=\"wk\"  style=\"font-size:16px\" ") +
           (anchorCode.isEmpty() ? QString() : QStringLiteral("id = point_") + anchorCode) +
           QLatin1Char('>');
}

QString QuestionSpan(SpanStyle style, const QString& id, const QString& code, const QString& text) {
    QStringView attributes;
    switch (style) {
        case SpanStyle::Plain:
            attributes = u" ";
            break;
        case SpanStyle::Choice:
            attributes = u"  style=\"font-size:16px\"  ";
            break;
        case SpanStyle::Mixed:
            attributes = u"  style=\"font-size:18px\" ";
            break;
        case SpanStyle::Wide:
            attributes = u"   style=\"font-size:16px\" ";
            break;
    }
    return span(attributes, id, numbered(code), text, holder(u"result", u"error", id));
}

QString QuestionSpan(const ExamItem& item, const QString& code, const QString& text) {
    const QString label = item.underStem
                              ? numbered(code)
                              : QStringLiteral("第") + code + QStringLiteral("题&nbsp&nbsp");
    return span(u" ", item.lsid, label, text, examHolders(item, u"none"));
}

QString OptionHandler(Choice choice, const std::optional<StatLink>& stat, bool inert) {
    if (inert)
        return {};
    return QStringLiteral(" onclick=") + checkFunction(choice) + QStringLiteral("(this)") +
           (stat ? QLatin1Char(';') + statLink(*stat) : QString());
}

void AppendOptionLine(QString& out, Choice choice, const QString& handler, bool wideGap,
                      const QString& id, const QString& qid, const QString& letter,
                      const QString& text) {
    appendOptionInput(out, choice, u"", handler, wideGap ? u"  " : u" ", id, qid, letter, text);
}

QString OptionLine(Choice choice, const QString& id, const QString& qid, const QString& letter,
                   const QString& text, const std::optional<StatLink>& stat, bool wideGap,
                   bool inert) {
    QString out;
    AppendOptionLine(out, choice, OptionHandler(choice, stat, inert), wideGap, id, qid, letter,
                     text);
    return out;
}

QString OptionLine(const ExamItem& item, Choice choice, const QString& qid, const QString& letter,
                   const QString& text, bool ticked) {
    const QString handler = QStringLiteral(" onclick=\"") + checkFunction(choice) +
                            QStringLiteral("(this);") + examLink(item) + QLatin1Char('"');
    const QStringView tick = !ticked          ? u""
                             : item.underStem ? u"  checked=\"true\""
                                              : u" checked=\"true\"";
    QString out;
    appendOptionInput(out, choice, tick, handler, item.underStem ? u"   " : u" ", item.lsid, qid,
                      letter, text);
    return out;
}

QString AnswerBlock(AnswerForm form, const QString& id, const QString& letters,
                    const QString& explanation, bool shown) {
    enum class Explained { ByRule, Always, AfterLetters, Never };
    QStringView background = u"#CCE7F5";
    Explained explained = Explained::ByRule;
    QStringView end = u"</DIV></TD></TR>";
    switch (form) {
        case AnswerForm::Choice:
            break;
        case AnswerForm::PracticeChoice:
            background = u"##CCE7F5";
            break;
        case AnswerForm::Matching:
            background = u"";
            break;
        case AnswerForm::MixedMatching:
            background = u"#eff9ff";
            explained = Explained::Always;
            break;
        case AnswerForm::English:
            background = u"#eff9ff";
            explained = Explained::Always;
            end = u"</DIV>";
            break;
        case AnswerForm::ExamChoice:
            background = u"#eff9ff";
            // Handed-in pages show the right letters only.
            explained = shown ? Explained::Never : Explained::AfterLetters;
            break;
        case AnswerForm::ExamMatching:
            background = u"";
            explained = Explained::Never;
            break;
    }
    QString expl;
    if (explained == Explained::AfterLetters)
        expl = QStringLiteral("&nbsp&nbsp") + explanation;
    else if (explained == Explained::Always ||
             (explained == Explained::ByRule && ShowsExplanation(explanation)))
        expl = QStringLiteral("<p>答案解析：") + explanation + QStringLiteral("</p>");
    QStringList declarations;
    if (!shown)
        declarations << QStringLiteral("DISPLAY: none");
    if (!background.isEmpty())
        declarations << QStringLiteral("background-color:") + background.toString();
    // A visible block without background has no style attribute, and keeps its space.
    const QString style =
        declarations.isEmpty()
            ? QString()
            : QStringLiteral("style=\"") + declarations.join(QLatin1Char(';')) + QLatin1Char('"');
    return Filled(
        u"<DIV {style} id=answer_result_{id} class=Answer "
        u"value=\"{letters}\">正确答案：{letters}{explanation}{end}",
        {{u"style", style},
         {u"id", id},
         {u"letters", letters},
         {u"explanation", expl},
         {u"end", end}});
}

QString SubjectiveAnswerBlock(const QString& id, const QString& explanation) {
    return Filled(
        u"<DIV style=\"DISPLAY: none;background-color:#eff9ff\" id=answer_result_{id} "
        u"class=Answer value=\"\">答案解析：{explanation}</DIV></TD></TR>",
        {{u"id", id}, {u"explanation", explanation}});
}

QString TranslationBlock(const QString& id, const QString& explanation) {
    return Filled(
        u"<DIV style=\"DISPLAY: none;background-color:#CCE7F5\" id=answer_result_{id} "
        u"class=Answer value=\"\" <p>译文解析：{explanation}</p></DIV>",
        {{u"id", id}, {u"explanation", explanation}});
}

QString LetterEntries(qint64 count) {
    QString out;
    for (int i = 0; i < std::min<qint64>(count, kMaxLetters); ++i) {
        const QChar letter(u'A' + i);
        out += QStringLiteral("<option value=\"") + letter + QStringLiteral("\">") + letter +
               QLatin1Char(' ');
    }
    return out;
}

QString MatchingQuestion(const QString& id, const QString& code, const QString& text,
                         const QString& letters, const std::optional<StatLink>& stat, bool inert) {
    return matchingQuestion(code, text, select(id, letters, stat, inert),
                            holder(u"result", u"error", id));
}

QString MatchingQuestion(const ExamItem& item, const QString& code, const QString& text,
                         const QString& letters) {
    return matchingQuestion(
        code, text,
        select(item.lsid, letters,
               QStringLiteral(" onchange=B_radio_select(this);") + examLink(item)),
        examHolders(item, u"error"));
}

QString EnglishItem(const QString& id, const QString& n, const QString& text,
                    const QString& letters, const std::optional<StatLink>& stat, bool inert) {
    QString out = Filled(u"<div{nowrap}class=\"wk\"  style=\"font-size:16px\" id = point_{n}> ",
                         {{u"nowrap", stat ? u"  " : u" nowrap "}, {u"n", n}}) +
                  select(id, letters, stat, inert);
    AppendFilled(out, u"<span   style=\"font-size:16px\" id=problem_{id}>{n}、&nbsp&nbsp{text}",
                 {{u"id", id}, {u"n", n}, {u"text", text}});
    return out + holder(u"result", u"error", id) + QStringLiteral("</span></div>");
}

QString StemBox(const QString& stem) {
    return BoxOpen() + QStringLiteral("<p>") + stem + QStringLiteral("</p>");
}

QString MatchingStemBox(const QString& stem) {
    return QStringLiteral(
               "<div class=\"wk\"  style=\"font-size:16px\" <p><div style=\"font-size:18px\">") +
           stem + QStringLiteral("</p></div>");
}

QString Passage(const QString& text) {
    return QStringLiteral("<div style=\"font-size:18px\"><p>") + text +
           QStringLiteral("</p></div>");
}

QString SubjectHeading(const QString& title, bool subjective) {
    const QString bold = QStringLiteral("<p><b>") + title + QStringLiteral("</b></p>");
    return subjective
               ? bold
               : QStringLiteral("<div style=\"font-size:18px\">") + bold + QStringLiteral("</div>");
}

QString ActionButtons(const QString& id, const QString& favouriteLabel, const QString& notesLabel,
                      BarSpacing spacing) {
    return Filled(
        u"<div style=\" width:100%; margin:0px auto; text-align:right;\">"
        u"<input onfocus=\"this.blur()\" class=\"button\"{sp}id=\"display_answer_{id}\" name=\"\" "
        u"type=\"button\" value=\"显示答案\" onclick='showAnswer(this,\"answer_result_{id}\")'; />"
        u"<input onfocus=\"this.blur()\" class=\"button\"{sp}name=\"\" id =\"scbt_{id}\" "
        u"onclick=\"window.location.href('http://ctfk{id}')\" type=\"button\" value=\"{fav}\" />"
        u"<input onfocus=\"this.blur()\" class=\"button\"{sp}name=\"\" id =\"errorProblem_{id}\" "
        u"onclick=\"window.location.href('http://ctsc{id}')\"  type=\"button\" value=\"错题反馈\" "
        u"/>"
        u"<input onfocus=\"this.blur()\" class=\"button\"{sp}name=\"\" id =\"notes_{id}\" "
        u"onclick=\"window.location.href('http://note{id}')\"  type=\"button\" value=\"{notes}\" "
        u"/> "
        u"</div>",
        {{u"sp", spacing == BarSpacing::Collection ? u"   " : u"  "},
         {u"id", id},
         {u"fav", favouriteLabel},
         {u"notes", notesLabel}});
}

bool ShowsExplanation(const QString& explanation) {
    return !explanation.contains(QLatin1String("null")) && explanation != QStringLiteral("略");
}
