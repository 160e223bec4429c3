/*
 * Checks the practice page builders byte for byte against markup assembled here from small
 * template helpers. Each helper fills {name} placeholders in a raw string copied from the page
 * format. The PracticePages fixture writes a fresh fixture database into a temporary directory for
 * every test. The table-driven test runs each builder on one section of its kind and compares the
 * result with the concatenated helpers. The other tests use kBuilders to check three things: each
 * builder returns a body only for its own kinds, PracticePageBody gives the same bytes as the
 * matching builder, and an empty section yields an empty body.
 */
#include "practice_builders.h"
#include "database.h"
#include "practice_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace practice;

// The markup as the page format has it, written out independently of the code under test.
QString fill(QString tmpl, const QList<std::pair<QString, QString>>& values) {
    // Replaces every occurrence of each {name} in list order. A value that itself contains a later
    // placeholder would therefore be substituted too, and names absent from the template change
    // nothing.
    for (const auto& [name, value] : values)
        tmpl.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return tmpl;
}

// The practice window's bar: two spaces after each class attribute.
QString bar(const QString& id, const QString& fav, const QString& notes) {
    // The id appears in the answer button and in each of the ctfk, ctsc and note links. fav and
    // notes are the labels of the favourite and note buttons.
    return fill(
        QString::fromUtf8(
            R"M(<div style=" width:100%; margin:0px auto; text-align:right;"><input onfocus="this.blur()" class="button"  id="display_answer_{id}" name="" type="button" value="显示答案" onclick='showAnswer(this,"answer_result_{id}")'; /><input onfocus="this.blur()" class="button"  name="" id ="scbt_{id}" onclick="window.location.href('http://ctfk{id}')" type="button" value="{fav}" /><input onfocus="this.blur()" class="button"  name="" id ="errorProblem_{id}" onclick="window.location.href('http://ctsc{id}')"  type="button" value="错题反馈" /><input onfocus="this.blur()" class="button"  name="" id ="notes_{id}" onclick="window.location.href('http://note{id}')"  type="button" value="{notes}" /> </div>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("fav"), fav},
         {QStringLiteral("notes"), notes}});
}
// Each pair holds the two labels one button can show. plainBar takes kAdd and kNewNote, and the
// cases pass kRemove or kSeeNote for the questions whose expected bar differs.
const QString kAdd = QStringLiteral("收藏本题"), kRemove = QStringLiteral("取消收藏");
const QString kNewNote = QStringLiteral("添加笔记"), kSeeNote = QStringLiteral("查看笔记");
QString plainBar(const QString& id) {
    return bar(id, kAdd, kNewNote);
}

// Full section heading, used in every case's expected markup except the written-answer case, which
// takes shortHeading.
QString heading(const QString& title) {
    return fill(QString::fromUtf8(R"M(<div style="font-size:18px"><p><b>{title}</b></p></div>)M"),
                {{QStringLiteral("title"), title}});
}
QString shortHeading(const QString& title) {
    return fill(QString::fromUtf8(R"M(<p><b>{title}</b></p>)M"),
                {{QStringLiteral("title"), title}});
}

// Question head; the span opening differs by page.
const QString kSpanChoice = QString::fromUtf8(R"M(<span  style="font-size:16px"  id=problem_)M");
// kSpanChoice is used for ChoicePage, kSpanMixed for MixedPaperPage and kSpanCase for CasePage.
// They differ only in spacing and font size.
const QString kSpanMixed = QString::fromUtf8(R"M(<span  style="font-size:18px" id=problem_)M");
const QString kSpanCase = QString::fromUtf8(R"M(<span   style="font-size:16px" id=problem_)M");
// Opens a question. The point_ div is keyed by the display code and the span by the question id,
// and the result_ div inside starts with value error. The outer div stays open until kEnd follows
// the bar and the answer block.
QString head(const QString& span, const QString& id, const QString& code, const QString& text) {
    return fill(
        QString::fromUtf8(
            R"M(<div class="wk"  style="font-size:16px" id = point_{code}>{span}{id}><p>{code}、&nbsp&nbsp{text}</p><div  style="DISPLAY: none" value="error" id="result_{id}"></div></span>)M"),
        {{QStringLiteral("span"), span},
         {QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text}});
}

