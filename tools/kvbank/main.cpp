// kvbank: builds, checks and previews Korvani question banks.

#include "bank_builder.h"
#include "bank_check.h"
#include "bank_connection.h"
#include "database.h"
#include "exam_commands.h"
#include "feedback_markup.h"
#include "practice_builders.h"
#include "question_markup.h"
#include "question_search.h"
#include "review_commands.h"
#include "synth.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Printed on stderr with exit status 2 whenever parse or the dispatch in run rejects the
// arguments. The options and exit codes listed here must stay in step with takesValue, parse and
// run.
const char kUsage[] =
    "usage:\n"
    "  kvbank create OUT [--source DIR] [--force]   build a bank from a source folder\n"
    "                                               (default: the demo bank's source)\n"
    "  kvbank synth OUT --questions N [--seed S] [--sections N1,N2,...] [--force]\n"
    "                                               build a synthetic bank of N questions, and\n"
    "                                               single-choice sections of N1, N2... more\n"
    "  kvbank check FILE                            check a bank and count its questions\n"
    "  kvbank personal FILE                         list what of the user's own the bank holds\n"
    "                                               (favourites, notes, exam records...), one\n"
    "                                               kind a line with its rows\n"
    "  kvbank render-collection FILE KIND TREE_ID   print the page body of a section's questions\n"
    "                                               in collection KIND (1 favourites, 2 notes,\n"
    "                                               3 wrong answers, 4 search results)\n"
    "  kvbank render-practice FILE TREE_ID          print the practice page body of a section\n"
    "  kvbank search FILE TEXT [--scopes 1,2,3]     replace the search results (collection 4)\n"
    "                                               by the questions containing TEXT: 1 single\n"
    "                                               choice, 2 shared answers, 3 cases (default\n"
    "                                               all)\n"
    "  kvbank paper FILE                            assemble a new exam paper into the bank and\n"
    "                                               print its items per exam part\n"
    "  kvbank render-exam FILE LSID [--handed-in]   print the exam page body of item LSID of the\n"
    "                                               current paper, before or after hand-in\n"
    "  kvbank hand-in FILE                          score the current paper as the hand-in does\n"
    "                                               and print the score table\n"
    "  kvbank answer FILE LEVEL_ID right|wrong --at YYYY-MM-DDTHH:MM:SS\n"
    "                                               log an answer to a question, as the windows "
    "do\n"
    "  kvbank due FILE --on YYYY-MM-DD              print the review plan on that day, a question "
    "a\n"
    "                                               line, tab-separated: id, next review, "
    "stability,\n"
    "                                               difficulty, predicted recall, due or -\n"
    "  kvbank stats FILE --on YYYY-MM-DD            print the study statistics on that day as "
    "JSON:\n"
    "                                               papers, chapters (answered: questions answered,"
    "\n"
    "                                               right: last answered right), days, due7, "
    "recall\n"
    "  kvbank render-feedback FILE KIND ID          print the error report's page body of\n"
    "                                               question ID of a section of kind KIND\n"
    "-- ends the options: what follows it is taken as it is, so that a TEXT may start with --.\n"
    "--force replaces an existing OUT; one holding personal data (favourites, notes, exam\n"
    "records) is first copied to OUT.kept-<yyyyMMdd-HHmmss>.\n"
    "Exit status: 0 done, 1 failed, 2 wrong usage, 3 FILE is no bank at all (not a database,\n"
    "or one with another key); check reports every fault with 1.\n";

// A repeated option keeps its last value, since QHash::insert replaces the earlier one.
struct Args {
    QStringList positional;
    QHash<QString, QString> options;  // "--name" -> value ("" for flags)
};

// Options that take a value; the others are flags.
bool takesValue(const QString& name) {
    // An option named here takes the next argument whatever it looks like: "--at --force" sets
    // --at to "--force" and leaves no --force flag.
    return name == QLatin1String("--source") || name == QLatin1String("--questions") ||
           name == QLatin1String("--seed") || name == QLatin1String("--scopes") ||
           name == QLatin1String("--sections") || name == QLatin1String("--at") ||
           name == QLatin1String("--on");
}

