#include "question_markup.h"

#include "database.h"
#include "markup_template.h"
#include "page_document.h"

namespace {

using kv::Database;
using kv::Query;

// ---- Templates ---------------------------------------------------------------------------------

constexpr QStringView kBar =
    u"<div style=\" width:100%; margin:0px auto; text-align:right;\">"
    u"<input onfocus=\"this.blur()\" class=\"button\"{sp}id=\"display_answer_{id}\" name=\"\" "
    u"type=\"button\" value=\"显示答案\" onclick='showAnswer(this,\"answer_result_{id}\")'; />"
    u"<input onfocus=\"this.blur()\" class=\"button\"{sp}name=\"\" id =\"scbt_{id}\" "
    u"onclick=\"window.location.href('http://ctfk{id}')\" type=\"button\" value=\"{fav}\" />"
    u"<input onfocus=\"this.blur()\" class=\"button\"{sp}name=\"\" id =\"errorProblem_{id}\" "
    u"onclick=\"window.location.href('http://ctsc{id}')\"  type=\"button\" value=\"错题反馈\" />"
    u"<input onfocus=\"this.blur()\" class=\"button\"{sp}name=\"\" id =\"notes_{id}\" "
    u"onclick=\"window.location.href('http://note{id}')\"  type=\"button\" value=\"{notes}\" /> "
    u"</div>";

constexpr QStringView kQuestionHead =
    u"<div class=\"wk\"  style=\"font-size:16px\" ><span "
    u"id=problem_{id}><p>{code}、&nbsp&nbsp{text}"
    u"</p><div  style=\"DISPLAY: none\" value=\"error\" id=\"result_{id}\"></div></span>";
constexpr QStringView kStemBox = u"<div class=\"wk\"  style=\"font-size:16px\" ><p>{stem}</p>";
constexpr QStringView kQuestionLine =
    u"<span id=problem_{id}><p>{code}、&nbsp&nbsp{text}</p><div  style=\"DISPLAY: none\" "
    u"value=\"error\" id=\"result_{id}\"></div></span>";
constexpr QStringView kOption =
    u"<input  style=\"cursor:hand;\" onclick={check}(this) name=\"answer_{id}\"  "
    u"id=\"answer_select_{qid}\" type=\"{type}\" value=\"{letter}\" />{letter}、{otext}</br></br>";
constexpr QStringView kAnswerBlock =
    u"<DIV style=\"DISPLAY: none{background}\" id=answer_result_{id} class=Answer "
    u"value=\"{letters}\">正确答案：{letters}{explanation}{end}";
constexpr QStringView kExplanation = u"<p>答案解析：{text}</p>";
constexpr QStringView kBoxEnd = u"</div>";
constexpr QStringView kMatchingStemBox =
    u"<div class=\"wk\"  style=\"font-size:16px\" <p><div "
    u"style=\"font-size:18px\">{stem}</p></div>";
constexpr QStringView kMatchingQuestion =
    u"<div id = point_{code}></div><select name=\"cars\"  id=\"problem_{id}\"> <option "
    u"value=\"daan\" selected>答案 {letters}</select><span>{code}、&nbsp&nbsp{text}</span><div  "
    u"style=\"DISPLAY: none\" value=\"error\" id=\"result_{id}\"></div></span>";
constexpr QStringView kPassage = u"<div style=\"font-size:18px\"><p>{passage}</p></div>";
constexpr QStringView kEnglishQuestionLine =
    u"<span   style=\"font-size:16px\" id=problem_{id}><p>{code}、&nbsp&nbsp{text}</p><div  "
    u"style=\"DISPLAY: none\" value=\"error\" id=\"result_{id}\"></div></span>";
constexpr QStringView kEnglishItem =
    u"<div nowrap class=\"wk\"  style=\"font-size:16px\" id = point_{n}> <select name=\"cars\"  "
    u"id=\"problem_{id}\"> <option value=\"daan\" selected>答案 {letters}</select><span   "
    u"style=\"font-size:16px\" id=problem_{id}>{n}、&nbsp&nbsp{text}<div  style=\"DISPLAY: none\" "
    u"value=\"error\" id=\"result_{id}\"></div></span></div>";

// How a choice question's options are answered.
struct ChoiceForm {
    QStringView check;
    QStringView type;
};
constexpr ChoiceForm kRadio{u"selectAnswer", u"radio"};
constexpr ChoiceForm kCheckbox{u"selectCheckboxAnswer", u"checkbox"};

// The answer blocks differ in background, in whether the explanation rule applies and in their end.
struct AnswerBlockForm {
    QStringView background;
    bool explanationRule;
    QStringView end;
};
constexpr AnswerBlockForm kChoiceBlock{u";background-color:#CCE7F5", true, u"</DIV></TD></TR>"};
constexpr AnswerBlockForm kMatchingBlock{u"", true, u"</DIV></TD></TR>"};
constexpr AnswerBlockForm kEnglishBlock{u";background-color:#eff9ff", false, u"</DIV>"};

constexpr int kMaxLetters = 15;

// ---- Pieces ------------------------------------------------------------------------------------

QString str(const Query& q, const char* column) {
    return q.text(QLatin1String(column));
}
qint64 num(const Query& q, const char* column) {
    return q.integer(QLatin1String(column));
}

void appendAnswerBlock(QString& out, const AnswerBlockForm& form, const QString& id,
                       const QString& letters, const QString& explanation) {
    const QString expl = !form.explanationRule || ShowsExplanation(explanation)
                             ? Filled(kExplanation, {{u"text", explanation}})
                             : QString();
    AppendFilled(out, kAnswerBlock,
                 {{u"background", form.background},
                  {u"id", id},
                  {u"letters", letters},
                  {u"explanation", expl},
                  {u"end", form.end}});
}

void appendBar(QString& out, Database& db, qint64 id, int kind) {
    out += PublicFourButton(QString::number(id), FavouriteLabel(db, id, kind),
                            NotesLabel(db, id, kind));
}

// Appends the options of a question (or, without a form, only reads them) and returns the right
// letters in option order.
QString appendOptions(QString& out, Database& db, const char* optionTable, qint64 id,
                      const ChoiceForm* form) {
    Query options =
        db.prepare(QStringLiteral("select * from %1 where LEVEL_ID=%2 order by QUESTION_CODE")
                       .arg(QLatin1String(optionTable))
                       .arg(id));
    const QString idText = QString::number(id);
    QString letters;
    while (options.next()) {
        const QString letter = str(options, "QUESTION_CODE");
        if (form)
            AppendFilled(out, kOption,
                         {{u"check", form->check},
                          {u"id", idText},
                          {u"qid", str(options, "QUESTION_ID")},
                          {u"type", form->type},
                          {u"letter", letter},
                          {u"otext", str(options, "QUESTION_VALUE")}});
        if (num(options, "IF_RIGHT") == 1)
            letters += letter;
    }
    return letters;
}

// Action bar, answer block (none without a right option) and box end of a choice question.
void appendChoiceEnd(QString& out, Database& db, const Query& question, int kind,
                     const QString& letters) {
    const qint64 id = num(question, "LEVEL_ID");
    appendBar(out, db, id, kind);
    if (!letters.isEmpty())
        appendAnswerBlock(out, kChoiceBlock, QString::number(id), letters,
                          str(question, "EXPLAIN_VALUE"));
    out += kBoxEnd;
}

void appendLine(QString& out, QStringView tmpl, const Query& q) {
    AppendFilled(out, tmpl,
                 {{u"id", str(q, "LEVEL_ID")},
                  {u"code", str(q, "LEVEL_CODE")},
                  {u"text", str(q, "LEVEL_VALUE")}});
}

// Case questions: level_type 0 takes one answer, 1 or empty several; other values show no options.
const ChoiceForm* caseForm(const Query& q) {
    const QString type = str(q, "level_type");
    if (type == QLatin1String("0"))
        return &kRadio;
    if (type.isEmpty() || type == QLatin1String("1"))
        return &kCheckbox;
    return nullptr;
}

void appendCaseQuestion(QString& out, Database& db, const Query& q, int kind) {
    appendLine(out, kQuestionLine, q);
    const QString letters =
        appendOptions(out, db, "ICOM_ALL_QUESTION_TABLE", num(q, "LEVEL_ID"), caseForm(q));
    appendChoiceEnd(out, db, q, kind, letters);
}

void appendEnglishItem(QString& out, Database& db, const Query& item, const QString& n, int kind) {
    const qint64 id = num(item, "LEVEL_ID");
    const QString answer = str(item, "ANSWER").trimmed();
    AppendFilled(out, kEnglishItem,
                 {{u"n", n},
                  {u"id", QString::number(id)},
                  {u"letters", LetterEntries(num(item, "Answer_Count"))},
                  {u"text", str(item, "LEVEL_VALUE")}});
    appendBar(out, db, id, kind);
    appendAnswerBlock(out, kEnglishBlock, QString::number(id), answer, str(item, "EXPLAIN_VALUE"));
}

QString collectedRows(const char* table, int functionType, qint64 treeId) {
    return QStringLiteral(
               "select * from %1  a, tbl_collect b where  b.FUNCTION_TYPE=%2 and "
               "a.LEVEL_ID=b.LEVEL_ID  and a.TREE_ID=%3 order by config_id,LEVEL_CODE")
        .arg(QLatin1String(table))
        .arg(functionType)
        .arg(treeId);
}

QString childRows(const char* table, qint64 parent) {
    return QStringLiteral("select * from %1 where UPPER_LEVEL_ID=%2 order by config_id,LEVEL_CODE")
        .arg(QLatin1String(table))
        .arg(parent);
}

std::optional<QString> loaded(BrowserView* view, std::optional<QString> body) {
    if (view && body)
        WBLoadHTML(view, *body);
    return body;
}

}  // namespace

