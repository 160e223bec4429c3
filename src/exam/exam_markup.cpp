#include "exam_markup.h"

#include "browser_view.h"
#include "database.h"
#include "markup_pieces.h"
#include "page_document.h"

namespace {

using kv::Database;
using kv::Query;

// The exam codes of choice questions and what their pages differ in.
struct ChoiceForm {
    qint64 code;
    bool underStem;
    Choice choice;
    const char* optionRows;  // completed by the item's LEVEL_ID
};
constexpr ChoiceForm kChoiceForms[] = {
    {1, false, Choice::Radio, "select * from ICOM_Person_Machine_Answer where LEVEL_ID="},
    {93, true, Choice::Radio, "select * from ICOM_Person_Machine_Answer  where LEVEL_ID="},
    {97, true, Choice::Checkbox, "select * from ICOM_Person_Machine_Answer  where LEVEL_ID="},
};
constexpr qint64 kMatchingCode = 98;

// The stem or case above a question under it, under the question number the paper gives the stem.
// A stem missing from the paper leaves the paragraph out.
void appendStemParagraph(PageText& out, Database& db, qint64 stemLevelId) {
    Query stem =
        db.prepare(QStringLiteral("select * from ICOM_Person_Machine where LEVEL_ID=") +
                   QString::number(stemLevelId) + QStringLiteral(" order by config_id,LEVEL_CODE"));
    if (stem.next())
        Append(out, "<p>第", stem.utf8("LEVEL_CODE"), "题&nbsp;&nbsp;&nbsp;&nbsp;",
               stem.utf8("LEVEL_VALUE"), "</p>");
}

QByteArray choicePage(Database& db, const Query& row, const ChoiceForm& form, bool handedIn) {
    const ExamItem item{row.utf8("lsid"), form.underStem};
    PageText out;
    if (form.underStem) {
        AppendStemBox(out, {});
        appendStemParagraph(out, db, row.integer("UPPER_LEVEL_ID"));
    } else {
        AppendBoxOpen(out);
    }
    AppendQuestionSpan(out, item, row.utf8("LEVEL_CODE"), row.utf8("LEVEL_VALUE"));
    const QString answer = row.text("user_answer").toUpper();
    Query options =
        db.prepare(QLatin1String(form.optionRows) + QString::number(row.integer("LEVEL_ID")) +
                   QStringLiteral(" order by QUESTION_CODE"));
    QByteArray right;
    while (options.next()) {
        const QByteArray letter = options.utf8("QUESTION_CODE");
        // A letter anywhere in the recorded answer ticks its option; a blank letter is no letter.
        const bool ticked =
            !letter.isEmpty() && answer.contains(QString::fromUtf8(letter).toUpper());
        AppendOptionLine(out, item, form.choice, options.utf8("QUESTION_ID"), letter,
                         options.utf8("QUESTION_VALUE"), ticked);
        if (options.integer("IF_RIGHT") == 1)
            right += letter;
    }
    if (!right.isEmpty())
        AppendAnswerBlock(out, AnswerForm::ExamChoice, item.lsid, right, row.utf8("EXPLAIN_VALUE"),
                          handedIn);
    Append(out, "<HR></div>");
    return out.take();
}

// The option list and the number of letters come from the bank's stem; one missing there leaves
// an empty list and the placeholder alone. The selector always opens on the placeholder.
QByteArray matchingPage(Database& db, const Query& row, bool handedIn) {
    Query stem =
        db.prepare(QStringLiteral("select * from ICOM_B_RADIO_LEVEL_TABLE where level_id = ") +
                   QString::number(row.integer("Upper_LEVEL_ID")));
    const bool found = stem.next();
    const ExamItem item{row.utf8("lsid"), true};
    PageText out;
    AppendMatchingStemBox(out, found ? stem.utf8("LEVEL_VALUE") : QByteArray());
    AppendMatchingQuestion(out, item, row.utf8("LEVEL_CODE"), row.utf8("LEVEL_VALUE"),
                           LetterEntries(found ? stem.integer("Answer_Count") : 0));
    AppendAnswerBlock(out, AnswerForm::ExamMatching, item.lsid, row.utf8("ANSWER"), {}, handedIn);
    Append(out, kBoxEnd);
    return out.take();
}

// A matching selector's markup always opens on its placeholder; a letter already recorded for the
// item is chosen on the page once it shows, as ticked options are on the other pages.
void showRecordedLetter(BrowserView* view, const Query& row) {
    const QString answer = row.text("user_answer").toUpper();
    if (row.integer("level_type") != kMatchingCode || answer.size() != 1 || answer[0] < u'A' ||
        answer[0] > u'Z')
        return;
    view->runScript(QStringLiteral("(function(){var s=document.getElementById('problem_%1');"
                                   "if(s&&[].some.call(s.options,function(o){return o.value==='%2';"
                                   "}))s.value='%2';})()")
                        .arg(row.text("lsid"), answer));
}

}  // namespace

std::optional<QByteArray> ExamItemBody(Database& db, const Query& row, bool handedIn) {
    const qint64 code = row.integer("level_type");
    if (code == kMatchingCode)
        return matchingPage(db, row, handedIn);
    for (const ChoiceForm& form : kChoiceForms)
        if (form.code == code)
            return choicePage(db, row, form, handedIn);
    return std::nullopt;
}

std::optional<QByteArray> ExamPageBody(Database& db, qint64 lsid, bool handedIn, BrowserView* view,
                                       bool explained) {
    Query row = db.prepare(
        QStringLiteral("select * from ICOM_Person_Machine where LEVEL_TYPE<>3 and LEVEL_TYPE<>7 "
                       "and LEVEL_TYPE<>8 and LSID=") +
        QString::number(lsid));
    if (!row.next())
        return std::nullopt;
    std::optional<QByteArray> body = ExamItemBody(db, row, handedIn);
    if (body && explained) {
        const QByteArray explanation = row.utf8("EXPLAIN_VALUE");
        // Blank as text: an ideographic space is as blank as a space.
        if (!row.text("EXPLAIN_VALUE").trimmed().isEmpty() && ShowsExplanation(explanation))
            Append(*body,
                   "<div class=review style=\"background-color:#FFF6E0;"
                   "padding:4px 10px;margin-top:10px\"><p>答案解析：",
                   explanation, "</p></div>");
    }
    if (view && body) {
        LoadExamPage(view, *body);
        showRecordedLetter(view, row);
    }
    return body;
}
