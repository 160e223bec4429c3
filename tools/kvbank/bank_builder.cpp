/*
 * Builds a question bank database from JSON sources: a bank.json with the subject, subject types,
 * configurations, subjects and exam parts, one JSON file per chapter under tree/, and a
 * syllabus.json. BankBuilder checks every entry and throws SourceError naming the file and the
 * dotted path inside it. It writes rows through the prepared statements in Inserts, which also
 * hands out level and option ids that run across all tables. addBankInfo has to run before
 * addChapter, because chapters look up the subjects and configurations it records.
 * WriteBankAtomically fills a ".part" file in one transaction and renames it over the target,
 * removing the part file if anything throws.
 */
#include "bank_builder.h"

#include "bank_connection.h"
#include "database.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace {

using kv::Database;
using kv::Query;

// The level tables, indexed by the table constants below.
enum Table { kRadio, kCheck, kAll, kExercise, kMain, kBRadio, kGbRadio, kTableCount };

// The names of one level table and its option table, and which optional columns its insert
// carries: upper adds UPPER_LEVEL_ID, levelType adds level_type, and answer adds both Answer_Count
// and ANSWER.
struct TableInfo {
    const char* level;
    const char* options;  // nullptr: the table has no option table
    bool upper, levelType, answer;
};

// Entries are indexed by the Table constants, so their order must match the enum. The three tables
// with a null option table can never store lettered options.
constexpr std::array<TableInfo, kTableCount> kTables{{
    {"ICOM_RADIO_LEVEL_TABLE", "ICOM_RADIO_QUESTION_TABLE", false, false, false},
    {"ICOM_CHECK_LEVEL_TABLE", "ICOM_CHECK_QUESTION_TABLE", false, false, false},
    {"ICOM_ALL_LEVEL_TABLE", "ICOM_ALL_QUESTION_TABLE", true, true, false},
    {"ICOM_EXERCISE_LEVEL_TABLE", "ICOM_EXERCISE_QUESTION_TABLE", true, true, true},
    {"ICOM_MAIN_LEVEL_TABLE", nullptr, true, false, false},
    {"ICOM_B_RADIO_LEVEL_TABLE", nullptr, true, false, true},
    {"ICOM_GB_RADIO_LEVEL_TABLE", nullptr, true, false, true},
}};

// Section kind -> level table.
int tableOfKind(int kind) {
    // Kinds 5 and 7, and any other unlisted kind, give -1, which addSection rejects. Kind 7 is
    // only accepted for rows inside a mixed section.
    switch (kind) {
        case 1:
            return kRadio;
        case 2:
            return kCheck;
        case 3:
            return kAll;
        case 4:
            return kExercise;
        case 6:
            return kMain;
        case 8:
            return kBRadio;
        case 9:
            return kGbRadio;
        default:
            return -1;
    }
}

// The letters the pages offer for a shared option list stop at O.
constexpr int kMaxOfferedLetters = 15;

// Index 0 gives "A" and 25 gives "Z". Every caller keeps the index below 26, because option lists
// are capped at 26.
QString letter(int index) {
    return QString(QChar(u'A' + index));
}

QString sourceLocation(const QByteArray& data, qsizetype offset) {
    const qsizetype line =
        std::count(data.begin(), data.begin() + std::min(offset, data.size()), '\n') + 1;
    return QStringLiteral("line %1").arg(line);
}

}  // namespace

// The message reads "where: reason", for example "bank.json: kemu: missing \"mz\"".
SourceError::SourceError(const QString& where, const QString& reason)
    : std::runtime_error((where + QStringLiteral(": ") + reason).toStdString()) {}

// Where in the input an entry stands, for error messages.
struct SourceCtx {
    // The label of the input file, such as "tree/a.json", rather than its full path.
    QString file;
    // Dotted path of keys and indexes within the file's JSON; empty at the root object.
    QString path;

    // Appends one key to the path. An empty path with "kemu" gives "kemu", and "sections[2]" with
    // "title" gives "sections[2].title".
    SourceCtx at(const QString& key) const {
        return {file, path.isEmpty() ? key : path + QLatin1Char('.') + key};
    }
    // at("questions", 3) appends "questions[3]".
    SourceCtx at(const QString& key, qsizetype index) const {
        return at(QStringLiteral("%1[%2]").arg(key).arg(index));
    }
    // Always throws. With an empty path the message names only the file; otherwise it reads "file:
    // path: reason".
    [[noreturn]] void fail(const QString& reason) const {
        throw SourceError(path.isEmpty() ? file : file + QStringLiteral(": ") + path, reason);
    }
};