// Option lines; one space before name= in single- and multiple-choice sections, two elsewhere.
const QString kOne = QStringLiteral(" "), kTwo = QStringLiteral("  ");
// One option line; `check` and `type` say whether it is a radio button or a checkbox.
QString option(const char* check, const char* type, const QString& sp, const QString& id,
               const QString& code, const QString& qid, const QString& letter,
               const QString& text) {
    // check names the script function and type the input type. Every option of one question links
    // to the same stat<code>_<id>, while answer_select_ carries the option's own id qid. The
    // option text is filled last, so nothing after it can alter it.
    return fill(
        QString::fromUtf8(
            R"M(<input  style="cursor:hand;" onclick={check}(this);window.location.href('http://stat{code}_{id}'){sp}name="answer_{id}"  id="answer_select_{qid}" type="{type}" value="{letter}" />{letter}、{otext}</br></br>)M"),
        {{QStringLiteral("check"), QString::fromLatin1(check)},
         {QStringLiteral("type"), QString::fromLatin1(type)},
         {QStringLiteral("sp"), sp},
         {QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("qid"), qid},
         {QStringLiteral("letter"), letter},
         {QStringLiteral("otext"), text}});
}
QString radio(const QString& sp, const QString& id, const QString& code, const QString& qid,
              const QString& letter, const QString& text) {
    return option("selectAnswer", "radio", sp, id, code, qid, letter, text);
}
QString checkbox(const QString& sp, const QString& id, const QString& code, const QString& qid,
                 const QString& letter, const QString& text) {
    return option("selectCheckboxAnswer", "checkbox", sp, id, code, qid, letter, text);
}

// Choice answer blocks: two number signs in single- and multiple-choice sections.
const QString kColourChoice = QStringLiteral("##CCE7F5"), kColourOther = QStringLiteral("#CCE7F5");
// The right letters appear both in the value attribute and after 正确答案. The cases pass an empty
// expl where the page keeps an empty 答案解析 paragraph, as for question 5. They use blockWithout
// where the paragraph is dropped entirely, as for questions 3 and 4.
QString block(const QString& colour, const QString& id, const QString& letters,
              const QString& expl) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:{colour}" id=answer_result_{id} class=Answer value="{letters}">正确答案：{letters}<p>答案解析：{expl}</p></DIV></TD></TR>)M"),
        {{QStringLiteral("colour"), colour},
         {QStringLiteral("id"), id},
         {QStringLiteral("letters"), letters},
         {QStringLiteral("expl"), expl}});
}
QString blockWithout(const QString& colour, const QString& id, const QString& letters) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:{colour}" id=answer_result_{id} class=Answer value="{letters}">正确答案：{letters}</DIV></TD></TR>)M"),
        {{QStringLiteral("colour"), colour},
         {QStringLiteral("id"), id},
         {QStringLiteral("letters"), letters}});
}
// Appended after each choice or case question, and after each group of the matching page.
const QString kEnd = QStringLiteral("</div>");

QString boxedText(const QString& text) {  // case groups and English passages
    return fill(QString::fromUtf8(R"M(<div style="font-size:18px"><p>{v}</p></div>)M"),
                {{QStringLiteral("v"), text}});
}
// A case question with no option lines can end in this block instead of an answer block, as
// question 102 does. Its value attribute holds no right letters.
QString translation(const QString& id, const QString& expl) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:#CCE7F5" id=answer_result_{id} class=Answer value="" <p>译文解析：{expl}</p></DIV>)M"),
        {{QStringLiteral("id"), id}, {QStringLiteral("expl"), expl}});
}

