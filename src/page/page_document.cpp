#include "page_document.h"

#include "app_path.h"
#include "browser_view.h"

namespace {

const QString kShowAnswer = QStringLiteral(
    "function showAnswer(object,msg){\tvar name ;\tname = object.value;\tif (name == \"显示答案\")"
    "\t{\t\tobject.value = \"隐藏答案\";\t\tdocument.getElementById(msg).style.display='';\t}"
    "\telse\t{\t\tobject.value = "
    "\"显示答案\";\t\tdocument.getElementById(msg).style.display='none'; "
    "}}");

// A question without a right option has no answer block: its answers are judged wrong, and still
// reported, instead of stopping the page's script (an exam part could never be finished).
const QString kRightAnswer = QStringLiteral(
    "function rightAnswer(problemId){var e=document.getElementById(\"answer_result_\" + "
    "problemId);return e ? e.getAttribute(\"value\") : null;}");

// The three answer checks share their judgment; {check} is where each reads the answer and
// {record} where the exam page stores it.
const QString kJudge = QStringLiteral(
    "     right_answer = rightAnswer(problemId) "
    ";     if (client_answer===right_answer && typeof(client_answer) != \"undefined\")        "
    "{document.getElementById(\"result_\" + problemId).setAttribute(\"value\",\"right\");}     "
    "else     "
    "   {document.getElementById(\"result_\" + problemId).setAttribute(\"value\",\"error\");}");

const QString kRecord = QStringLiteral(
    "     document.getElementById(\"useranswer_\" + "
    "problemId).setAttribute(\"value\",client_answer);");

const QString kSelectAnswerHead = QStringLiteral(
    "function selectAnswer(obj){      var arrayTemp= obj.name.split(\"_\");       var problemId = "
    "arrayTemp[1];       var client_answer;          var right_answer;\t              "
    "client_answer "
    "= obj.value;              ");

const QString kSelectCheckboxHead = QStringLiteral(
    "function selectCheckboxAnswer(obj){      var arrayTemp= obj.name.split(\"_\");       var "
    "problemId = arrayTemp[1];       var client_answer;          var right_answer;\t         var "
    "str=document.getElementsByName(\"answer_\"+problemId);var objarray=str.length;var "
    "chestr=\"\";for (i=0;i<objarray;i++){  if(str[i].checked == true)  {   chestr+=str[i].value;  "
    "}}var strtemp = chestr.split(\"\"); strtemp.sort();client_answer = strtemp.join(\"\");");

const QString kBRadioSelect = QStringLiteral(
    "function B_radio_select(obj){            var arrayTemp = obj.id.split(\"_\");           var "
    "problemId = arrayTemp[1];          var client_answer = obj.value;                   var "
    "right_answer = rightAnswer(problemId);   "
    "       if (client_answer === right_answer && typeof(client_answer) != \"undefined\") {        "
    "  "
    "    document.getElementById(\"result_\" + problemId).setAttribute(\"value\", \"right\");      "
    "    "
    "} else {              document.getElementById(\"result_\" + "
    "problemId).setAttribute(\"value\", "
    "\"error\");          }");

const QString kStyles = QStringLiteral(
    ".button{ width:85px; height:26px; line-height:23px; color:#FFFFFF; background-color:#21AFF3;  "
    "border: 1px solid #0F99DB; cursor:pointer;}"
    ".button:hover{background-color:#4EBFF5;  border: 1px solid #0F99DB; }"
    ".wk{background-color:#FFFFFF; padding:10px; border: 1px solid #92B4CF; "
    "margin-bottom:10px;overflow:hidden; }"
    ".wk:hover{ background-color:#CCE7F5;}");

QString scripts(PageVariant variant) {
    const QString record = variant == PageVariant::Exam ? kRecord : QString();
    return kShowAnswer + kRightAnswer + kSelectAnswerHead + kJudge + record +
           QStringLiteral("}   ") + kSelectCheckboxHead + kJudge + record + QStringLiteral("}   ") +
           kBRadioSelect + record + QStringLiteral("}");
}

void load(BrowserView* view, const QString& body, PageVariant variant) {
    view->loadDocument(PageBytes(PageDocument(body, AppPath(), variant)));
}

}  // namespace

QString PageDocument(const QString& body, const QString& programFolder, PageVariant variant) {
    QString doc;
    doc.reserve(body.size() + 4096);
    doc += QStringLiteral(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
    // The folder is an absolute path, so "file://" + folder is its file URL; it goes in unchanged.
    doc += QStringLiteral("<base href=\"file://") + programFolder + QStringLiteral("\">");
    doc += QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>");
    doc +=
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />");
    doc += QStringLiteral("<title>无标题文档</title>");
    doc += QStringLiteral("<script>") + scripts(variant) + QStringLiteral("</script>");
    if (variant == PageVariant::Ordinary)
        doc += QStringLiteral("<style>") + kStyles + QStringLiteral("</style>");
    doc += QStringLiteral("</head>");
    doc += QStringLiteral(
        "<html><body  onselectstart=\"return false\" onselect=\"document.selection.empty()\">");
    doc += body;
    doc += QStringLiteral("</body></html>");
    return doc;
}

QByteArray PageBytes(const QString& document) {
    QString text = document;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    return text.toUtf8();
}

void WBLoadHTML(BrowserView* view, const QString& body) {
    load(view, body, PageVariant::Ordinary);
}

void WBLoadHTML_Answer(BrowserView* view, const QString& body) {
    load(view, body, PageVariant::Exam);
}