// One row of a level table. Invalid QVariants in the optional columns are stored as NULL.
struct BankBuilder::Level {
    // TREE_ID of the section row this level row belongs under.
    int tree = 0;
    int subject = 0;
    int config = 0;
    QString text;
    QVariant explain;
    // The question number within its section, taken from or derived from code_.
    int code = 0;
    // upper is -1 for a stem or top-level row and the parent's level id for a row under a stem.
    // These four are bound only when the table has the matching columns.
    QVariant upper, levelType, answerCount, answer;
};

// The prepared inserts, and the running ids of every table.
class BankBuilder::Inserts {
public:
    // Prepares the tree and outline inserts once, then one level insert per table and, where the
    // table has one, one option insert. Both vectors are therefore indexed by the Table constants.
    explicit Inserts(Database& db)
        : tree(db.prepare(QStringLiteral(
              "insert into ICOM_QUESTION_TREE_TABLE (TREE_ID,ICO_TREE_ID,TREE_TITLE,level_type,"
              "ORDERNUMBER,SUBJECT_ID) values (?,?,?,?,?,?)"))),
          outline(db.prepare(QStringLiteral(
              "insert into ICOM_OUTLINE_TABLE (OUTLINE_ID,ICO_OUTLINE_ID,OUTLINE_TITLE) "
              "values (?,?,?)"))),
          outlineText(db.prepare(QStringLiteral("insert into ICOM_OUTLINE_VALUE_TABLE "
                                                "(OUTLINE_ID,OUTLINE_VALUE_STR) values (?,?)"))) {
        for (int t = 0; t < kTableCount; ++t) {
            const TableInfo& info = kTables[t];
            QString columns = QStringLiteral(
                "LEVEL_ID,TREE_ID,LEVEL_VALUE,LEVEL_CODE,EXPLAIN_VALUE,config_id,SUBJECT_ID");
            // Seven base columns; each flag adds its own. For the exercise table that gives 7 + 1
            // + 1 + 2 = 11 placeholders.
            int count = 7;
            if (info.upper)
                columns += QStringLiteral(",UPPER_LEVEL_ID"), ++count;
            if (info.levelType)
                columns += QStringLiteral(",level_type"), ++count;
            if (info.answer)
                columns += QStringLiteral(",Answer_Count,ANSWER"), count += 2;
            QStringList marks(count, QStringLiteral("?"));
            levels.push_back(db.prepare(
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(QLatin1String(info.level), columns, marks.join(QLatin1Char(',')))));
            // Tables without an option table get nullopt, and option() dereferences the entry, so
            // it must only be called for tables with an option table; addChoiceQuestion rejects
            // options for the others.
            options.push_back(
                info.options
                    ? std::optional<Query>(db.prepare(
                          QStringLiteral("insert into %1 (QUESTION_ID,LEVEL_ID,QUESTION_CODE,"
                                         "QUESTION_VALUE,IF_RIGHT) values (?,?,?,?,?)")
                              .arg(QLatin1String(info.options))))
                    : std::nullopt);
        }
    }

    // Takes the next shared id, binds the seven base values in the same column order the
    // constructor listed, then binds the optional ones in the flag order. It returns the id so
    // that children can point their upper at it.
    int level(int table, const Level& row) {
        const TableInfo& info = kTables[table];
        const int id = ++lastLevelId;
        Query& q = levels[table];
        int i = 0;
        // Positions are 1-based: i is incremented before each bind.
        const auto bind = [&](const QVariant& v) { q.bind(++i, v); };
        for (const QVariant& v :
             {QVariant(id), QVariant(row.tree), QVariant(row.text), QVariant(row.code), row.explain,
              QVariant(row.config), QVariant(row.subject)})
            bind(v);
        if (info.upper)
            bind(row.upper);
        if (info.levelType)
            bind(row.levelType);
        if (info.answer)
            bind(row.answerCount), bind(row.answer);
        q.exec();
        return id;
    }

    void option(int table, int levelId, const QString& code, const QString& text, bool right) {
        Query& q = *options[table];
        // Binds the option id, its question's level id, the letter, the text and 1 or 0 for a
        // right option.
        q.bindAll({++lastOptionId, levelId, code, text, right ? 1 : 0}).exec();
    }

    Query tree, outline, outlineText;
    std::vector<Query> levels;
    std::vector<std::optional<Query>> options;
    // Ids run across all level tables (and all option tables): collections and exam papers key
    // questions by LEVEL_ID alone, so an id shared by two tables would show the wrong question.
    int lastLevelId = 0;
    // Shared by every option table, for the same reason as lastLevelId.
    int lastOptionId = 0;
};