// A written-answer row has no point_ div and no options, only a textarea. Its width comes from
// cols: 40 on the written-answer page and 20 on the mixed paper.
QString subjective(const QString& id, const QString& code, const QString& text,
                   const QString& cols) {
    return fill(
        QString::fromUtf8(
            R"M(<span id=problem_{id}><p>{code}、&nbsp&nbsp{text}</p><div  style="DISPLAY: none" value="error" id="result_{id}"></div></span><textarea rows="3" cols="{cols}"></textarea>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text},
         {QStringLiteral("cols"), cols}});
}
// Unlike block, it has no 正确答案 part, and its explanation paragraph stays even when empty, as for
// question 700.
QString subjectiveBlock(const QString& id, const QString& expl) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:#eff9ff" id=answer_result_{id} class=Answer value="">答案解析：{expl}</DIV></TD></TR>)M"),
        {{QStringLiteral("id"), id}, {QStringLiteral("expl"), expl}});
}

// The first `n` of the fifteen letter entries.
QString letters(int n) {
    // Each entry is exactly 20 characters, so left(20 * n) keeps whole entries. For example, n = 3
    // gives 60 characters (A to C), n = 0 gives nothing, and n = 20 is capped at all fifteen (A to
    // O).
    const QString all = QString::fromUtf8(
        R"M(<option value="A">A <option value="B">B <option value="C">C <option value="D">D <option value="E">E <option value="F">F <option value="G">G <option value="H">H <option value="I">I <option value="J">J <option value="K">K <option value="L">L <option value="M">M <option value="N">N <option value="O">O )M");
    return all.left(20 * std::min(n, 15));
}
// Opens a shared-option group whose options arrive as plain text, such as the A．甲<br>B．乙 list in
// the cases. Its members follow until kEnd.
QString sharedGroup(const QString& text) {
    return fill(
        QString::fromUtf8(
            R"M(<div class="wk"  style="font-size:16px" <p><div style="font-size:18px">{v}</p></div>)M"),
        {{QStringLiteral("v"), text}});
}
// A member picks its answer from a select holding count letter options after the 答案 option.
// Changing it calls B_radio_select and follows stat<code>_<id>.
QString sharedMember(const QString& id, const QString& code, const QString& text, int count) {
    return fill(
        QString::fromUtf8(
            R"M(<div id = point_{code}></div><select name="cars" onchange=B_radio_select(this);window.location.href('http://stat{code}_{id}') id="problem_{id}"> <option value="daan" selected>答案 {letters list}</select><span>{code}、&nbsp&nbsp{text}</span><div  style="DISPLAY: none" value="error" id="result_{id}"></div></span>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text},
         {QStringLiteral("letters list"), letters(count)}});
}
// Shared-option answer blocks have no background colour. sharedBlockWithout drops the explanation
// paragraph.
QString sharedBlock(const QString& id, const QString& answer, const QString& expl) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none" id=answer_result_{id} class=Answer value="{answer}">正确答案：{answer}<p>答案解析：{expl}</p></DIV></TD></TR>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("answer"), answer},
         {QStringLiteral("expl"), expl}});
}
QString sharedBlockWithout(const QString& id, const QString& answer) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none" id=answer_result_{id} class=Answer value="{answer}">正确答案：{answer}</DIV></TD></TR>)M"),
        {{QStringLiteral("id"), id}, {QStringLiteral("answer"), answer}});
}
// Differs from sharedBlock only by its #eff9ff background, which the mixed paper uses.
QString mixedSharedBlock(const QString& id, const QString& answer, const QString& expl) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:#eff9ff" id=answer_result_{id} class=Answer value="{answer}">正确答案：{answer}<p>答案解析：{expl}</p></DIV></TD></TR>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("answer"), answer},
         {QStringLiteral("expl"), expl}});
}

