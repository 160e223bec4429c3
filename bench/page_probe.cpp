// Times one piece of the program's own work on a bank, in this process, and prints it:
//   page_probe practice BANK TREE_ID [N]     build the practice page of a section, as a document
//   page_probe collection BANK TREE_ID [N]   build the favourites page of a section, as a document
//                                            ("cold": the first build; "page": the mean of N more)
//   page_probe search BANK TEXT          search every scope and store the hits
//   page_probe exam BANK                 assemble a paper, then hand it in with a third wrong
//   page_probe review BANK               log one answer, then work out the review plan
//   page_probe stats BANK [CHART_SCRIPT]  gather the study statistics and build their page
// Opening the bank is not timed. Output: "<what> <microseconds>" lines.

#include "answer_log.h"
#include "bank_connection.h"
#include "database.h"
#include "own_tables.h"
#include "page_document.h"
#include "paper_assembly.h"
#include "practice_builders.h"
#include "question_markup.h"
#include "question_search.h"
#include "review_plan.h"
#include "scoring.h"
#include "study_page.h"
#include "study_stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

void timed(const char* what, const std::function<void()>& work, int times = 1) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < times; ++i)
        work();
    std::printf("%s %lld\n", what, static_cast<long long>(clock.nsecsElapsed() / 1000 / times));
}

// The whole document the view is given, as the program makes it.
void page(std::optional<QByteArray> body) {
    const QByteArray bytes = DocumentBytes(std::move(body).value_or(QByteArray()),
                                           QStringLiteral("/"), PageVariant::Ordinary);
    if (bytes.isEmpty())
        std::fputs("page_probe: empty page\n", stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fputs(
            "usage: page_probe practice|collection BANK TREE_ID | search BANK TEXT | "
            "exam BANK | review BANK | stats BANK [CHART_SCRIPT]\n",
            stderr);
        return 2;
    }
    try {
        kv::Database db;
        db.open(args[1], QByteArray(kBankKey));
        const QString& command = args[0];
        if ((command == QLatin1String("practice") || command == QLatin1String("collection")) &&
            (args.size() == 3 || args.size() == 4)) {
            const qint64 tree = args[2].toLongLong();
            const int kind = SectionKindOfTree(db, tree);
            const int times = args.size() == 4 ? std::max(1, args[3].toInt()) : 1;
            const auto build = [&] {
                page(command == QLatin1String("practice")
                         ? practice::PracticePageBody(db, kind, tree)
                         : CollectionPageBody(db, kind, tree, 1, nullptr));
            };
            // A candidate's first page of a run is built cold: nothing of the bank cached yet.
            timed("cold", build);
            timed("page", build, times);
            return 0;
        }
        if (command == QLatin1String("search") && args.size() == 3) {
            const SearchBoxes all{true, true, true, true};
            timed("search", [&] { SearchQuestions(db, 4, args[2], all); });
            return 0;
        }
        if (command == QLatin1String("review")) {
            // As the program has the bank after opening it and planning once: the memory kept
            // beside a log written outside the program is worked out on the first plan.
            CreateOwnTables(db);
            CatchUpReviewState(db);
            const qint64 id =
                db.scalar(QStringLiteral("select min(LEVEL_ID) from ICOM_RADIO_LEVEL_TABLE"))
                    .toLongLong();
            timed("log", [&] {
                LogAnswer(db,
                          {id, 1, 0, false, AnswerPlace::Practice, QDateTime::currentDateTime()});
            });
            qsizetype planned = 0;
            timed("plan", [&] { planned = ReviewPlan(db, QDate::currentDate()).size(); });
            std::printf("planned %lld\n", static_cast<long long>(planned));
            return 0;
        }
        if (command == QLatin1String("stats")) {
            QByteArray script;
            if (args.size() == 3) {
                QFile chart(args[2]);
                if (chart.open(QIODevice::ReadOnly))
                    script = chart.readAll();
            }
            CreateOwnTables(db);
            QByteArray shown;
            timed("stats", [&] {
                shown = StudyStatsPage(GatherStudyStats(db, QDate::currentDate()), script);
            });
            std::printf("bytes %lld\n", static_cast<long long>(shown.size()));
            return 0;
        }
        if (command == QLatin1String("exam")) {
            timed("assembly", [&] { AssemblePaper(db); });
            // Answered as a middling candidate does: a third of the items wrong, to be booked.
            db.exec(
                QStringLiteral("update ICOM_Person_Machine set IF_TRUE = case when lsid % 3 = 0 "
                               "then 2 else 1 end"));
            timed("hand-in", [&] { HandInPaper(db, std::nullopt); });
            return 0;
        }
    } catch (const kv::DbError& e) {
        std::fprintf(stderr, "page_probe: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::fputs("page_probe: unknown command\n", stderr);
    return 2;
}