namespace {

using Ctx = SourceCtx;

// A missing required key fails at ctx, the enclosing object, not at the key. A missing optional
// key is returned as undefined.
QJsonValue field(const QJsonObject& o, const char* key, const Ctx& ctx, bool required = true) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (required && v.isUndefined())
        ctx.fail(QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
    return v;
}

// Rejects text that is missing, not a string, or only whitespace, but returns the text untrimmed.
QString text(const QJsonObject& o, const char* key, const SourceCtx& ctx) {
    const QJsonValue v = field(o, key, ctx);
    if (!v.isString() || v.toString().trimmed().isEmpty())
        ctx.at(QLatin1String(key)).fail(QStringLiteral("must be a non-empty text"));
    return v.toString();
}

// An absent optional list gives an empty array. A key that is present, even when null, must hold a
// list.
QJsonArray array(const QJsonObject& o, const char* key, const Ctx& ctx, bool required = true) {
    const QJsonValue v = field(o, key, ctx, required);
    if (v.isUndefined())
        return {};
    if (!v.isArray())
        ctx.at(QLatin1String(key)).fail(QStringLiteral("must be a list"));
    return v.toArray();
}

QJsonObject object(const QJsonValue& v, const SourceCtx& ctx) {
    if (!v.isObject())
        ctx.fail(QStringLiteral("must be an object"));
    return v.toObject();
}

// JSON numbers are doubles; any value whose int conversion differs from it, such as 2.5, fails.
// fallback is returned only when a non-required key is absent.
int integer(const QJsonObject& o, const char* key, const Ctx& ctx, int fallback, bool required) {
    const QJsonValue v = field(o, key, ctx, required);
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble() || v.toDouble() != double(v.toInt()))
        ctx.at(QLatin1String(key)).fail(QStringLiteral("must be a whole number"));
    return v.toInt();
}

// An explanation may be left out (stored as NULL).
QVariant explanation(const QJsonObject& o, const SourceCtx& ctx) {
    // An explicit null is treated like a missing key, and both give an invalid QVariant, which is
    // stored as NULL.
    const QJsonValue v = o.value(QLatin1String("explain"));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        ctx.at(QStringLiteral("explain")).fail(QStringLiteral("must be a text"));
    return v.toString();
}

// The right letters of a question: distinct, each naming one of `available` letters.
QString answerLetters(const QJsonObject& o, int available, int maxLetters, const SourceCtx& ctx) {
    // The letters are trimmed first, so " AB " is checked as "AB". An empty string passes and
    // returns empty; callers that need an answer test for that themselves.
    const QJsonValue v = field(o, "answer", ctx);
    const Ctx at = ctx.at(QStringLiteral("answer"));
    if (!v.isString())
        at.fail(QStringLiteral("must be a text of option letters"));
    const QString letters = v.toString().trimmed();
    for (qsizetype i = 0; i < letters.size(); ++i) {
        // With available 4, "AD" passes and "E" fails. Lowercase letters lie 32 or more past 'A',
        // so they fail too.
        const int index = letters[i].unicode() - u'A';
        if (index < 0 || index >= available)
            at.fail(QStringLiteral("letter \"%1\" names no option (A to %2)")
                        .arg(letters[i])
                        .arg(available > 0 ? letter(available - 1) : QStringLiteral("-")));
        // indexOf finds the first occurrence, so a repeated letter shows up at a later i.
        if (letters.indexOf(letters[i]) != i)
            at.fail(QStringLiteral("letter \"%1\" is given twice").arg(letters[i]));
    }
    // Checked after the letters are validated. With maxLetters 1, "AB" fails here even when both
    // letters are valid.
    if (letters.size() > maxLetters)
        at.fail(QStringLiteral("a question of this kind takes at most %1 right letter")
                    .arg(maxLetters));
    return letters;
}

QJsonObject readJson(const QString& path, const QString& label) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SourceError(label, QStringLiteral("cannot be read"));
    const QByteArray data = f.readAll();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    if (err.error != QJsonParseError::NoError)
        throw SourceError(label + QStringLiteral(": ") + sourceLocation(data, err.offset),
                          err.errorString());
    if (!doc.isObject())
        throw SourceError(label, QStringLiteral("must hold a JSON object"));
    return doc.object();
}

}  // namespace

// ---- BankBuilder -------------------------------------------------------------------------------

BankBuilder::BankBuilder(Database& db) : db_(db), ins_(std::make_unique<Inserts>(db)) {}

// Defined here, where Inserts is a complete type, so the unique_ptr can destroy it.
BankBuilder::~BankBuilder() = default;