// An English question line has no options of its own; the items after it answer through their
// drop-downs.
QString englishQuestion(const QString& id, const QString& code, const QString& text) {
    return fill(
        QString::fromUtf8(
            R"M(<span   style="font-size:16px" id=problem_{id}><p>{code}、&nbsp&nbsp{text}</p><div  style="DISPLAY: none" value="error" id="result_{id}"></div></span>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text}});
}
// Each item is a complete div, so English pages need no kEnd. count limits the letters as in
// sharedMember.
QString englishItem(const QString& id, const QString& code, const QString& text, int count) {
    return fill(
        QString::fromUtf8(
            R"M(<div  class="wk"  style="font-size:16px" id = point_{code}> <select name="cars" onchange=B_radio_select(this);window.location.href('http://stat{code}_{id}') id="problem_{id}"> <option value="daan" selected>答案 {letters list}</select><span   style="font-size:16px" id=problem_{id}>{code}、&nbsp&nbsp{text}<div  style="DISPLAY: none" value="error" id="result_{id}"></div></span></div>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text},
         {QStringLiteral("letters list"), letters(count)}});
}
// Unlike the other answer blocks, it closes no table cell or row.
QString englishBlock(const QString& id, const QString& answer, const QString& expl) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:#eff9ff" id=answer_result_{id} class=Answer value="{answer}">正确答案：{answer}<p>答案解析：{expl}</p></DIV>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("answer"), answer},
         {QStringLiteral("expl"), expl}});
}

QString mixedChoiceGroup(const QString& text) {  // a space after the bold tag
    return fill(QString::fromUtf8(R"M(<div style="font-size:18px"><p><b> {v}</b></p></div>)M"),
                {{QStringLiteral("v"), text}});
}
QString mixedGroup(const QString& text) {  // written-answer and shared-option groups
    return fill(QString::fromUtf8(R"M(<p>{v}</p>)M"), {{QStringLiteral("v"), text}});
}

// Each test gets its own fixture database in a fresh temporary directory. db_ is declared after
// dir_, so it is destroyed before the directory is removed.
class PracticePages : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(dir_.isValid());
        MakePracticeFixture(db_, dir_.filePath(QStringLiteral("practice.db3")));
    }
    QTemporaryDir dir_;
    kv::Database db_;
};

using Builder = std::optional<QByteArray> (*)(kv::Database&, int, qint64);

