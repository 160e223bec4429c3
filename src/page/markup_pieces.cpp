#include "markup_pieces.h"

#include "markup_template.h"

namespace {

constexpr int kMaxLetters = 15;

QString statLink(const StatLink& stat) {
    return QStringLiteral("window.location.href('http://stat") + stat.code + QLatin1Char('_') +
           stat.id + QStringLiteral("')");
}

QString select(const QString& id, const QString& letters, const std::optional<StatLink>& stat,
               bool inert) {
    // Collection pages' drop-downs have no handler but keep its space.
    const QString onchange =
        inert  ? QString()
        : stat ? QStringLiteral(" onchange=B_radio_select(this);") + statLink(*stat)
               : QStringLiteral(" ");
    return Filled(
        u"<select name=\"cars\"{onchange} id=\"problem_{id}\"> <option value=\"daan\" "
        u"selected>答案 {letters}</select>",
        {{u"onchange", onchange}, {u"id", id}, {u"letters", letters}});
}

constexpr QStringView kResult =
    u"<div  style=\"DISPLAY: none\" value=\"error\" id=\"result_{id}\"></div>";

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
    QString out =
        Filled(u"<span{attributes}id=problem_{id}><p>{code}、&nbsp&nbsp{text}</p>",
               {{u"attributes", attributes}, {u"id", id}, {u"code", code}, {u"text", text}});
    AppendFilled(out, kResult, {{u"id", id}});
    return out + QStringLiteral("</span>");
}

QString OptionLine(Choice choice, const QString& id, const QString& qid, const QString& letter,
                   const QString& text, const std::optional<StatLink>& stat, bool wideGap,
                   bool inert) {
    const bool radio = choice == Choice::Radio;
    const QString handler = inert ? QString()
                                  : QStringLiteral(" onclick=") +
                                        (radio ? QStringLiteral("selectAnswer")
                                               : QStringLiteral("selectCheckboxAnswer")) +
                                        QStringLiteral("(this)") +
                                        (stat ? QLatin1Char(';') + statLink(*stat) : QString());
    return Filled(
        u"<input  style=\"cursor:hand;\"{handler}{gap}name=\"answer_{id}\"  "
        u"id=\"answer_select_{qid}\" type=\"{type}\" value=\"{letter}\" />{letter}、{text}"
        u"</br></br>",
        {{u"handler", handler},
         {u"gap", wideGap ? u"  " : u" "},
         {u"id", id},
         {u"qid", qid},
         {u"type", radio ? u"radio" : u"checkbox"},
         {u"letter", letter},
         {u"text", text}});
}

QString AnswerBlock(AnswerForm form, const QString& id, const QString& letters,
                    const QString& explanation) {
    QStringView background = u";background-color:#CCE7F5";
    bool rule = true;
    QStringView end = u"</DIV></TD></TR>";
    switch (form) {
        case AnswerForm::Choice:
            break;
        case AnswerForm::PracticeChoice:
            background = u";background-color:##CCE7F5";
            break;
        case AnswerForm::Matching:
            background = u"";
            break;
        case AnswerForm::MixedMatching:
            background = u";background-color:#eff9ff";
            rule = false;
            break;
        case AnswerForm::English:
            background = u";background-color:#eff9ff";
            rule = false;
            end = u"</DIV>";
            break;
    }
    const QString expl =
        !rule || ShowsExplanation(explanation)
            ? QStringLiteral("<p>答案解析：") + explanation + QStringLiteral("</p>")
            : QString();
    return Filled(
        u"<DIV style=\"DISPLAY: none{background}\" id=answer_result_{id} class=Answer "
        u"value=\"{letters}\">正确答案：{letters}{explanation}{end}",
        {{u"background", background},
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
    QString out = QStringLiteral("<div id = point_") + code + QStringLiteral("></div>") +
                  select(id, letters, stat, inert);
    AppendFilled(out, u"<span>{code}、&nbsp&nbsp{text}</span>", {{u"code", code}, {u"text", text}});
    AppendFilled(out, kResult, {{u"id", id}});
    return out + QStringLiteral("</span>");
}

QString EnglishItem(const QString& id, const QString& n, const QString& text,
                    const QString& letters, const std::optional<StatLink>& stat, bool inert) {
    QString out = Filled(u"<div{nowrap}class=\"wk\"  style=\"font-size:16px\" id = point_{n}> ",
                         {{u"nowrap", stat ? u"  " : u" nowrap "}, {u"n", n}}) +
                  select(id, letters, stat, inert);
    AppendFilled(out, u"<span   style=\"font-size:16px\" id=problem_{id}>{n}、&nbsp&nbsp{text}",
                 {{u"id", id}, {u"n", n}, {u"text", text}});
    AppendFilled(out, kResult, {{u"id", id}});
    return out + QStringLiteral("</span></div>");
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

QString PublicFourButton(const QString& id, const QString& favouriteLabel,
                         const QString& notesLabel, BarSpacing spacing) {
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