// Order matters inside: subject types must be read before configurations, which check them.
// configs_, defaultConfig_ and subjectIds_ filled here are what later chapters and sections refer
// to.
void BankBuilder::addBankInfo(const QJsonObject& bank, const QString& where) {
    const SourceCtx root{where, {}};

    const Ctx subjectCtx = root.at(QStringLiteral("kemu"));
    const QJsonObject subject = object(field(bank, "kemu", root), subjectCtx);
    db_.execute(QStringLiteral("insert into kemu (mz,ID) values (?,?)"),
                {text(subject, "mz", subjectCtx), text(subject, "title", subjectCtx)});

    // Only used here, to reject repeated ids and configurations that name an unknown type.
    QHash<int, bool> types;
    const QJsonArray typeList = array(bank, "subject_types", root);
    for (qsizetype i = 0; i < typeList.size(); ++i) {
        const Ctx c = root.at(QStringLiteral("subject_types"), i);
        const QJsonObject t = object(typeList[i], c);
        const int id = integer(t, "id", c, 0, true);
        if (types.contains(id))
            c.fail(QStringLiteral("id %1 is given twice").arg(id));
        types.insert(id, true);
        db_.execute(QStringLiteral("insert into ICOM_SUBJECT_TYPE_TABLE (SUBJECT_TYPE_ID,"
                                   "SUBJECT_TYPE_TITLE) values (?,?)"),
                    {id, text(t, "title", c)});
    }

    const QJsonArray configList = array(bank, "configs", root);
    for (qsizetype i = 0; i < configList.size(); ++i) {
        const Ctx c = root.at(QStringLiteral("configs"), i);
        const QJsonObject cfg = object(configList[i], c);
        const int id = integer(cfg, "id", c, 0, true);
        const int type = integer(cfg, "subject_type", c, 0, true);
        if (configs_.contains(id))
            c.fail(QStringLiteral("id %1 is given twice").arg(id));
        if (!types.contains(type))
            c.at(QStringLiteral("subject_type"))
                .fail(QStringLiteral("no subject type %1").arg(type));
        configs_.insert(id, true);
        // Every kind listed maps to this configuration, and a later configuration listing the same
        // kind replaces it. Entries that are not whole numbers convert to kind 0.
        for (const QJsonValue& kind : array(cfg, "default_for", c, false))
            defaultConfig_.insert(kind.toInt(), id);
        db_.execute(QStringLiteral("insert into ICOM_SUBJECT_TYPE_CONFIG (CONFIG_ID,"
                                   "SUBJECT_TYPE_ID) values (?,?)"),
                    {id, type});
    }

    const QJsonArray subjects = array(bank, "subjects", root);
    for (qsizetype i = 0; i < subjects.size(); ++i) {
        const Ctx c = root.at(QStringLiteral("subjects"), i);
        const QJsonObject s = object(subjects[i], c);
        const QString key = text(s, "key", c);
        if (subjectIds_.contains(key))
            c.fail(QStringLiteral("key \"%1\" is given twice").arg(key));
        // Subjects are top-level tree rows, with parent -1 and level_type 0. SUBJECT_ID is the
        // 1-based position, so the third subject gets SUBJECT_ID 3 and, without "order",
        // ORDERNUMBER 30.
        const int id = nextTreeId_++;
        const int subjectNumber = int(i) + 1;
        subjectIds_.insert(key, id);
        ins_->tree
            .bindAll({id, -1, text(s, "title", c), 0,
                      integer(s, "order", c, 10 * subjectNumber, false), subjectNumber})
            .exec();
    }

    // CONFIG_ID is the part's 1-based position in the list, and both type ids are limited to the
    // four values checked below.
    const QJsonArray parts = array(bank, "exam_parts", root);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Ctx c = root.at(QStringLiteral("exam_parts"), i);
        const QJsonObject p = object(parts[i], c);
        const int type = integer(p, "subject_type_id", c, 0, true);
        const int real = integer(p, "real_type_id", c, 0, true);
        if (type != 1 && type != 8 && type != 3 && type != 7)
            c.fail(QStringLiteral("subject_type_id must be 1, 8, 3 or 7"));
        if (real != 1 && real != 98 && real != 93 && real != 97)
            c.fail(QStringLiteral("real_type_id must be 1, 98, 93 or 97"));
        db_.execute(QStringLiteral("insert into problem_type_config (CONFIG_ID,SUBJECT_TYPE_ID,"
                                   "SUBJECT_TYPE_TITLE,Real_Type_id) values (?,?,?,?)"),
                    {int(i) + 1, type, text(p, "title", c), real});
    }
}

// Precedence: an explicit "config" on the entry, which must name a known configuration; then an
// inherited id above zero; then the default registered for the kind. If none applies, it fails.
int BankBuilder::configFor(const QJsonObject& entry, int kind, int inherited,
                           const SourceCtx& ctx) const {
    if (entry.contains(QLatin1String("config"))) {
        const int id = integer(entry, "config", ctx, 0, true);
        if (!configs_.contains(id))
            ctx.at(QStringLiteral("config")).fail(QStringLiteral("no configuration %1").arg(id));
        return id;
    }
    if (inherited > 0)
        return inherited;
    const auto it = defaultConfig_.constFind(kind);
    if (it == defaultConfig_.constEnd())
        ctx.fail(QStringLiteral("no configuration is the default for kind %1").arg(kind));
    return *it;
}