// Gets the arguments after the command word. Anything not starting with "--" is positional, a
// single-dash word included. A false return makes run print the usage and exit with 2.
bool parse(const QStringList& argv, Args& args, QTextStream& err) {
    for (qsizetype i = 0; i < argv.size(); ++i) {
        const QString& a = argv[i];
        if (a == QLatin1String("--")) {
            // The rest is taken as it is: a search text may start with "--".
            args.positional << argv.mid(i + 1);
            // After "--" every remaining argument is positional, even "--force".
            break;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            args.positional << a;
        } else if (takesValue(a)) {
            if (i + 1 >= argv.size()) {
                err << "kvbank: " << a << " needs a value\n";
                return false;
            }
            // Pre-increment steps past the value so it is not read again as an argument.
            args.options.insert(a, argv[++i]);
        } else if (a == QLatin1String("--force") || a == QLatin1String("--handed-in")) {
            // For a flag only its presence counts; its value is left empty.
            args.options.insert(a, QString());
        } else {
            // One unknown option fails the whole command line.
            err << "kvbank: unknown option " << a << "\n";
            return false;
        }
    }
    return true;
}

// Tables that hold what the user made, as opposed to the questions, and what they hold.
constexpr struct {
    const char* table;
    const char* holds;
} kPersonalTables[] = {
    {"tbl_collect", "favourites, notes, wrong answers and search results"},
    {"TBL_SETDATE", "the exam date"},
    {"ICOM_Person_Machine", "simulated exam papers"},
    {"ICOM_Person_Machine_Answer", "simulated exam answers"},
    {"TBL_KNOWLEDGE_SCORE", "simulated exam scores"},
    {"KV_EXAM_SITTING", "the time left and flags of a simulated exam"},
    {"KV_ANSWER_LOG", "answers given"},
    {"KV_EXAM_HISTORY", "papers handed in"},
    {"TBL_ERROR_FEEDBACK", "reports of faulty questions"},
};

// What of the user's own an open bank holds: each kind with its rows, kinds without rows left out.
QList<std::pair<const char*, qint64>> personalRows(kv::Database& db) {
    // A table the bank lacks is skipped rather than queried, so a bank without some of these
    // tables does not throw. The table name is substituted into the SQL, but it only ever comes
    // from kPersonalTables. The rows keep that array's order.
    QList<std::pair<const char*, qint64>> rows;
    for (const auto& personal : kPersonalTables) {
        if (!db.hasTable(QString::fromLatin1(personal.table)))
            continue;
        const qint64 n =
            db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(personal.table)))
                .toLongLong();
        // Empty tables are left out, so an empty list means the bank holds questions only.
        if (n > 0)
            rows.append({personal.holds, n});
    }
    return rows;
}

// Whether `path` is a bank that holds any of the user's own rows.
bool holdsPersonalData(const QString& path) {
    // Any database fault here, such as a wrong key or a file that is no database, counts as
    // holding nothing personal. mayWrite then lets --force replace the file without keeping a
    // copy.
    try {
        kv::Database db;
        db.open(path, QByteArray(kBankKey));
        return !personalRows(db).isEmpty();
    } catch (const kv::DbError&) {
        // Not a bank of ours: nothing of the user's to keep.
    }
    return false;
}

// Lists what of the user's own the bank holds, one kind a line; nothing for a bank of questions
// only.
int personal(const QString& path, QTextStream& out) {
    kv::Database db;
    db.open(path, QByteArray(kBankKey));
    for (const auto& [holds, n] : personalRows(db))
        out << holds << ": " << n << "\n";
    return 0;
}