// ---- Shared pieces -----------------------------------------------------------------------------

QString PublicFourButton(const QString& id, const QString& favouriteLabel,
                         const QString& notesLabel, BarSpacing spacing) {
    return Filled(kBar, {{u"sp", spacing == BarSpacing::Collection ? u"   " : u"  "},
                         {u"id", id},
                         {u"fav", favouriteLabel},
                         {u"notes", notesLabel}});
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

bool ShowsExplanation(const QString& explanation) {
    return !explanation.contains(QLatin1String("null")) && explanation != QStringLiteral("略");
}

namespace {
qint64 collectedCount(Database& db, int functionType, qint64 levelId, int kind) {
    return db
        .scalar(QStringLiteral("select count(*) from tbl_collect where FUNCTION_TYPE=%1 and "
                               "LEVEL_ID=%2 and LEVEL_TYPE=%3")
                    .arg(functionType)
                    .arg(levelId)
                    .arg(kind))
        .toLongLong();
}
}  // namespace

QString FavouriteLabel(Database& db, qint64 levelId, int sectionKind) {
    return collectedCount(db, 1, levelId, sectionKind) > 0 ? QStringLiteral("取消收藏")
                                                           : QStringLiteral("收藏本题");
}

QString NotesLabel(Database& db, qint64 levelId, int sectionKind) {
    return collectedCount(db, 2, levelId, sectionKind) > 0 ? QStringLiteral("查看笔记")
                                                           : QStringLiteral("添加笔记");
}

// ---- Builders ----------------------------------------------------------------------------------

std::optional<QString> Single_Multi_Problem_Common(Database& db, int sectionKind, qint64 treeId,
                                                   int functionType, BrowserView* view) {
    if (sectionKind != 1 && sectionKind != 2)
        return std::nullopt;
    const bool single = sectionKind == 1;
    Query rows = db.prepare(
        QStringLiteral("select * from %1 a, tbl_collect b where b.FUNCTION_TYPE=%2 and "
                       "a.LEVEL_ID=b.LEVEL_ID and a.TREE_ID=%3 order by config_id,LEVEL_CODE")
            .arg(single ? QLatin1String("ICOM_RADIO_LEVEL_TABLE")
                        : QLatin1String("ICOM_CHECK_LEVEL_TABLE"))
            .arg(functionType)
            .arg(treeId));
    QString body;
    while (rows.next()) {
        appendLine(body, kQuestionHead, rows);
        const QString letters = appendOptions(
            body, db, single ? "ICOM_RADIO_QUESTION_TABLE" : "ICOM_CHECK_QUESTION_TABLE",
            num(rows, "LEVEL_ID"), single ? &kRadio : &kCheckbox);
        appendChoiceEnd(body, db, rows, sectionKind, letters);
    }
    return loaded(view, body);
}

std::optional<QString> CaseAnalyse_common(Database& db, int sectionKind, qint64 treeId,
                                          int functionType, BrowserView* view) {
    if (sectionKind != 3)
        return std::nullopt;
    Query rows = db.prepare(collectedRows("ICOM_ALL_LEVEL_TABLE", functionType, treeId));
    QString body;
    while (rows.next()) {
        // Each collected question stands in its own box under its own copy of the stem.
        Query stem =
            db.prepare(QStringLiteral("select * from ICOM_ALL_LEVEL_TABLE where LEVEL_ID=%1")
                           .arg(num(rows, "UPPER_LEVEL_ID")));
        AppendFilled(body, kStemBox,
                     {{u"stem", stem.next() ? str(stem, "LEVEL_VALUE") : QString()}});
        appendCaseQuestion(body, db, rows, sectionKind);
    }
    return loaded(view, body);
}

std::optional<QString> CaseAnalyse_read(Database& db, int sectionKind, qint64 treeId,
                                        int functionType, BrowserView* view) {
    if (sectionKind != 3)
        return std::nullopt;
    Query stems = db.prepare(collectedRows("ICOM_ALL_LEVEL_TABLE", functionType, treeId));
    QString body;
    while (stems.next()) {
        AppendFilled(body, kStemBox, {{u"stem", str(stems, "LEVEL_VALUE")}});
        Query questions = db.prepare(childRows("ICOM_ALL_LEVEL_TABLE", num(stems, "LEVEL_ID")));
        while (questions.next())
            appendCaseQuestion(body, db, questions, sectionKind);
    }
    return loaded(view, body);
}

std::optional<QString> B_Radio(Database& db, int sectionKind, qint64 treeId, int functionType,
                               BrowserView* view) {
    if (sectionKind != 8)
        return std::nullopt;
    Query stems = db.prepare(
        QStringLiteral("select * from ICOM_B_RADIO_LEVEL_TABLE where level_id in (select  "
                       "a.upper_level_id  from ICOM_B_RADIO_LEVEL_TABLE  a, tbl_collect b where  "
                       "b.FUNCTION_TYPE=%1 and a.LEVEL_ID=b.LEVEL_ID  and a.TREE_ID=%2) order by "
                       "config_id,LEVEL_CODE")
            .arg(functionType)
            .arg(treeId));
    QString body;
    while (stems.next()) {
        AppendFilled(body, kMatchingStemBox, {{u"stem", str(stems, "LEVEL_VALUE")}});
        const QString letters = LetterEntries(num(stems, "Answer_Count"));
        // Every question of the stem, collected or not.
        Query questions = db.prepare(childRows("ICOM_B_RADIO_LEVEL_TABLE", num(stems, "LEVEL_ID")));
        while (questions.next()) {
            const qint64 id = num(questions, "LEVEL_ID");
            AppendFilled(body, kMatchingQuestion,
                         {{u"code", str(questions, "LEVEL_CODE")},
                          {u"id", QString::number(id)},
                          {u"letters", letters},
                          {u"text", str(questions, "LEVEL_VALUE")}});
            appendBar(body, db, id, sectionKind);
            appendAnswerBlock(body, kMatchingBlock, QString::number(id), str(questions, "ANSWER"),
                              str(questions, "EXPLAIN_VALUE"));
        }
        body += kBoxEnd;
    }
    return loaded(view, body);
}

std::optional<QString> English_new(Database& db, int sectionKind, qint64 treeId, int functionType,
                                   BrowserView* view) {
    if (sectionKind != 9)
        return std::nullopt;
    Query items = db.prepare(collectedRows("ICOM_GB_RADIO_LEVEL_TABLE", functionType, treeId));
    QString body;
    while (items.next()) {
        Query question =
            db.prepare(QStringLiteral("select * from ICOM_GB_RADIO_LEVEL_TABLE where level_id = %1")
                           .arg(num(items, "UPPER_LEVEL_ID")));
        const bool hasQuestion = question.next();
        Query passage =
            db.prepare(QStringLiteral("select * from ICOM_GB_RADIO_LEVEL_TABLE where LEVEL_ID=%1")
                           .arg(hasQuestion ? num(question, "UPPER_LEVEL_ID") : -1));
        AppendFilled(body, kPassage,
                     {{u"passage", passage.next() ? str(passage, "LEVEL_VALUE") : QString()}});
        const QString code = hasQuestion ? str(question, "LEVEL_CODE") : QString();
        AppendFilled(body, kEnglishQuestionLine,
                     {{u"id", hasQuestion ? str(question, "LEVEL_ID") : QString()},
                      {u"code", code},
                      {u"text", hasQuestion ? str(question, "LEVEL_VALUE") : QString()}});
        appendEnglishItem(body, db, items, code, sectionKind);
        body += kBoxEnd;
    }
    return loaded(view, body);
}

std::optional<QString> English_new_search(Database& db, int sectionKind, qint64 treeId,
                                          int functionType, BrowserView* view) {
    Query passages = db.prepare(collectedRows("ICOM_GB_RADIO_LEVEL_TABLE", functionType, treeId));
    QString body;
    while (passages.next()) {
        AppendFilled(body, kPassage, {{u"passage", str(passages, "LEVEL_VALUE")}});
        Query questions =
            db.prepare(childRows("ICOM_GB_RADIO_LEVEL_TABLE", num(passages, "LEVEL_ID")));
        while (questions.next()) {
            appendLine(body, kEnglishQuestionLine, questions);
            Query items =
                db.prepare(childRows("ICOM_GB_RADIO_LEVEL_TABLE", num(questions, "LEVEL_ID")));
            while (items.next())
                appendEnglishItem(body, db, items, str(items, "LEVEL_CODE"), sectionKind);
        }
    }
    return loaded(view, body);
}

std::optional<QString> CollectionPageBody(Database& db, int sectionKind, qint64 treeId,
                                          int functionType, BrowserView* view) {
    const bool search = functionType == 4;
    switch (sectionKind) {
        case 1:
        case 2:
            return Single_Multi_Problem_Common(db, sectionKind, treeId, functionType, view);
        case 3:
            return search ? CaseAnalyse_read(db, sectionKind, treeId, functionType, view)
                          : CaseAnalyse_common(db, sectionKind, treeId, functionType, view);
        case 8:
            return B_Radio(db, sectionKind, treeId, functionType, view);
        case 9:
            return search ? English_new_search(db, sectionKind, treeId, functionType, view)
                          : English_new(db, sectionKind, treeId, functionType, view);
        default:
            return std::nullopt;
    }
}