// The subject's SUBJECT_ID is read back from its tree row, so chapters share the number
// addBankInfo gave the subject.
void BankBuilder::addChapter(const QJsonObject& chapter, const QString& where) {
    const SourceCtx root{where, {}};
    const QString key = text(chapter, "subject", root);
    const auto subject = subjectIds_.constFind(key);
    if (subject == subjectIds_.constEnd())
        root.at(QStringLiteral("subject")).fail(QStringLiteral("no subject \"%1\"").arg(key));
    const int parent = *subject;
    const int subjectId =
        db_.scalar(
               QStringLiteral("select SUBJECT_ID from ICOM_QUESTION_TREE_TABLE where TREE_ID=?"),
               {parent})
            .toInt();

    const int id = nextTreeId_++;
    // Counts children of the subject across all chapter files. The second chapter for one subject
    // gets default order 20.
    const int position = ++childCount_[parent];
    ins_->tree
        .bindAll({id, parent, text(chapter, "title", root), 0,
                  integer(chapter, "order", root, 10 * position, false), subjectId})
        .exec();

    const QJsonArray sections = array(chapter, "sections", root);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const Ctx c = root.at(QStringLiteral("sections"), i);
        addSection(object(sections[i], c), id, subjectId, int(i) + 1, c);
    }
}

// Each section becomes a tree row whose level_type is its kind. Its questions are then written to
// that kind's level table.
void BankBuilder::addSection(const QJsonObject& section, int chapterId, int subjectId, int position,
                             const SourceCtx& ctx) {
    const int kind = integer(section, "kind", ctx, 0, true);
    const int table = tableOfKind(kind);
    if (table < 0)
        ctx.at(QStringLiteral("kind")).fail(QStringLiteral("must be 1, 2, 3, 4, 6, 8 or 9"));

    const int id = nextTreeId_++;
    // Counts the section under its chapter, but its default order comes from position.
    ++childCount_[chapterId];
    ins_->tree
        .bindAll({id, chapterId, text(section, "title", ctx), kind,
                  integer(section, "order", ctx, 10 * position, false), subjectId})
        .exec();

    // Question numbers restart at 1 in each section.
    code_ = 0;
    Level base;
    base.tree = id;
    base.subject = subjectId;
    // A section's own configuration applies to everything in it; otherwise each entry's kind
    // decides.
    const int sectionConfig =
        section.contains(QLatin1String("config")) ? configFor(section, kind, 0, ctx) : 0;
    base.config = sectionConfig;

    // Kind 1 takes at most one right letter and kind 2 up to 26. Kind 6 groups pass maxRight 0, so
    // their questions take no options.
    switch (kind) {
        case 1:
        case 2: {
            const QJsonArray questions = array(section, "questions", ctx);
            for (qsizetype i = 0; i < questions.size(); ++i) {
                const Ctx c = ctx.at(QStringLiteral("questions"), i);
                addChoiceQuestion(kind, table, object(questions[i], c), base, kind == 1 ? 1 : 26,
                                  c);
            }
            break;
        }
        case 3:
            addCaseGroups(table, section, base, ctx);
            break;
        case 6:
        case 8: {
            const QJsonArray groups = array(section, "groups", ctx);
            for (qsizetype i = 0; i < groups.size(); ++i) {
                const Ctx c = ctx.at(QStringLiteral("groups"), i);
                const QJsonObject g = object(groups[i], c);
                Level b = base;
                // A group's own "config" overrides the section's.
                b.config = configFor(g, kind, sectionConfig, c);
                if (kind == 6)
                    addStemGroup(6, table, g, b, 0, c);
                else
                    addMatchingGroup(table, g, b, c);
            }
            break;
        }
        case 9:
            addEnglish(section, base, ctx);
            break;
        case 4:
            addMixed(section, base, ctx);
            break;
    }
}