// Copies `path` beside itself as path.kept-<time>, never over an existing file; the copy's name,
// or an empty text when it could not be made.
QString keepBeside(const QString& path) {
    // The stamp is local time to the second. A second copy within the same second becomes
    // <stem>-2, then <stem>-3, and so on, so an earlier copy is never overwritten.
    const QString stem = path + QStringLiteral(".kept-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = stem;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = stem + QLatin1Char('-') + QString::number(n);
    // An empty text signals that the copy failed and tells mayWrite to refuse.
    return QFile::copy(path, kept) ? kept : QString();
}

// A bank is never replaced by accident: the user's notes and answers live in it. With --force an
// existing bank holding such data is first kept beside it.
bool mayWrite(const QString& outPath, const Args& args, QTextStream& out, QTextStream& err) {
    // A path that does not exist yet is always writable and needs no --force.
    if (!QFileInfo::exists(outPath))
        return true;
    if (!args.options.contains(QStringLiteral("--force"))) {
        err << "kvbank: " << outPath << " exists; add --force to replace it\n";
        return false;
    }
    // Replaced without a copy when the file holds nothing personal or cannot be opened as a bank.
    if (!holdsPersonalData(outPath))
        return true;
    const QString kept = keepBeside(outPath);
    // Refuses rather than risk the only copy of the user's data, and returns 1 through run.
    if (kept.isEmpty()) {
        err << "kvbank: " << outPath
            << " holds personal data and could not be copied aside; it is left as it is\n";
        return false;
    }
    // Reported on out, not err, since the command goes ahead.
    out << "kvbank: " << outPath << " held personal data; kept a copy in " << kept << "\n";
    return true;
}

// Prints the page body of a section: its practice page, or with a collection kind its page in
// that collection.
int render(const QString& file, const QString& tree, const QString& collection, QTextStream& out,
           QTextStream& err) {
    // okKind starts true so that an empty collection, meaning the practice page, passes the check.
    bool okTree = false, okKind = true;
    const qint64 treeId = tree.toLongLong(&okTree);
    const int kind = collection.isEmpty() ? 0 : collection.toInt(&okKind);
    // For example KIND "5" or TREE_ID "x" gives exit 2 before the bank is opened.
    if (!okTree || !okKind || (!collection.isEmpty() && (kind < 1 || kind > 4))) {
        err << "kvbank: KIND is 1 to 4 and TREE_ID a number\n";
        return 2;
    }
    kv::Database db;
    db.open(file, QByteArray(kBankKey));
    // An invalid value is taken to mean there is no row for that tree id.
    const QVariant sectionKind =
        db.scalar(QStringLiteral("select level_type from ICOM_QUESTION_TREE_TABLE where TREE_ID=?"),
                  {treeId});
    if (!sectionKind.isValid()) {
        err << "kvbank: there is no tree node " << treeId << "\n";
        return 1;
    }
    // The section's level_type selects what the page builder produces. An empty result means
    // sections of that kind have no such page.
    const auto body = collection.isEmpty()
                          ? practice::PracticePageBody(db, sectionKind.toInt(), treeId)
                          : CollectionPageBody(db, sectionKind.toInt(), treeId, kind);
    if (!body) {
        err << "kvbank: tree node " << treeId << " (kind " << sectionKind.toInt() << ") has no "
            << (collection.isEmpty() ? "practice" : "collection") << " page\n";
        return 1;
    }
    out << *body << "\n";
    return 0;
}

// Prints the page body the feedback window shows for a question of a section of a kind.
int renderFeedback(const QString& file, const QString& kind, const QString& id, QTextStream& out,
                   QTextStream& err) {
    // Both arguments are checked as numbers before the bank is opened. A non-number gives exit 2.
    bool okKind = false, okId = false;
    const int sectionKind = kind.toInt(&okKind);
    const qint64 questionId = id.toLongLong(&okId);
    if (!okKind || !okId) {
        err << "kvbank: KIND and ID are numbers\n";
        return 2;
    }
    kv::Database db;
    db.open(file, QByteArray(kBankKey));
    out << FeedbackBody(db, sectionKind, questionId) << "\n";
    return 0;
}

// Runs the search window's search on a bank as the search-results collection, ticking the boxes
// of the listed scopes.
int search(const QString& file, const QString& text, const QString& scopes, QTextStream& out,
           QTextStream& err) {
    // Empty parts are skipped, so "1,,3" works and an empty --scopes ticks no box. Scope 3 ticks
    // both the shared-stem and case boxes. Any other token gives exit 2 before the bank is opened.
    SearchBoxes boxes;
    for (const QString& scope : scopes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (scope == QLatin1String("1")) {
            boxes.singleChoice = true;
        } else if (scope == QLatin1String("2")) {
            boxes.sharedAnswers = true;
        } else if (scope == QLatin1String("3")) {
            boxes.sharedStems = boxes.cases = true;
        } else {
            err << "kvbank: --scopes lists 1, 2 and 3, separated by commas\n";
            return 2;
        }
    }
    kv::Database db;
    db.open(file, QByteArray(kBankKey));
    // Collection 4 is the search results. Any outcome message other than None is printed as a
    // failure with exit 1.
    const SearchOutcome outcome = SearchQuestions(db, 4, text, boxes);
    if (outcome.kind != SearchOutcome::Message::None) {
        err << "kvbank: " << outcome.text << "\n";
        return 1;
    }
    out << "kvbank: stored " << outcome.stored << " search results\n";
    return 0;
}

// The first argument is the command word. A command runs only when both its name and its exact
// positional count match. Any other combination falls through to the usage text with exit 2.
int run(const QStringList& argv) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    Args args;
    // An empty command line fails here, before argv.first() is read.
    if (argv.isEmpty() || !parse(argv.mid(1), args, err)) {
        err << kUsage;
        return 2;
    }
    const QString command = argv.first();
    try {
        if (command == QLatin1String("create") && args.positional.size() == 1) {
            const QString outPath = args.positional[0];
            // A refused write returns 1, not 2, since the usage itself was right.
            if (!mayWrite(outPath, args, out, err))
                return 1;
            // Without --source the build uses the demo source folder fixed by KV_DEMO_SOURCE_DIR.
            const QString source =
                args.options.value(QStringLiteral("--source"), QStringLiteral(KV_DEMO_SOURCE_DIR));
            BuildBankFromSource(source, outPath);
            out << "kvbank: wrote " << outPath << "\n";
            return 0;
        }
        if (command == QLatin1String("synth") && args.positional.size() == 1 &&
            args.options.contains(QStringLiteral("--questions"))) {
            // okSeed starts true so that a missing --seed, defaulting to 1, passes.
            bool okN = false, okSeed = true;
            const int n = args.options.value(QStringLiteral("--questions")).toInt(&okN);
            const quint64 seed =
                args.options.contains(QStringLiteral("--seed"))
                    ? args.options.value(QStringLiteral("--seed")).toULongLong(&okSeed)
                    : 1;
            QList<int> sized;
            bool okSized = true;
            // A missing --sections splits to nothing and leaves sized empty.
            for (const QString& size : args.options.value(QStringLiteral("--sections"))
                                           .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const int value = size.toInt(&okSized);
                // A zero, a negative or a non-numeric size, as in "3,0", stops the loop and fails
                // the usage check.
                okSized = okSized && value >= 1;
                if (!okSized)
                    break;
                sized.append(value);
            }
            // Arguments are checked before mayWrite, so bad usage never touches or copies an
            // existing file.
            if (!okN || n < 1 || !okSeed || !okSized) {
                err << "kvbank: --questions takes a positive number, --seed a number and "
                       "--sections positive numbers separated by commas\n";
                return 2;
            }
            if (!mayWrite(args.positional[0], args, out, err))
                return 1;
            SynthesizeBank(args.positional[0], n, seed, sized);
            out << "kvbank: wrote " << args.positional[0] << "\n";
            return 0;
        }
        if (command == QLatin1String("check") && args.positional.size() == 1)
            return CheckBank(args.positional[0], out, err);
        if (command == QLatin1String("personal") && args.positional.size() == 1)
            return personal(args.positional[0], out);
        // The positionals are FILE KIND TREE_ID, but render takes the tree before the collection,
        // hence the swapped order.
        if (command == QLatin1String("render-collection") && args.positional.size() == 3)
            return render(args.positional[0], args.positional[2], args.positional[1], out, err);
        // An empty collection selects the practice page.
        if (command == QLatin1String("render-practice") && args.positional.size() == 2)
            return render(args.positional[0], args.positional[1], {}, out, err);
        if (command == QLatin1String("search") && args.positional.size() == 2)
            return search(args.positional[0], args.positional[1],
                          args.options.value(QStringLiteral("--scopes"), QStringLiteral("1,2,3")),
                          out, err);
        if (command == QLatin1String("paper") && args.positional.size() == 1)
            return PaperCommand(args.positional[0], out, err);
        if (command == QLatin1String("render-exam") && args.positional.size() == 2)
            return RenderExamCommand(args.positional[0], args.positional[1],
                                     args.options.contains(QStringLiteral("--handed-in")), out,
                                     err);
        if (command == QLatin1String("hand-in") && args.positional.size() == 1)
            return HandInCommand(args.positional[0], out, err);
        if (command == QLatin1String("answer") && args.positional.size() == 3)
            return AnswerCommand(args.positional[0], args.positional[1], args.positional[2],
                                 args.options.value(QStringLiteral("--at")), out, err);
        if (command == QLatin1String("due") && args.positional.size() == 1)
            return DueCommand(args.positional[0], args.options.value(QStringLiteral("--on")), out,
                              err);
        if (command == QLatin1String("stats") && args.positional.size() == 1)
            return StatsCommand(args.positional[0], args.options.value(QStringLiteral("--on")), out,
                                err);
        if (command == QLatin1String("render-feedback") && args.positional.size() == 3)
            return renderFeedback(args.positional[0], args.positional[1], args.positional[2], out,
                                  err);
    } catch (const SourceError& e) {
        err << "kvbank: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    } catch (const kv::DbError& e) {
        // Also catches the faults of helpers that open a bank directly, such as personal and
        // render, so that a file that is no bank exits with 3 from any command.
        err << "kvbank: " << e.message() << "\n";
        // Only a file that is no bank may be set aside by the installer; a busy one may not.
        return dynamic_cast<const kv::NotABankError*>(&e) ? 3 : 1;
    }
    // Reached for an unknown command or a known one with the wrong number of positionals.
    err << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program path so that run sees the command word first.
    args.removeFirst();
    return run(args);
}
