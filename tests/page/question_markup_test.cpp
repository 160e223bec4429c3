/*
 * Checks the question-page builders against markup written out by hand. The helpers below rebuild
 * each fragment of the page format from raw templates through fill, and each case concatenates
 * them in the order a builder must emit. A fixture database, made afresh for every test in a
 * temporary folder, supplies the questions. Builders return the body bytes, or nothing when the
 * section's kind does not fit them, and with a view given they also load a page into it, even for
 * an empty section. A last test covers the shared pieces: action-bar spacing, letter lists and the
 * rule for showing an explanation.
 */
#include "question_markup.h"
#include "database.h"
#include "fake_browser_view.h"
#include "markup_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The markup as the page format has it, written out independently of the code under test.
QString fill(QString tmpl, const QList<std::pair<QString, QString>>& values) {
    // Replaces every {name} with its value, pair by pair in list order, so a value carrying a
    // later placeholder would be filled as well.
    for (const auto& [name, value] : values)
        tmpl.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return tmpl;
}

QString bar(const QString& id, const QString& fav, const QString& notes,
            const QString& sp = QStringLiteral("   ")) {
    return fill(
        QString::fromUtf8(
            R"M(<div style=" width:100%; margin:0px auto; text-align:right;"><input onfocus="this.blur()" class="button"{sp}id="display_answer_{id}" name="" type="button" value="显示答案" onclick='showAnswer(this,"answer_result_{id}")'; /><input onfocus="this.blur()" class="button"{sp}name="" id ="scbt_{id}" onclick="window.location.href('http://ctfk{id}')" type="button" value="{fav}" /><input onfocus="this.blur()" class="button"{sp}name="" id ="errorProblem_{id}" onclick="window.location.href('http://ctsc{id}')"  type="button" value="错题反馈" /><input onfocus="this.blur()" class="button"{sp}name="" id ="notes_{id}" onclick="window.location.href('http://note{id}')"  type="button" value="{notes}" /> </div>)M"),
        {{QStringLiteral("sp"), sp},
         {QStringLiteral("id"), id},
         {QStringLiteral("fav"), fav},
         {QStringLiteral("notes"), notes}});
}
// The two labels of the favourite button, and below those of the notes button, compared byte for
// byte.
const QString kAdd = QStringLiteral("收藏本题"), kRemove = QStringLiteral("取消收藏");
const QString kNewNote = QStringLiteral("添加笔记"), kSeeNote = QStringLiteral("查看笔记");