// A question with lettered options: its row, then one option row per option.
// maxRight is the largest number of right letters the question may have.
void BankBuilder::addChoiceQuestion(int kind, int table, const QJsonObject& q, const Level& base,
                                    int maxRight, const SourceCtx& ctx) {
    // The row's number is taken before the options are checked, so a question that fails still
    // leaves code_ advanced, although the error stops the build.
    Level row = base;
    row.config = configFor(q, kind, base.config, ctx);
    row.text = text(q, "text", ctx);
    row.explain = explanation(q, ctx);
    row.code = ++code_;
    // Questions under a stem may have no options; they then explain instead.
    const bool optional = base.upper.isValid() && base.upper.toInt() != -1;
    const QJsonArray options = array(q, "options", ctx, !optional);
    if (!optional && options.size() < 2)
        ctx.at(QStringLiteral("options")).fail(QStringLiteral("needs at least two options"));
    if (options.size() > 26)
        ctx.at(QStringLiteral("options")).fail(QStringLiteral("has more than 26 options"));
    // A table without an option table, or maxRight 0, forbids options altogether.
    if (!options.isEmpty() && (!kTables[table].options || maxRight == 0))
        ctx.at(QStringLiteral("options"))
            .fail(QStringLiteral("written-answer questions take no options"));
    // With no options and no "answer" the right letters are empty. With no options but an answer,
    // available is 0, so only an empty or whitespace answer passes.
    const QString right = options.isEmpty() && !q.contains(QLatin1String("answer"))
                              ? QString()
                              : answerLetters(q, int(options.size()), maxRight, ctx);
    // The question row goes in first so that its options can carry its level id.
    const int id = ins_->level(table, row);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const Ctx c = ctx.at(QStringLiteral("options"), i);
        if (!options[i].isString() || options[i].toString().trimmed().isEmpty())
            c.fail(QStringLiteral("must be a non-empty text"));
        const QString code = letter(int(i));
        // Marks option "B" right when the validated letters contain "B".
        ins_->option(table, id, code, options[i].toString(), right.contains(code));
    }
}

// "level_type" must be present but may be null. With 0 the group defaults to kind 3's
// configuration and one right letter; with 1 or null it defaults to kind 7's and up to 26.
void BankBuilder::addCaseGroups(int table, const QJsonObject& section, const Level& base,
                                const SourceCtx& ctx) {
    const QJsonArray groups = array(section, "groups", ctx);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const Ctx c = ctx.at(QStringLiteral("groups"), i);
        const QJsonObject g = object(groups[i], c);
        const QJsonValue lt = field(g, "level_type", c);
        // QJsonValue(0) equals a JSON 0 or 0.0, so both count as 0.
        if (!lt.isNull() && lt != QJsonValue(0) && lt != QJsonValue(1))
            c.at(QStringLiteral("level_type")).fail(QStringLiteral("must be 0, 1 or null"));
        const bool oneAnswer = lt == QJsonValue(0);

        Level stem = base;
        // Cases with several answers read as case-analysis questions by default.
        stem.config = configFor(g, oneAnswer ? 3 : 7, base.config, c);
        stem.levelType = lt.isNull() ? QVariant() : QVariant(lt.toInt());
        addStemGroup(3, table, g, stem, oneAnswer ? 1 : 26, c);
    }
}

// A stem (a case, a written-answer group) and the questions under it; the stem takes the
// number of its first question.
void BankBuilder::addStemGroup(int kind, int table, const QJsonObject& group, Level stem,
                               int maxRight, const SourceCtx& ctx) {
    // stem arrives by value, so the changes below stay local to this group.
    const QJsonArray questions = array(group, "questions", ctx);
    stem.text = text(group, "stem", ctx);
    stem.explain = explanation(group, ctx);
    // The stem takes the number its first question will get without using it up. If code_ is 4,
    // the stem and its first question are both 5. With no questions it keeps 4.
    stem.code = questions.isEmpty() ? code_ : code_ + 1;
    stem.upper = -1;
    Level member = stem;
    // Members point at the stem's id, which makes their options optional in addChoiceQuestion.
    member.upper = ins_->level(table, stem);
    for (qsizetype k = 0; k < questions.size(); ++k) {
        const Ctx qc = ctx.at(QStringLiteral("questions"), k);
        addChoiceQuestion(kind, table, object(questions[k], qc), member, maxRight, qc);
    }
}

// The shared options become the stem's text, one "A．text" line per option joined with <br>. Each
// question below is then one row naming a single letter.
void BankBuilder::addMatchingGroup(int table, const QJsonObject& group, Level base,
                                   const SourceCtx& ctx) {
    const QJsonArray options = array(group, "options", ctx);
    if (options.isEmpty())
        ctx.at(QStringLiteral("options")).fail(QStringLiteral("is empty"));
    if (options.size() > 26)
        ctx.at(QStringLiteral("options")).fail(QStringLiteral("has more than 26 options"));
    QStringList lines;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (!options[i].isString() || options[i].toString().trimmed().isEmpty())
            ctx.at(QStringLiteral("options"), i).fail(QStringLiteral("must be a non-empty text"));
        lines.append(letter(int(i)) + QStringLiteral("．") + options[i].toString());
    }
    // Defaults to the number of options and is stored on the stem row only.
    const int answerCount = integer(group, "answer_count", ctx, int(options.size()), false);
    if (answerCount < 0)
        ctx.at(QStringLiteral("answer_count")).fail(QStringLiteral("must not be negative"));

    const QJsonArray questions = array(group, "questions", ctx);
    base.text = lines.join(QStringLiteral("<br>"));
    base.explain = explanation(group, ctx);
    base.code = questions.isEmpty() ? code_ : code_ + 1;
    base.upper = -1;
    base.answerCount = answerCount;
    const int stemId = ins_->level(table, base);

    // With 20 options and no answer_count, 15 letters (A to O) are offered. With answer_count 0 no
    // letter is offered, so every question fails.
    const int offered = std::min({answerCount, kMaxOfferedLetters, int(options.size())});
    for (qsizetype k = 0; k < questions.size(); ++k) {
        const Ctx qc = ctx.at(QStringLiteral("questions"), k);
        const QJsonObject q = object(questions[k], qc);
        const QString answer = answerLetters(q, offered, 1, qc);
        if (answer.isEmpty())
            qc.at(QStringLiteral("answer")).fail(QStringLiteral("is empty"));
        Level row = base;
        row.upper = stemId;
        // Cleared so that only the stem carries the answer count.
        row.answerCount = QVariant();
        row.text = text(q, "text", qc);
        row.explain = explanation(q, qc);
        row.answer = answer;
        row.code = ++code_;
        ins_->level(table, row);
    }
}