TEST_F(PracticePages, BuildersWriteThePageFormatExactly) {
    // A null QString fills a placeholder with nothing. It is used where an explanation paragraph
    // is present but empty.
    const QString none;
    // In the single-answer case the questions come out by config and then by code: codes 1, 3, 4
    // and 5, then code 2 under config 12. Option letters follow row order rather than option ids,
    // so options 5 and 4 become A and B. Only the first config gets a heading.
    const struct {
        const char* name;
        Builder builder;
        int kind;
        qint64 tree;
        QString expected;
    } cases[] = {
        {"single answer: one heading for the first config, no right option, 略, null, empty, "
         "labels",
         ChoicePage, 1, 10,
         heading(QStringLiteral("最佳选择题")) +
             head(kSpanChoice, "2", "1", QStringLiteral("乙问")) +
             radio(kOne, "2", "1", "5", "A", "a2") + radio(kOne, "2", "1", "4", "B", "b2") +
             plainBar("2") + kEnd +  // no right option: no answer block
             head(kSpanChoice, "5", "3", QStringLiteral("戊问")) +
             radio(kOne, "5", "3", "10", "A", "a5") + radio(kOne, "5", "3", "11", "B", "b5") +
             plainBar("5") + block(kColourChoice, "5", "A", none) + kEnd +
             head(kSpanChoice, "3", "4", QStringLiteral("丙问")) +
             radio(kOne, "3", "4", "6", "A", "a3") + radio(kOne, "3", "4", "7", "B", "b3") +
             plainBar("3") + blockWithout(kColourChoice, "3", "A") + kEnd +
             head(kSpanChoice, "4", "5", QStringLiteral("丁问")) +
             radio(kOne, "4", "5", "8", "A", "a4") + radio(kOne, "4", "5", "9", "B", "b4") +
             plainBar("4") + blockWithout(kColourChoice, "4", "B") + kEnd +
             // config 12 comes last and gets no heading of its own
             head(kSpanChoice, "1", "2", QStringLiteral("甲问")) +
             radio(kOne, "1", "2", "2", "A", "a1") + radio(kOne, "1", "2", "3", "B", "b1") +
             radio(kOne, "1", "2", "1", "C", "c1") + bar("1", kRemove, kSeeNote) +
             block(kColourChoice, "1", "B", QStringLiteral("因为甲")) + kEnd},
        {"multiple answer: right codes in option order; labels filtered by kind", ChoicePage, 2, 20,
         heading(QStringLiteral("多项选择题")) +
             head(kSpanChoice, "2", "1", QStringLiteral("多问二")) +
             checkbox(kOne, "2", "1", "26", "A", "na") + checkbox(kOne, "2", "1", "25", "B", "nb") +
             bar("2", kRemove, kNewNote) + block(kColourChoice, "2", "A", QStringLiteral("二")) +
             kEnd + head(kSpanChoice, "1", "2", QStringLiteral("多问")) +
             checkbox(kOne, "1", "2", "24", "A", "ma") + checkbox(kOne, "1", "2", "23", "B", "mb") +
             checkbox(kOne, "1", "2", "22", "C", "mc") + checkbox(kOne, "1", "2", "21", "D", "md") +
             plainBar("1") + block(kColourChoice, "1", "AD", QStringLiteral("两个都对")) + kEnd},
        {"case groups: level_type 0, 1, empty and 5 of the group; translation block", CasePage, 3,
         30,
         heading(QStringLiteral("综合分析选择题")) + boxedText(QStringLiteral("病例甲")) +
             head(kSpanCase, "101", "1", QStringLiteral("甲一")) +
             radio(kTwo, "101", "1", "32", "A", "x") + radio(kTwo, "101", "1", "31", "B", "y") +
             bar("101", kRemove, kNewNote) +
             block(kColourOther, "101", "B", QStringLiteral("解一")) + kEnd +
             head(kSpanCase, "102", "2", QStringLiteral("甲二")) + plainBar("102") +
             translation("102", QStringLiteral("译文甲")) + kEnd +
             boxedText(QStringLiteral("病例乙")) +
             head(kSpanCase, "201", "3", QStringLiteral("乙一")) +
             checkbox(kTwo, "201", "3", "35", "A", "u") +
             checkbox(kTwo, "201", "3", "34", "B", "v") +
             checkbox(kTwo, "201", "3", "33", "C", "w") + plainBar("201") +
             blockWithout(kColourOther, "201", "AC") + kEnd + boxedText(QStringLiteral("病例丙")) +
             head(kSpanCase, "301", "4", QStringLiteral("丙一")) +
             checkbox(kTwo, "301", "4", "36", "A", "p") + plainBar("301") +
             block(kColourOther, "301", "A", QStringLiteral("解五")) + kEnd +
             // level_type 5: no option lines, the right code still collected
             boxedText(QStringLiteral("病例丁")) +
             head(kSpanCase, "401", "5", QStringLiteral("丁一")) + plainBar("401") +
             block(kColourOther, "401", "B", QStringLiteral("解六")) + kEnd},
        {"written answers: every row, short heading, explanation always shown", SubjectivePage, 6,
         60,
         shortHeading(QStringLiteral("问答题")) +
             subjective("700", "1", QStringLiteral("阅读材料"), "40") + plainBar("700") +
             subjectiveBlock("700", none) + subjective("701", "2", QStringLiteral("论述一"), "40") +
             plainBar("701") + subjectiveBlock("701", QStringLiteral("要点一")) +
             subjective("702", "3", QStringLiteral("论述二"), "40") + plainBar("702") +
             subjectiveBlock("702", QStringLiteral("略"))},
        {"shared options: Answer_Count 5, 0 and 20", MatchingPage, 8, 80,
         heading(QStringLiteral("配伍选择题")) + sharedGroup(QStringLiteral("A．甲<br>B．乙")) +
             sharedMember("801", "1", QStringLiteral("配一"), 5) + plainBar("801") +
             sharedBlock("801", "B", QStringLiteral("因B")) +
             sharedMember("802", "2", QStringLiteral("配二"), 5) + bar("802", kAdd, kSeeNote) +
             sharedBlockWithout("802", "D") + kEnd + sharedGroup(QStringLiteral("无选项")) +
             sharedMember("811", "3", QStringLiteral("配三"), 0) + plainBar("811") +
             sharedBlock("811", "A", none) + kEnd + sharedGroup(QStringLiteral("二十个")) +
             sharedMember("821", "4", QStringLiteral("配四"), 20) + plainBar("821") +
             sharedBlockWithout("821", "O") + kEnd},
        {"English: passage, questions, items; answer trimmed, explanation always shown",
         EnglishPage, 9, 90,
         heading(QStringLiteral("阅读理解")) + boxedText(QStringLiteral("<p>Passage</p>")) +
             englishQuestion("901", "1", QStringLiteral("Question one")) +
             englishItem("902", "1", QStringLiteral("Item one"), 4) +
             bar("902", kRemove, kNewNote) + englishBlock("902", "B", QStringLiteral("解析")) +
             englishItem("903", "2", QStringLiteral("Item two"), 3) + plainBar("903") +
             englishBlock("903", "A", QStringLiteral("null ok")) +
             englishQuestion("904", "2", QStringLiteral("Question two")) +
             englishItem("905", "3", QStringLiteral("Item three"), 2) + plainBar("905") +
             englishBlock("905", "B", QStringLiteral("略"))},
        {"mixed paper: every row kind, a heading at each config change, members' labels by the "
         "section's kind",
         MixedPaperPage, 4, 40,
         heading(QStringLiteral("最佳选择题")) +
             head(kSpanMixed, "601", "2", QStringLiteral("单一")) +
             radio(kTwo, "601", "2", "62", "A", "a") + radio(kTwo, "601", "2", "61", "B", "b") +
             plainBar("601") + blockWithout(kColourOther, "601", "A") + kEnd +
             heading(QStringLiteral("多项选择题")) +
             head(kSpanMixed, "602", "1", QStringLiteral("多一")) +
             checkbox(kTwo, "602", "1", "65", "A", "a") +
             checkbox(kTwo, "602", "1", "64", "B", "b") +
             checkbox(kTwo, "602", "1", "63", "C", "c") + plainBar("602") +
             block(kColourOther, "602", "AC", QStringLiteral("多解")) + kEnd +
             heading(QStringLiteral("综合分析选择题")) +
             mixedChoiceGroup(QStringLiteral("病例丙")) +
             head(kSpanMixed, "611", "5", QStringLiteral("丙一")) +
             radio(kTwo, "611", "5", "66", "A", "a") + radio(kTwo, "611", "5", "67", "B", "b") +
             bar("611", kRemove, kNewNote) +
             block(kColourOther, "611", "B", QStringLiteral("丙解")) + kEnd +
             head(kSpanMixed, "612", "6", QStringLiteral("丙二")) +
             radio(kTwo, "612", "6", "68", "A", "a") + plainBar("612") +
             block(kColourOther, "612", "A", QStringLiteral("丙解二")) + kEnd +
             // member 612's own row changes the config: its heading follows the whole group
             heading(QStringLiteral("药物信息题")) + heading(QStringLiteral("问答题")) +
             mixedGroup(QStringLiteral("论述")) +
             subjective("621", "8", QStringLiteral("论一"), "20") + bar("621", kAdd, kSeeNote) +
             subjectiveBlock("621", QStringLiteral("论解")) +
             heading(QStringLiteral("案例分析题")) + mixedChoiceGroup(QStringLiteral("病例丁")) +
             head(kSpanMixed, "631", "10", QStringLiteral("丁一")) +
             checkbox(kTwo, "631", "10", "69", "A", "a") +
             checkbox(kTwo, "631", "10", "70", "B", "b") + plainBar("631") +
             blockWithout(kColourOther, "631", "AB") + kEnd +
             heading(QStringLiteral("配伍选择题")) +
             mixedGroup(QStringLiteral("A．甲<br>B．乙<br>C．丙")) +
             sharedMember("641", "12", QStringLiteral("配一"), 3) + plainBar("641") +
             mixedSharedBlock("641", "C", QStringLiteral("略"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every builder must return a value for its own kind. Comparing std::string gives
        // GoogleTest a type it prints as text when the pages differ.
        const auto body = c.builder(db_, c.kind, c.tree);
        ASSERT_TRUE(body.has_value());
        EXPECT_EQ(body->toStdString(), c.expected.toStdString());
    }
}

// Each builder with the kinds it accepts. ChoicePage covers both choice kinds, 1 and 2.
const struct {
    const char* name;
    Builder builder;
    QList<int> kinds;
} kBuilders[] = {
    {"Single_Multi_Problem", ChoicePage, {1, 2}},
    {"CaseAnalyse", CasePage, {3}},
    {"Subjective", SubjectivePage, {6}},
    {"B_Radio", MatchingPage, {8}},
    {"English_new", EnglishPage, {9}},
    {"MixedPaper", MixedPaperPage, {4}},
};

// The fixture's section of each kind; 10 for kinds without one.
qint64 sectionOf(int kind) {
    // Kinds without a section of their own fall back to section 10. For kinds outside a builder's
    // list, this only gives the builder a real section to decline.
    switch (kind) {
        case 2:
            return 20;
        case 3:
            return 30;
        case 4:
            return 40;
        case 6:
            return 60;
        case 8:
            return 80;
        case 9:
            return 90;
        default:
            return 10;
    }
}

TEST_F(PracticePages, BuildersAnswerOnlyForTheirKindAndThePageBodyDispatches) {
    // For kinds 0 to 10, a builder returns a value exactly when the kind is in its list, whatever
    // section it is given.
    for (const auto& b : kBuilders)
        for (int kind = 0; kind <= 10; ++kind)
            EXPECT_EQ(b.builder(db_, kind, sectionOf(kind)).has_value(), b.kinds.contains(kind))
                << b.name << " kind " << kind;

    for (const auto& b : kBuilders)
        for (int kind : b.kinds) {
            SCOPED_TRACE(b.name);
            // PracticePageBody must pick the same builder, so its bytes equal that builder's
            // output for every listed kind.
            const auto body = PracticePageBody(db_, kind, sectionOf(kind));
            ASSERT_TRUE(body.has_value()) << "kind " << kind;
            EXPECT_FALSE(body->isEmpty()) << "kind " << kind;
            EXPECT_EQ(body->toStdString(), b.builder(db_, kind, sectionOf(kind))->toStdString())
                << "kind " << kind;
        }
    // No builder here takes kinds 0, 5 or 7, so the dispatcher returns nothing for them.
    for (int kind : {0, 5, 7})
        EXPECT_FALSE(PracticePageBody(db_, kind, 10).has_value()) << "kind " << kind;
}

TEST_F(PracticePages, AnEmptySectionGivesAnEmptyBodyWithoutHeading) {
    for (const auto& b : kBuilders)
        for (int kind : b.kinds) {
            // Section 11 is empty in the fixture. Every builder still answers for its kinds, but
            // with an empty body, not even a heading.
            const auto body = b.builder(db_, kind, 11);
            ASSERT_TRUE(body.has_value()) << b.name << " kind " << kind;
            EXPECT_EQ(body->toStdString(), std::string()) << b.name << " kind " << kind;
        }
}

}  // namespace