// Opens a question's own box: number and text, then a hidden result_<id> whose value starts as
// error until the page script judges a choice.
QString head(const QString& id, const QString& code, const QString& text) {
    return fill(
        QString::fromUtf8(
            R"M(<div class="wk"  style="font-size:16px" ><span id=problem_{id}><p>{code}、&nbsp&nbsp{text}</p><div  style="DISPLAY: none" value="error" id="result_{id}"></div></span>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text}});
}
// Opens a box holding only a shared stem; the questions under it come as line(), without a box
// each.
QString stemBox(const QString& stem) {
    return fill(QString::fromUtf8(R"M(<div class="wk"  style="font-size:16px" ><p>{stem}</p>)M"),
                {{QStringLiteral("stem"), stem}});
}
// The question line of head without the outer box, for a question under a stem.
QString line(const QString& id, const QString& code, const QString& text) {
    return fill(
        QString::fromUtf8(
            R"M(<span id=problem_{id}><p>{code}、&nbsp&nbsp{text}</p><div  style="DISPLAY: none" value="error" id="result_{id}"></div></span>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text}});
}
// id names the question and groups its options as answer_<id>; qid is the option's own id, which
// need not follow letter order (question 4 lists 9 before 8).
QString radio(const QString& id, const QString& qid, const QString& letter, const QString& text) {
    return fill(
        QString::fromUtf8(
            R"M(<input  style="cursor:hand;" onclick=selectAnswer(this) name="answer_{id}"  id="answer_select_{qid}" type="radio" value="{letter}" />{letter}、{otext}</br></br>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("qid"), qid},
         {QStringLiteral("letter"), letter},
         {QStringLiteral("otext"), text}});
}
// As radio, but the box calls selectCheckboxAnswer so several letters can be picked.
QString checkbox(const QString& id, const QString& qid, const QString& letter,
                 const QString& text) {
    return fill(
        QString::fromUtf8(
            R"M(<input  style="cursor:hand;" onclick=selectCheckboxAnswer(this) name="answer_{id}"  id="answer_select_{qid}" type="checkbox" value="{letter}" />{letter}、{otext}</br></br>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("qid"), qid},
         {QStringLiteral("letter"), letter},
         {QStringLiteral("otext"), text}});
}
// The hidden answer: its value attribute holds the right letters the page script compares against,
// and the explanation follows in its own paragraph.
QString block(const QString& id, const QString& letters, const QString& expl) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:#CCE7F5" id=answer_result_{id} class=Answer value="{letters}">正确答案：{letters}<p>答案解析：{expl}</p></DIV></TD></TR>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("letters"), letters},
         {QStringLiteral("expl"), expl}});
}
// The same answer block without the explanation paragraph, as written when the explanation is not
// shown.
QString blockWithout(const QString& id, const QString& letters) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:#CCE7F5" id=answer_result_{id} class=Answer value="{letters}">正确答案：{letters}</DIV></TD></TR>)M"),
        {{QStringLiteral("id"), id}, {QStringLiteral("letters"), letters}});
}
// Closes the box that a head, stemBox or matchingStem opened.
const QString kEnd = QStringLiteral("</div>");
// One option per letter, each followed by a space: n = 2 gives A and B, the same text
// LetterEntries(2) must give.
QString letterList(int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral("<option value=\"%1\">%1 ").arg(QChar(u'A' + i));
    return s;
}
// Opens a matching stem's box; the stem text goes in as is, <br> included.
QString matchingStem(const QString& stem) {
    return fill(
        QString::fromUtf8(
            R"M(<div class="wk"  style="font-size:16px" <p><div style="font-size:18px">{stem}</p></div>)M"),
        {{QStringLiteral("stem"), stem}});
}
// Each matching question: an anchor named by its number, a drop-down whose preselected placeholder
// option comes before the letters, then the text and the hidden result; count is the letter count
// already capped, 15 for an Answer_Count of 20.
QString matchingQuestion(const QString& id, const QString& code, const QString& text, int count) {
    return fill(
        QString::fromUtf8(
            R"M(<div id = point_{code}></div><select name="cars"  id="problem_{id}"> <option value="daan" selected>答案 {letters list}</select><span>{code}、&nbsp&nbsp{text}</span><div  style="DISPLAY: none" value="error" id="result_{id}"></div></span>)M"),
        {{QStringLiteral("id"), id},
         {QStringLiteral("code"), code},
         {QStringLiteral("text"), text},
         {QStringLiteral("letters list"), letterList(count)}});
}
// A null expl leaves out the explanation paragraph, while a pointer to an empty string keeps an
// empty one; the two-string arg fills every %1 with the id and both %2 with the letters.
QString matchingBlock(const QString& id, const QString& letters, const QString* expl) {
    return QStringLiteral(
               "<DIV style=\"DISPLAY: none\" id=answer_result_%1 class=Answer "
               "value=\"%2\">正确答案：%2")
               .arg(id, letters) +
           (expl ? QStringLiteral("<p>答案解析：%1</p>").arg(*expl) : QString()) +
           QStringLiteral("</DIV></TD></TR>");
}
// The English passage, set above its questions.
QString passage(const QString& text) {
    return QStringLiteral("<div style=\"font-size:18px\"><p>%1</p></div>").arg(text);
}
// The English question line in its 16px span; the item boxes follow it.
QString englishLine(const QString& id, const QString& code, const QString& text) {
    return fill(
        QString::fromUtf8(
            R"M(<span   style="font-size:16px" id=problem_{qid2}><p>{qcode}、&nbsp&nbsp{qtext}</p><div  style="DISPLAY: none" value="error" id="result_{qid2}"></div></span>)M"),
        {{QStringLiteral("qid2"), id},
         {QStringLiteral("qcode"), code},
         {QStringLiteral("qtext"), text}});
}
// Each English item is a box of its own anchored by its number n, with the drop-down built first
// and then set before the text.
QString englishItem(const QString& id, const QString& n, const QString& text, int count) {
    const QString dropDown = fill(
        QString::fromUtf8(
            R"M( <select name="cars"  id="problem_{iid}"> <option value="daan" selected>答案 {letters list}</select>)M"),
        {{QStringLiteral("iid"), id}, {QStringLiteral("letters list"), letterList(count)}});
    return fill(
        QString::fromUtf8(
            R"M(<div nowrap class="wk"  style="font-size:16px" id = point_{n}>{drop-down}<span   style="font-size:16px" id=problem_{iid}>{n}、&nbsp&nbsp{itext}<div  style="DISPLAY: none" value="error" id="result_{iid}"></div></span></div>)M"),
        {{QStringLiteral("n"), n},
         {QStringLiteral("drop-down"), dropDown},
         {QStringLiteral("iid"), id},
         {QStringLiteral("itext"), text}});
}
// English answer block: another background and, unlike block, no closing table tags.
QString englishBlock(const QString& id, const QString& answer, const QString& expl) {
    return fill(
        QString::fromUtf8(
            R"M(<DIV style="DISPLAY: none;background-color:#eff9ff" id=answer_result_{iid} class=Answer value="{answer}">正确答案：{answer}<p>答案解析：{expl}</p></DIV>)M"),
        {{QStringLiteral("iid"), id},
         {QStringLiteral("answer"), answer},
         {QStringLiteral("expl"), expl}});
}

// Each test gets a fresh fixture database in its own temporary folder; db_ is declared after dir_,
// so it is destroyed first and the file is closed before the folder goes.
class Markup : public ::testing::Test {
protected:
    void SetUp() override { MakeMarkupFixture(db_, dir_.filePath(QStringLiteral("fixture.db3"))); }
    QTemporaryDir dir_;
    kv::Database db_;
};

using Builder = std::optional<QByteArray> (*)(kv::Database&, int, qint64, int, BrowserView*);

TEST_F(Markup, CollectionBuildersWriteThePageFormatExactly) {
    const QString law = QStringLiteral("因为甲");
    const QString nothing;
    const struct {
        const char* name;
        Builder builder;
        int kind;
        qint64 tree;
        // The case names show fn picking the listing: 1 favourites, 2 notes, 4 search results, and
        // 3 a section with nothing collected.
        int fn;
        QString expected;
    } cases[] = {
        {"single answer: right letter, 略, null, empty explanation, no right option, labels",
         ChoiceCollectionPage, 1, 10, 1,
         head("1", "1", QStringLiteral("甲问")) + radio("1", "1", "A", "a1") +
             radio("1", "2", "B", "b1") + radio("1", "3", "C", "c1") + bar("1", kRemove, kSeeNote) +
             block("1", "C", law) + kEnd +
             // question 1 has a second favourite row (filed under kind 2): listed again
             head("1", "1", QStringLiteral("甲问")) + radio("1", "1", "A", "a1") +
             radio("1", "2", "B", "b1") + radio("1", "3", "C", "c1") + bar("1", kRemove, kSeeNote) +
             block("1", "C", law) + kEnd + head("2", "2", QStringLiteral("乙问")) +
             radio("2", "4", "A", "a2") + radio("2", "5", "B", "b2") + bar("2", kRemove, kNewNote) +
             blockWithout("2", "A") + kEnd + head("3", "3", QStringLiteral("丙问")) +
             radio("3", "6", "A", "a3") + radio("3", "7", "B", "b3") + bar("3", kRemove, kNewNote) +
             kEnd +
             // favourite of another kind: not counted for this section's label
             head("4", "4", QStringLiteral("丁问")) + radio("4", "9", "A", "a4") +
             radio("4", "8", "B", "b4") + bar("4", kAdd, kNewNote) + block("4", "B", nothing) +
             kEnd},
        {"multiple answer: right letters in option order", ChoiceCollectionPage, 2, 11, 1,
         [&] {
             // Options come in letter order though their ids run 12, 13, 11, and the right letters
             // read AC in that order.
             const QString q = head("1", "1", QStringLiteral("多问")) +
                               checkbox("1", "12", "A", "ma") + checkbox("1", "13", "B", "mb") +
                               checkbox("1", "11", "C", "mc") + bar("1", kRemove, kNewNote) +
                               block("1", "AC", QStringLiteral("两个都对")) + kEnd;
             return q + q;  // two favourite rows carry LEVEL_ID 1
         }()},
        {"notes collection", ChoiceCollectionPage, 1, 10, 2,
         head("1", "1", QStringLiteral("甲问")) + radio("1", "1", "A", "a1") +
             radio("1", "2", "B", "b1") + radio("1", "3", "C", "c1") + bar("1", kRemove, kSeeNote) +
             block("1", "C", law) + kEnd},
        {"case questions under their own copy of the stem", CaseCollectionPage, 3, 12, 1,
         stemBox(QStringLiteral("病例甲")) + line("101", "1", QStringLiteral("甲一")) +
             radio("101", "21", "A", "x") + radio("101", "22", "B", "y") +
             bar("101", kRemove, kNewNote) + block("101", "B", QStringLiteral("解一")) + kEnd +
             stemBox(QStringLiteral("病例乙")) + line("201", "3", QStringLiteral("乙一")) +
             checkbox("201", "24", "A", "u") + checkbox("201", "25", "B", "v") +
             bar("201", kRemove, kNewNote) + block("201", "AB", QStringLiteral("解三")) + kEnd +
             stemBox(QStringLiteral("病例乙")) + line("202", "4", QStringLiteral("乙二")) +
             bar("202", kRemove, kNewNote) + block("202", "A", QStringLiteral("解四")) + kEnd},
        {"case search results: whole stems", CaseReadingCollectionPage, 3, 12, 4,
         stemBox(QStringLiteral("病例甲")) + line("101", "1", QStringLiteral("甲一")) +
             radio("101", "21", "A", "x") + radio("101", "22", "B", "y") +
             bar("101", kRemove, kNewNote) + block("101", "B", QStringLiteral("解一")) + kEnd +
             line("102", "2", QStringLiteral("甲二")) + radio("102", "23", "A", "z") +
             bar("102", kAdd, kNewNote) + block("102", "A", QStringLiteral("解二")) + kEnd},
        {"matching: Answer_Count 5 and 20, every question of a stem", MatchingCollectionPage, 8, 13,
         1,
         [&] {
             const QString because = QStringLiteral("因B");
             const QString empty;
             // A pointer to the empty string and nullptr differ: the first keeps an empty
             // explanation paragraph, the second drops it.
             return matchingStem(QStringLiteral("A．甲<br>B．乙")) +
                    matchingQuestion("301", "1", QStringLiteral("配一"), 5) +
                    bar("301", kRemove, kNewNote) + matchingBlock("301", "B", &because) +
                    matchingQuestion("302", "2", QStringLiteral("配二"), 5) +
                    bar("302", kAdd, kNewNote) + matchingBlock("302", "D", nullptr) + kEnd +
                    matchingStem(QStringLiteral("二十个")) +
                    matchingQuestion("401", "3", QStringLiteral("配三"), 15) +
                    bar("401", kRemove, kNewNote) + matchingBlock("401", "O", &empty) + kEnd;
         }()},
        {"English item under its question and passage", EnglishCollectionPage, 9, 14, 1,
         passage(QStringLiteral("<p>Passage</p>")) +
             englishLine("501", "1", QStringLiteral("Question one")) +
             englishItem("502", "1", QStringLiteral("Item one"), 4) +
             bar("502", kRemove, kNewNote) + englishBlock("502", "B", QStringLiteral("解析")) +
             kEnd},
        {"English search results: whole passages, explanation always shown", EnglishSearchPage, 9,
         14, 4,
         passage(QStringLiteral("<p>Passage</p>")) +
             englishLine("501", "1", QStringLiteral("Question one")) +
             englishItem("502", "1", QStringLiteral("Item one"), 4) +
             bar("502", kRemove, kNewNote) + englishBlock("502", "B", QStringLiteral("解析")) +
             englishItem("503", "2", QStringLiteral("Item two"), 3) + bar("503", kAdd, kNewNote) +
             englishBlock("503", "A", QStringLiteral("null ok"))},
        {"mixed paper: each row by its own kind; a group lists every member, a member alone is "
         "its own material, a row without group or of another kind adds nothing",
         MixedPaperCollectionPage, 4, 15, 1,
         head("600", "1", QStringLiteral("单甲")) + radio("600", "61", "A", "o1") +
             radio("600", "62", "B", "o2") + bar("600", kRemove, kNewNote) +
             blockWithout("600", "A") + kEnd + head("601", "2", QStringLiteral("多甲")) +
             checkbox("601", "63", "A", "p1") + checkbox("601", "64", "B", "p2") +
             bar("601", kRemove, kNewNote) + blockWithout("601", "AB") + kEnd +
             stemBox(QStringLiteral("材料甲")) + line("611", "5", QStringLiteral("成员一")) +
             radio("611", "65", "A", "q1") + bar("611", kRemove, kNewNote) +
             block("611", "A", QStringLiteral("解一")) + kEnd +
             line("612", "6", QStringLiteral("成员二")) + radio("612", "66", "A", "q2") +
             bar("612", kAdd, kNewNote) + kEnd + stemBox(QStringLiteral("材料乙")) +
             line("621", "7", QStringLiteral("成员三")) + checkbox("621", "67", "A", "r1") +
             checkbox("621", "68", "B", "r2") + bar("621", kAdd, kNewNote) +
             block("621", "AB", QStringLiteral("解三")) + kEnd + stemBox(QStringLiteral("成员一"))},
        {"a section without collected questions", ChoiceCollectionPage, 1, 10, 3, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no view the builder only returns the body; the ASSERT stops the whole test, not
        // just this case, if a builder refuses its section.
        const auto body = c.builder(db_, c.kind, c.tree, c.fn, nullptr);
        ASSERT_TRUE(body.has_value());
        EXPECT_EQ(body->toStdString(), c.expected.toStdString());
    }
}

TEST_F(Markup, BuildersOfAnotherKindLoadNothing) {
    FakeBrowserView view;
    // Kind 4 fits none of these builders, so each returns nothing and must load nothing.
    for (Builder b : {Builder(ChoiceCollectionPage), Builder(CaseCollectionPage),
                      Builder(CaseReadingCollectionPage), Builder(MatchingCollectionPage),
                      Builder(EnglishCollectionPage)})
        EXPECT_FALSE(b(db_, 4, 10, 1, &view).has_value());
    // The mixed-paper builder refuses kind 1 in the same way.
    EXPECT_FALSE(MixedPaperCollectionPage(db_, 1, 10, 1, &view).has_value());
    EXPECT_TRUE(view.documents.isEmpty());

    // A section with nothing collected is still a match: it returns an empty body and loads one
    // document with an empty body, clearing what the view showed.
    ASSERT_TRUE(ChoiceCollectionPage(db_, 1, 10, 3, &view).has_value());
    ASSERT_EQ(view.documents.size(), 1);
    EXPECT_TRUE(
        view.documents.last().contains("<body  onselectstart=\"return false\" "
                                       "onselect=\"document.selection.empty()\"></body>"));
}

TEST(MarkupPieces, ActionBarVariantsLettersAndExplanationRule) {
    // Builds the bar straight into a PageText with question id 7 and returns its bytes as text.
    const auto buttons = [](BarSpacing spacing) {
        PageText out;
        AppendActionButtons(out, "7", kAdd.toUtf8(), kNewNote.toUtf8(), spacing);
        return QString::fromUtf8(out.take());
    };
    // The practice window's bar has two spaces after each class attribute.
    EXPECT_EQ(buttons(BarSpacing::Practice),
              bar(QStringLiteral("7"), kAdd, kNewNote, QStringLiteral("  ")));
    EXPECT_EQ(buttons(BarSpacing::Collection), bar(QStringLiteral("7"), kAdd, kNewNote));

    EXPECT_EQ(LetterEntries(0), QByteArray());
    EXPECT_EQ(LetterEntries(2), QByteArray("<option value=\"A\">A <option value=\"B\">B "));
    // Letters stop at 15, so asking for 20 gives A to O.
    EXPECT_EQ(QString::fromUtf8(LetterEntries(20)), letterList(15));

    // The cases pin down the rule: an explanation is hidden when it is exactly 略 or holds a
    // lowercase null, and shown otherwise, even when empty, followed by a full stop or written as
    // NULL.
    const struct {
        const char* text;
        bool shown;
    } rules[] = {{"因为甲", true},    {"略", false}, {"略。", true},
                 {"见null处", false}, {"", true},    {"NULL", true}};
    // The English search page does not apply this rule: its expected block shows an explanation
    // containing null.
    for (const auto& r : rules)
        EXPECT_EQ(ShowsExplanation(r.text), r.shown) << r.text;
}

}  // namespace