// Three levels in the GB radio table, whatever the section's kind table: a passage (upper -1), its
// questions (upper = passage) and their items (upper = question). Each item carries its own answer
// count and one right letter.
void BankBuilder::addEnglish(const QJsonObject& section, const Level& base, const SourceCtx& ctx) {
    const QJsonArray passages = array(section, "passages", ctx);
    for (qsizetype p = 0; p < passages.size(); ++p) {
        const Ctx pc = ctx.at(QStringLiteral("passages"), p);
        const QJsonObject passage = object(passages[p], pc);
        Level row = base;
        row.config = configFor(passage, 9, base.config, pc);
        row.text = text(passage, "text", pc);
        row.explain = explanation(passage, pc);
        const QJsonArray questions = array(passage, "questions", pc);
        row.code = questions.isEmpty() ? code_ : code_ + 1;
        row.upper = -1;
        // The passage takes the next number without using it up, like a stem.
        const int passageId = ins_->level(kGbRadio, row);

        for (qsizetype k = 0; k < questions.size(); ++k) {
            const Ctx qc = pc.at(QStringLiteral("questions"), k);
            const QJsonObject question = object(questions[k], qc);
            Level qrow = row;
            qrow.text = text(question, "text", qc);
            qrow.explain = explanation(question, qc);
            // A question shares the number of its first item, since only items advance code_.
            qrow.code = code_ + 1;
            qrow.upper = passageId;
            const int questionId = ins_->level(kGbRadio, qrow);

            const QJsonArray items = array(question, "items", qc);
            if (items.isEmpty())
                qc.at(QStringLiteral("items")).fail(QStringLiteral("is empty"));
            for (qsizetype n = 0; n < items.size(); ++n) {
                const Ctx ic = qc.at(QStringLiteral("items"), n);
                const QJsonObject item = object(items[n], ic);
                const int count = integer(item, "answer_count", ic, 0, true);
                if (count < 1)
                    ic.at(QStringLiteral("answer_count"))
                        .fail(QStringLiteral("must be at least 1"));
                // An item with answer_count 3 may name A, B or C. Counts above 15 still offer only
                // A to O.
                const QString answer =
                    answerLetters(item, std::min(count, kMaxOfferedLetters), 1, ic);
                if (answer.isEmpty())
                    ic.at(QStringLiteral("answer")).fail(QStringLiteral("is empty"));
                Level irow = row;
                irow.text = text(item, "text", ic);
                irow.explain = explanation(item, ic);
                irow.code = ++code_;
                irow.upper = questionId;
                irow.answerCount = count;
                // Keeps the untrimmed text, while the check used the trimmed letters.
                irow.answer = item.value(QLatin1String("answer")).toString();  // stored as written
                ins_->level(kGbRadio, irow);
            }
        }
    }
}

// The first pass only checks each row's kind. The second writes the rows in kind order, so code_
// numbers them the way they are shown. Every row goes to the exercise table with level_type set to
// its kind.
void BankBuilder::addMixed(const QJsonObject& section, const Level& base, const SourceCtx& ctx) {
    const QJsonArray rows = array(section, "rows", ctx);
    // Rows are shown by kind, then number; number them in that order.
    std::vector<std::pair<int, qsizetype>> order;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Ctx c = ctx.at(QStringLiteral("rows"), i);
        const int kind = integer(object(rows[i], c), "kind", c, 0, true);
        if (kind != 1 && kind != 2 && kind != 3 && kind != 6 && kind != 7 && kind != 8)
            c.at(QStringLiteral("kind")).fail(QStringLiteral("must be 1, 2, 3, 6, 7 or 8"));
        order.emplace_back(kind, i);
    }
    // A stable sort keeps the input order within a kind. Kinds [3, 1, 3, 2] are written as rows 1,
    // 3, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [kind, i] : order) {
        const Ctx c = ctx.at(QStringLiteral("rows"), i);
        // Each row was already checked to be an object in the first pass.
        const QJsonObject r = rows[i].toObject();
        Level row = base;
        row.levelType = kind;
        row.config = configFor(r, kind, base.config, c);
        if (kind == 1 || kind == 2) {
            // -1 marks the row as top level, so its options are required.
            row.upper = -1;
            addChoiceQuestion(kind, kExercise, r, row, kind == 1 ? 1 : 26, c);
            continue;
        }
        if (kind == 8)
            addMatchingGroup(kExercise, r, row, c);
        else
            addStemGroup(kind, kExercise, r, row, kind == 3 ? 1 : kind == 7 ? 26 : 0, c);
    }
}

