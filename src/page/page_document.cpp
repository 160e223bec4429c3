#include "page_document.h"

#include "app_path.h"
#include "browser_view.h"

#include <algorithm>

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

// Everything before the body.
QString documentHead(const QString& programFolder, PageVariant variant) {
    QString doc;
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
    return doc;
}

constexpr char kDocumentTail[] = "</body></html>";

// Appends UTF-8 text with every line break (CR LF, CR or LF) written as CR LF. Pieces are joined
// where no line break is, so that each may be appended on its own.
void appendLines(QByteArray& out, QByteArrayView text) {
    // Line breaks are rare in a page: find them with the library's fast search.
    qsizetype done = 0;
    qsizetype cr = text.indexOf('\r');
    qsizetype lf = text.indexOf('\n');
    while (cr >= 0 || lf >= 0) {
        const qsizetype at = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        out.append(text.sliced(done, at - done));
        out.append("\r\n");
        done = at + (at == cr && lf == at + 1 ? 2 : 1);
        if (cr >= 0 && cr < done)
            cr = text.indexOf('\r', done);
        if (lf >= 0 && lf < done)
            lf = text.indexOf('\n', done);
    }
    out.append(text.sliced(done));
}

void load(BrowserView* view, QByteArray body, PageVariant variant) {
    // The page text is held once while the view loads it.
    view->loadDocument(DocumentBytes(std::move(body), AppPath(), variant));
}

}  // namespace

QString PageDocument(const QString& body, const QString& programFolder, PageVariant variant) {
    return documentHead(programFolder, variant) + body + QLatin1StringView(kDocumentTail);
}

QByteArray PageBytes(const QString& document) {
    QByteArray out;
    appendLines(out, document.toUtf8());
    out += "\r\n";
    return out;
}

QByteArray DocumentBytes(QByteArray body, const QString& programFolder, PageVariant variant) {
    const QByteArray head = documentHead(programFolder, variant).toUtf8();
    const auto hasLineBreak = [](const QByteArray& text) {
        return text.contains('\r') || text.contains('\n');
    };
    if (!hasLineBreak(head) && !hasLineBreak(body)) {
        // A page keeps room in front for the head (PageText): nothing of it is copied.
        body.prepend(head);
        body.append(kDocumentTail);
        body.append("\r\n");
        return body;
    }
    QByteArray out;
    // Room for everything and a few line breaks.
    out.reserve(head.size() + body.size() + sizeof kDocumentTail + 64);
    appendLines(out, head);
    appendLines(out, body);
    appendLines(out, kDocumentTail);
    out += "\r\n";
    return out;
}

void LoadPage(BrowserView* view, QByteArray body) {
    load(view, std::move(body), PageVariant::Ordinary);
}

void LoadExamPage(BrowserView* view, QByteArray body) {
    load(view, std::move(body), PageVariant::Exam);
}

void LoadPage(BrowserView* view, const QString& body) {
    LoadPage(view, body.toUtf8());
}

void LoadExamPage(BrowserView* view, const QString& body) {
    LoadExamPage(view, body.toUtf8());
}
