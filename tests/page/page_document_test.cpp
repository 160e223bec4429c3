/*
 * Checks that a page body is wrapped in the fixed XHTML document and then turned into bytes.
 * expectedDocument rebuilds that document independently from the head scripts and styles below, so
 * PageDocument can be compared against a text of known shape for ordinary and exam pages.
 * PageBytes is checked for CRLF line ends, a final line break and UTF-8 output. DocumentBytes
 * starts from UTF-8 body bytes and must give exactly what PageBytes gives for PageDocument.
 */
#include "page_document.h"

#include <gtest/gtest.h>

namespace {

// The head's script and styles as the page format fixes them, letter for letter.
const char16_t* const kShowAnswer =
    uR"(function showAnswer(object,msg){	var name ;	name = object.value;	if (name == "显示答案")	{		object.value = "隐藏答案";		document.getElementById(msg).style.display='';	}	else	{		object.value = "显示答案";		document.getElementById(msg).style.display='none'; }})";
// Reads the right letters from the value attribute of answer_result_<id>, giving null when that
// element is absent.
const char16_t* const kRightAnswer =
    uR"(function rightAnswer(problemId){var e=document.getElementById("answer_result_" + problemId);return e ? e.getAttribute("value") : null;})";
// Takes the question id from the part of the input's name after the first underscore, so answer_5
// judges question 5, and writes right or error into result_<id>; {record} is filled per page
// variant.
const char16_t* const kSelectAnswer =
    uR"(function selectAnswer(obj){      var arrayTemp= obj.name.split("_");       var problemId = arrayTemp[1];       var client_answer;          var right_answer;	              client_answer = obj.value;                   right_answer = rightAnswer(problemId) ;     if (client_answer===right_answer && typeof(client_answer) != "undefined")        {document.getElementById("result_" + problemId).setAttribute("value","right");}     else        {document.getElementById("result_" + problemId).setAttribute("value","error");}{record}}   )";
// Joins the values of every checked box of the group and sorts the letters, so ticking C before A
// still compares as AC.
const char16_t* const kSelectCheckbox =
    uR"(function selectCheckboxAnswer(obj){      var arrayTemp= obj.name.split("_");       var problemId = arrayTemp[1];       var client_answer;          var right_answer;	         var str=document.getElementsByName("answer_"+problemId);var objarray=str.length;var chestr="";for (i=0;i<objarray;i++){  if(str[i].checked == true)  {   chestr+=str[i].value;  }}var strtemp = chestr.split(""); strtemp.sort();client_answer = strtemp.join("");     right_answer = rightAnswer(problemId) ;     if (client_answer===right_answer && typeof(client_answer) != "undefined")        {document.getElementById("result_" + problemId).setAttribute("value","right");}     else        {document.getElementById("result_" + problemId).setAttribute("value","error");}{record}}   )";
// Unlike the two functions above, reads the question id from the element's id, where the
// drop-downs carry it (problem_301).
const char16_t* const kBRadio =
    uR"(function B_radio_select(obj){            var arrayTemp = obj.id.split("_");           var problemId = arrayTemp[1];          var client_answer = obj.value;                   var right_answer = rightAnswer(problemId);          if (client_answer === right_answer && typeof(client_answer) != "undefined") {              document.getElementById("result_" + problemId).setAttribute("value", "right");          } else {              document.getElementById("result_" + problemId).setAttribute("value", "error");          }{record}})";
// Copies the chosen answer into useranswer_<id>; only exam pages get this in place of {record}.
const char16_t* const kRecord =
    uR"(     document.getElementById("useranswer_" + problemId).setAttribute("value",client_answer);)";
// Button and question-box styles, emitted only on ordinary pages.
const char16_t* const kStyles =
    uR"(.button{ width:85px; height:26px; line-height:23px; color:#FFFFFF; background-color:#21AFF3;  border: 1px solid #0F99DB; cursor:pointer;}.button:hover{background-color:#4EBFF5;  border: 1px solid #0F99DB; }.wk{background-color:#FFFFFF; padding:10px; border: 1px solid #92B4CF; margin-bottom:10px;overflow:hidden; }.wk:hover{ background-color:#CCE7F5;})";

QString expectedDocument(const QString& folder, const QString& body, bool exam) {
    // An empty record makes the replace below simply delete {record}.
    const QString record = exam ? QString::fromUtf16(kRecord) : QString();
    QString scripts = QString::fromUtf16(kShowAnswer) + QString::fromUtf16(kRightAnswer);
    // Each of the three judging scripts has its own {record}, so all three must be filled.
    for (const char16_t* f : {kSelectAnswer, kSelectCheckbox, kBRadio})
        scripts += QString::fromUtf16(f).replace(QStringLiteral("{record}"), record);
    return QStringLiteral(
               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"><base href=\"file://") +
           folder +
           QStringLiteral(
               "\"><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta "
               "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" "
               "/><title>无标题文档</title><script>") +
           scripts + QStringLiteral("</script>") +
           (exam ? QString()
                 : QStringLiteral("<style>") + QString::fromUtf16(kStyles) +
                       QStringLiteral("</style>")) +
           QStringLiteral(
               "</head><html><body  onselectstart=\"return false\" "
               "onselect=\"document.selection.empty()\">") +
           body + QStringLiteral("</body></html>");
}

TEST(PageDocument, WrapsTheBodyInTheFixedDocument) {
    const struct {
        const char* name;
        const char* folder;
        const char* body;
        // Exam selects the recording scripts and drops the style block.
        PageVariant variant;
    } cases[] = {
        {"ordinary", "/opt/korvani/", "<p>题</p>", PageVariant::Ordinary},
        {"exam records the answer, no styles", "/opt/korvani/", "<p>题</p>", PageVariant::Exam},
        {"empty body clears a view", "/opt/korvani/", "", PageVariant::Ordinary},
        {"folder with spaces and Chinese goes in unchanged", "/home/张三/my docs/", "x",
         PageVariant::Ordinary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QString::fromUtf8(c.folder), body = QString::fromUtf8(c.body);
        // Compared as UTF-8 std::string so a mismatch prints both documents readably.
        EXPECT_EQ(PageDocument(body, folder, c.variant).toStdString(),
                  expectedDocument(folder, body, c.variant == PageVariant::Exam).toStdString());
    }
}

TEST(PageDocument, BytesHaveCrLfLineEndsAndAreUtf8) {
    // CRLF, a lone CR and a lone LF all come out as CRLF, and one CRLF is added at the end.
    EXPECT_EQ(PageBytes(QStringLiteral("a\r\nb\rc\nd")), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
    // An empty text still yields that single closing CRLF.
    EXPECT_EQ(PageBytes(QString()), QByteArray("\r\n"));
    // GB2312 has no 䓬; the page must keep it.
    EXPECT_EQ(PageBytes(QStringLiteral("苯二氮䓬")), QByteArray("苯二氮䓬\r\n"));
}

TEST(PageDocument, LoadedBytesAreTheDocumentsBytes) {
    // Made in one pass, they must not differ from the document's by a byte: line breaks of every
    // form, at either end of the body, and none at all.
    for (const char* body :
         {"", "x", "\r\n<p>a\rb\n\nc\r\r\nd</p>\r", "\n苯二氮䓬\n", "<p>text without a break</p>"})
        for (const PageVariant variant : {PageVariant::Ordinary, PageVariant::Exam}) {
            // A folder with a space and a Han character goes into the base address as is.
            const QString text = QString::fromUtf8(body), folder = QStringLiteral("/opt/张 k/");
            // The body is printed on failure, since the nested loops otherwise hide which input
            // broke.
            EXPECT_EQ(DocumentBytes(text.toUtf8(), folder, variant),
                      PageBytes(PageDocument(text, folder, variant)))
                << body;
        }
}

}  // namespace
