/*
 * Checks ExamPageBody, which turns one item of the current paper into the HTML of an exam page,
 * for each exam code, both before and after hand-in. The expected markup is assembled by the
 * helpers here from templates of the page format, so the code under test is compared with text
 * built without it. Given a browser view, ExamPageBody also loads the wrapped page there. kvbank's
 * render-exam command must print the same body.
 */
#include "exam_markup.h"
#include "app_path.h"
#include "bank_connection.h"
#include "fake_browser_view.h"
#include "page_document.h"
#include "program_folder.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A paper as the assembly leaves it and the exam window fills it: single-answer questions 1 and 2,
// two matching stems (paper numbers 21 and 22, like their questions), a shared stem numbered 26
// with questions 23 and 24, a case numbered 31 with question 25; and the bank's matching stems.
const char kPaper[] = R"(
insert into ICOM_B_RADIO_LEVEL_TABLE (LEVEL_ID,LEVEL_VALUE,UPPER_LEVEL_ID,Answer_Count) values
  (500,'A．甲<br>B．乙<br>C．丙<br>D．丁',-1,4),(600,'二十个',-1,20);
insert into ICOM_Person_Machine
  (level_id,upper_level_id,level_value,level_code,explain_value,ANSWER,level_type,lsid,serino,
   USER_ANSWER) values
  (101,null,'甲问','1','因为乙',null,1,1,'1','b'),
  (102,null,'乙问','2','因为',null,1,2,'2',null),
  (500,null,'A．甲<br>B．乙<br>C．丙<br>D．丁','21',null,'x',8,21,'21',null),
  (600,null,'二十个','22',null,'x',8,22,'22',null),
  (501,500,'配一','1','配解','B',98,21,'21.1','B'),
  (601,600,'配二','1','配解','O',98,22,'22.1',null),
  (300,null,'病例甲','26',null,null,3,26,'26',null),
  (301,300,'甲一','1','略',null,93,23,'26.1',null),
  (302,300,'甲二','2','解二',null,93,24,'26.2','A'),
  (400,null,'病例乙','31',null,null,7,31,'31',null),
  (401,400,'乙一','1','解三',null,97,25,'31.1','AC');
insert into ICOM_Person_Machine_Answer (level_id,question_id,question_value,if_right,question_code)
  values
  (101,11,'a1',0,'A'),(101,12,'b1',1,'B'),(101,13,'c1',0,'C'),
  (102,14,'a2',0,'A'),(102,15,'b2',0,'B'),
  (301,21,'x',1,'A'),(301,22,'y',0,'B'),
  (302,23,'z',0,'A'),(302,24,'w',1,'B'),
  (401,33,'r',1,'C'),(401,31,'p',1,'A'),(401,34,'s',0,'D'),(401,32,'q',0,'B');
)";

// The markup as the page format has it, written out independently of the code under test.
QString fill(QString tmpl, const QList<std::pair<QString, QString>>& values) {
    // Replaces every {name} in list order, so a value holding a later placeholder would itself be
    // filled; a name with no placeholder changes nothing.
    for (const auto& [name, value] : values)
        tmpl.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return tmpl;
}
// Two hidden holders for the item's result and answer, then the close of the problem span that
// singleHead and stemHead open.
const QString kHolders = QStringLiteral(
    R"M(<div  style="DISPLAY: none" value="none" id="result_{lsid}"></div><div  style="DISPLAY: none" value="none" id="useranswer_{lsid}"></div></span>)M");