// Top-level nodes have parent -1.
void BankBuilder::addSyllabus(const QJsonObject& syllabus, const QString& where) {
    const SourceCtx root{where, {}};
    addOutlineNodes(array(syllabus, "nodes", root), -1, root);
}

// Outline ids come from nextOutlineId_ in pre-order, so a node's id precedes its children's.
// Contexts read "nodes[i]" at the top and "children[i]" below it.
void BankBuilder::addOutlineNodes(const QJsonArray& nodes, int parent, const SourceCtx& ctx) {
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const Ctx c = ctx.at(parent < 0 ? QStringLiteral("nodes") : QStringLiteral("children"), i);
        const QJsonObject node = object(nodes[i], c);
        const int id = nextOutlineId_++;
        ins_->outline.bindAll({id, parent, text(node, "title", c)}).exec();
        // Each string in "text" becomes one row of the outline value table.
        const QJsonArray texts = array(node, "text", c, false);
        for (qsizetype k = 0; k < texts.size(); ++k) {
            if (!texts[k].isString())
                c.at(QStringLiteral("text"), k).fail(QStringLiteral("must be a text"));
            ins_->outlineText.bindAll({id, texts[k].toString()}).exec();
        }
        addOutlineNodes(array(node, "children", c, false), id, c);
    }
}

// ---- Whole banks -------------------------------------------------------------------------------

void CreateEmptyBank(Database& db, const QString& path) {
    // The database is created with the bank key before the schema script runs.
    db.create(path, QByteArray(kBankKey));
    db.exec(QString::fromUtf8(kv::kSchemaSql));
}

// Builds the whole bank in outPath plus ".part", and the target is replaced only after every step
// succeeds.
void WriteBankAtomically(const QString& outPath,
                         const std::function<void(kv::Database&, BankBuilder&)>& fill) {
    const QString part = outPath + QStringLiteral(".part");
    // Removes a part file left over from an earlier failed run.
    QFile::remove(part);
    try {
        Database db;
        CreateEmptyBank(db, part);
        {
            // tx.commit() runs only once fill returns. The builder and its prepared statements go
            // out of scope before the database closes.
            kv::Transaction tx(db);
            BankBuilder builder(db);
            fill(db, builder);
            tx.commit();
        }
        // Closed before the rename, so the file is complete when it takes the target's name.
        db.close();
        // Renaming within one folder replaces an old bank in one step.
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(part).toStdString(),
                                QFile::encodeName(outPath).toStdString(), ec);
        // The message carries the target path and the system's error text.
        if (ec)
            throw kv::DbError(QStringLiteral("无法写入题库文件“%1”：%2")
                                  .arg(outPath, QString::fromLocal8Bit(ec.message().c_str())));
    } catch (...) {
        // On any failure, including validation errors thrown by fill, no partial bank is left
        // behind, and the exception goes on to the caller.
        QFile::remove(part);
        throw;
    }
}

// The order is required: bank.json first, because chapters refer to its subjects and
// configurations, then the chapter files, then the syllabus.
void BuildBankFromSource(const QString& sourceDir, const QString& outPath) {
    const QDir dir(sourceDir);
    if (!dir.exists())
        throw SourceError(sourceDir, QStringLiteral("no such folder"));
    WriteBankAtomically(outPath, [&](Database&, BankBuilder& builder) {
        builder.addBankInfo(
            readJson(dir.filePath(QStringLiteral("bank.json")), QStringLiteral("bank.json")),
            QStringLiteral("bank.json"));
        const QDir tree(dir.filePath(QStringLiteral("tree")));
        const QStringList chapters =
            tree.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        // Files are taken in name order, which fixes their tree ids and each chapter's default
        // order under its subject.
        for (const QString& name : chapters) {
            const QString label = QStringLiteral("tree/") + name;
            builder.addChapter(readJson(tree.filePath(name), label), label);
        }
        builder.addSyllabus(readJson(dir.filePath(QStringLiteral("syllabus.json")),
                                     QStringLiteral("syllabus.json")),
                            QStringLiteral("syllabus.json"));
    });
}