// An item without a stem, headed by its level_code; the nbsp entities in the item line lack their
// semicolons, as the page format writes them.
QString singleHead(const QString& lsid, const QString& code, const QString& text) {
    return fill(
        QStringLiteral(
            R"M(<div class="wk"  style="font-size:16px" ><span id=problem_{lsid}><p>第{code}题&nbsp&nbsp{text}</p>)M") +
            kHolders,
        {{QStringLiteral("lsid"), lsid},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text}});
}
// An item under a stem: the stem first, under the stem's own number (26 or 31), then the item
// under its position within that stem.
QString stemHead(const QString& lsid, const QString& stemCode, const QString& stem,
                 const QString& code, const QString& text) {
    return fill(
        QStringLiteral(
            R"M(<div class="wk"  style="font-size:16px" ><p></p><p>第{stemcode}题&nbsp;&nbsp;&nbsp;&nbsp;{stem}</p><span id=problem_{lsid}><p>{code}、&nbsp&nbsp{text}</p>)M") +
            kHolders,
        {{QStringLiteral("lsid"), lsid},
         {QStringLiteral("stemcode"), stemCode},
         {QStringLiteral("stem"), stem},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text}});
}
// An option line by exam code: its opening (not ticked, ticked) and the pieces before the name
// and before the letter.
QString option(int code, bool ticked, const QString& lsid, const QString& qid,
               const QString& letter, const QString& text) {
    // Only codes 1, 93 and 97 are listed, and every option call uses one of them. They differ in
    // spacing, and 97 is a check box that calls selectCheckboxAnswer.
    const struct {
        int code;
        const char* opening[2];
        const char* beforeName;
        const char* beforeLetter;
    } forms[] = {
        {1,
         {R"(<input  style="cursor:hand;" onclick="selectAnswer(this);window.location.href('http://scbt_)",
          R"(<input checked="true"  style="cursor:hand;" onclick="selectAnswer(this);window.location.href('http://scbt_)"},
         R"(" name="answer_)",
         R"(" type="radio" value=")"},
        {93,
         {R"(<input  style="cursor:hand;" onclick="selectAnswer(this);window.location.href('http://scbt_)",
          R"(<input  checked="true"  style="cursor:hand;" onclick="selectAnswer(this);window.location.href('http://scbt_)"},
         R"("   name="answer_)",
         R"(" type="radio" value=")"},
        {97,
         {R"(<input  style="cursor:hand;" onclick="selectCheckboxAnswer(this);window.location.href('http://scbt_)",
          R"(<input  checked="true"  style="cursor:hand;" onclick="selectCheckboxAnswer(this);window.location.href('http://scbt_)"},
         R"("   name="answer_)",
         R"(" type="checkbox" value=")"},
    };
    const auto& f = *std::find_if(std::begin(forms), std::end(forms),
                                  [&](const auto& form) { return form.code == code; });
    // Each option carries the item's lsid twice, the option's question_id in its id, and its
    // letter both as value and as visible text; option(1, true, "1", "12", "B", "b1") is the
    // ticked option B of item 1.
    return QString::fromUtf8(f.opening[ticked]) + lsid + QStringLiteral("')") +
           QString::fromUtf8(f.beforeName) + lsid + QStringLiteral("\"  id=\"answer_select_") +
           qid + QString::fromUtf8(f.beforeLetter) + letter + QStringLiteral("\" />") + letter +
           QStringLiteral("、") + text + QStringLiteral("</br></br>");
}
// Before hand-in the answer block is hidden and holds the explanation after the right letters.
QString hiddenBlock(const QString& lsid, const QString& codes, const QString& expl) {
    return fill(
        QStringLiteral(
            R"M(<DIV style="DISPLAY: none;background-color:#eff9ff" id=answer_result_{lsid} class=Answer value="{codes}">正确答案：{codes}&nbsp&nbsp{expl}</DIV></TD></TR>)M"),
        {{QStringLiteral("lsid"), lsid},
         {QStringLiteral("codes"), codes},
         {QStringLiteral("expl"), expl}});
}
// After hand-in the block shows and leaves the explanation out.
QString shownBlock(const QString& lsid, const QString& codes) {
    return fill(
        QStringLiteral(
            R"M(<DIV style="background-color:#eff9ff" id=answer_result_{lsid} class=Answer value="{codes}">正确答案：{codes}</DIV></TD></TR>)M"),
        {{QStringLiteral("lsid"), lsid}, {QStringLiteral("codes"), codes}});
}
const QString kEnd = QStringLiteral("<HR></div>");
// One option per letter for the first n letters, each followed by a space; n of 4 gives A to D.
QString letterList(int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral("<option value=\"%1\">%1 ").arg(QChar(u'A' + i));
    return s;
}
// A matching item is one select list. Unlike kHolders, its result holder starts as error, and
// handedIn only drops the hiding style from the answer block.
QString matchingPage(const QString& lsid, const QString& stem, const QString& code,
                     const QString& text, int letters, const QString& answer, bool handedIn) {
    return fill(
        QStringLiteral(
            R"M(<div class="wk"  style="font-size:16px" <p><div style="font-size:18px">{stem}</p></div><div id = point_{code}></div><select name="cars" onchange=B_radio_select(this);window.location.href('http://scbt_{lsid}') id="problem_{lsid}"> <option value="daan" selected>答案 {choices}</select><span>{code}、&nbsp&nbsp{text}</span><div  style="DISPLAY: none" value="error" id="result_{lsid}"></div><div  style="DISPLAY: none" value="none" id="useranswer_{lsid}"></div></span>{block}id=answer_result_{lsid} class=Answer value="{answer}">正确答案：{answer}</DIV></TD></TR></div>)M"),
        {{QStringLiteral("stem"), stem},
         {QStringLiteral("code"), code},
         {QStringLiteral("lsid"), lsid},
         {QStringLiteral("choices"), letterList(letters)},
         {QStringLiteral("text"), text},
         {QStringLiteral("block"),
          handedIn ? QStringLiteral("<DIV  ") : QStringLiteral("<DIV style=\"DISPLAY: none\" ")},
         {QStringLiteral("answer"), answer}});
}

// Every test gets its own folder built from kPaper.
class ExamMarkup : public ::testing::Test {
protected:
    ProgramFolder folder{kPaper};
};

// Options follow their question_code, not question_id or row order: item 25's rows 33, 31, 34, 32
// show as A to D with ids 31 to 34. A recorded answer ticks its letters, and the recorded 'b'
// ticks B. The block lists every right letter in option order, so C and A give AC, and an item
// with no right option has no block. Matching 22 shows A to O for Answer_Count 20 and its ANSWER
// O. Lsid 26 belongs only to a stem row and gives no item.
TEST_F(ExamMarkup, PagesOfEveryExamCodeBeforeAndAfterHandIn) {
    const QString single =
        singleHead("1", "1", QStringLiteral("甲问")) + option(1, false, "1", "11", "A", "a1") +
        option(1, true, "1", "12", "B", "b1") + option(1, false, "1", "13", "C", "c1");
    const QString stem26 = QStringLiteral("病例甲");
    const QString matching = QStringLiteral("A．甲<br>B．乙<br>C．丙<br>D．丁");
    const struct {
        const char* name;
        qint64 lsid;
        bool handedIn;
        std::optional<QString> expected;
    } cases[] = {
        {"single answer: the recorded answer ticks its option, the block is hidden with the "
         "explanation",
         1, false, single + hiddenBlock("1", "B", QStringLiteral("因为乙")) + kEnd},
        {"single answer handed in: only the block differs, shown without the explanation", 1, true,
         single + shownBlock("1", "B") + kEnd},
        {"no right option: no answer block", 2, false,
         singleHead("2", "2", QStringLiteral("乙问")) + option(1, false, "2", "14", "A", "a2") +
             option(1, false, "2", "15", "B", "b2") + kEnd},
        {"matching, Answer_Count 4: placeholder selected though B was recorded, A to D", 21, false,
         matchingPage("21", matching, "1", QStringLiteral("配一"), 4, "B", false)},
        {"matching handed in, Answer_Count 20: A to O", 22, true,
         matchingPage("22", QStringLiteral("二十个"), "1", QStringLiteral("配二"), 15, "O", true)},
        {"shared stem: the stem under its number 26, the question under its position 1", 23, false,
         stemHead("23", "26", stem26, "1", QStringLiteral("甲一")) +
             option(93, false, "23", "21", "A", "x") + option(93, false, "23", "22", "B", "y") +
             hiddenBlock("23", "A", QStringLiteral("略")) + kEnd},
        {"shared stem handed in: position 2, the recorded answer ticked", 24, true,
         stemHead("24", "26", stem26, "2", QStringLiteral("甲二")) +
             option(93, true, "24", "23", "A", "z") + option(93, false, "24", "24", "B", "w") +
             shownBlock("24", "B") + kEnd},
        {"case, check boxes: AC ticks A and C; right letters in option order", 25, false,
         stemHead("25", "31", QStringLiteral("病例乙"), "1", QStringLiteral("乙一")) +
             option(97, true, "25", "31", "A", "p") + option(97, false, "25", "32", "B", "q") +
             option(97, true, "25", "33", "C", "r") + option(97, false, "25", "34", "D", "s") +
             hiddenBlock("25", "AC", QStringLiteral("解三")) + kEnd},
        {"a stem's number is no item", 26, false, std::nullopt},
        {"beyond the paper", 99, true, std::nullopt},
    };
    // Each case starts with an empty FakeBrowserView that records what ExamPageBody loads.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBrowserView view;
        const auto body = ExamPageBody(folder.dm->db(), c.lsid, c.handedIn, &view);
        ASSERT_EQ(body.has_value(), c.expected.has_value());
        // An item with no body loads nothing into the view; any other item loads exactly one
        // document.
        if (!body) {
            EXPECT_TRUE(view.documents.isEmpty());
            continue;
        }
        EXPECT_EQ(body->toStdString(), c.expected->toStdString());
        // As the exam window shows it: the exam page, which records the candidate's answer.
        EXPECT_EQ(view.documents,
                  QList<QByteArray>{PageBytes(PageDocument(*body, AppPath(), PageVariant::Exam))});
    }
}

TEST_F(ExamMarkup, KvbankPrintsAnItemOfTheCurrentPaper) {
    const QString bank = BankPath(folder.path());
    // The command prints the body with a trailing newline and exits 0, in both hand-in states.
    for (const bool handedIn : {false, true}) {
        QStringList args{QStringLiteral("render-exam"), bank, QStringLiteral("25")};
        if (handedIn)
            args << QStringLiteral("--handed-in");
        const ProcessResult r = RunProgram(QStringLiteral(KVBANK_EXE), args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // ExamPageBody is called here without a view; item 25 exists, so the optional holds a
        // value.
        EXPECT_EQ(r.out, *ExamPageBody(folder.dm->db(), 25, handedIn) + QLatin1Char('\n'));
    }
    // A number with no item exits 1, prints nothing to standard output and names the number on
    // standard error.
    const ProcessResult missing = RunProgram(
        QStringLiteral(KVBANK_EXE), {QStringLiteral("render-exam"), bank, QStringLiteral("26")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, QString());
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no item 26"))) << missing.err.toStdString();
}

}  // namespace
