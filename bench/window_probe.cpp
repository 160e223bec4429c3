// The program's own windows on the bank of its program folder, measured as a candidate meets them:
//   window_probe practice TREE_ID        double-clicks the section in chapter practice; prints
//                                        "shown <µs>" once its practice window shows the page,
//                                        "painted <µs>" for the engine's first paint with content,
//                                        then, a second later, "peak-kib <n>" and "pss-kib <n>" for
//                                        the process tree
//   window_probe document TREE_ID FILE   writes the finished document of that section's page

#include "answer_log.h"
#include "app_context.h"
#include "app_path.h"
#include "application.h"
#include "bank_connection.h"
#include "data_tree.h"
#include "main_window.h"
#include "message_box.h"
#include "messages.h"
#include "page_document.h"
#include "page_zoom.h"
#include "practice_builders.h"
#include "practice_panel.h"
#include "practice_window.h"
#include "process_tree.h"
#include "web_browser_view.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <memory>

namespace {

qint64 chapterOf(kv::Database& db, qint64 tree) {
    return db
        .scalar(QStringLiteral("select ICO_TREE_ID from ICOM_QUESTION_TREE_TABLE where TREE_ID=?"),
                {tree})
        .toLongLong();
}

int openSection(AppContext& app, qint64 tree) {
    MainWindow mainWindow(app);
    mainWindow.show();
    QTest::qWait(500);
    mainWindow.openPracticePanel();
    PracticePanel* panel = mainWindow.practicePanel;
    const qint64 chapter = chapterOf(app.bank.db(), tree);
    for (QTreeWidgetItemIterator it(panel->chapterTree); *it; ++it)
        if (DataTree::keyOf(*it) == chapter) {
            panel->chapterTree->setCurrentItem(*it);
            panel->chooseChapter(*it);
        }
    QTableWidget* grid = panel->sectionGrid;
    int row = 0;
    for (; row < grid->rowCount(); ++row) {
        grid->setCurrentCell(row, 0);
        if (panel->currentSection() && panel->currentSection()->treeId == tree)
            break;
    }
    if (row == grid->rowCount()) {
        std::fprintf(stderr, "window_probe: section %lld is not listed\n", tree);
        return 1;
    }
    grid->scrollToItem(grid->item(row, 0));
    QTest::qWait(300);
    const QPoint cell = grid->visualItemRect(grid->item(row, 0)).center();

    // The practice window builds and loads its page while it is being shown, inside the click.
    QElapsedTimer clock;
    clock.start();
    const double clicked = double(QDateTime::currentMSecsSinceEpoch());
    // A real double-click: a click, then the second press that the system reports as double.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    const qint64 shown = clock.nsecsElapsed() / 1000;
    if (!mainWindow.practiceWindow() || !mainWindow.practiceWindow()->isVisible()) {
        std::fputs("window_probe: no practice window\n", stderr);
        return 1;
    }
    // The engine's own record of its first paint with content, on the same clock as the click.
    const double painted =
        mainWindow.practiceWindow()
            ->pageView
            ->evaluate(QStringLiteral(
                "(function(){var p=performance.getEntriesByName('first-contentful-paint')[0];"
                "return p?performance.timeOrigin+p.startTime:0;})()"))
            .toDouble();
    std::printf("shown %lld\n", shown);
    if (painted > 0)
        std::printf("painted %lld\n", qint64((painted - clicked) * 1000));
    std::fflush(stdout);
    QTest::qWait(1000);
    std::printf("peak-kib %lld\npss-kib %lld\n", ProcessTreePeakKiB(), ProcessTreePssKiB());
    return 0;
}

int document(kv::Database& db, qint64 tree, const QString& path) {
    const int kind = SectionKindOfTree(db, tree);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(DocumentBytes(practice::PracticePageBody(db, kind, tree).value_or(QByteArray()),
                            AppPath(), PageVariant::Ordinary));
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    PreparePageEngine();
    KorvaniApplication app(argc, argv);
    WidgetMessagePresenter presenter;
    Messages messages(presenter);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fputs("usage: window_probe practice TREE_ID | document TREE_ID FILE\n", stderr);
        return 2;
    }
    std::unique_ptr<BankConnection> data;
    try {
        data = std::make_unique<BankConnection>(AppPath());
    } catch (const kv::DbError& e) {
        std::fprintf(stderr, "window_probe: %s\n", qPrintable(e.message()));
        return 1;
    }
    // Pages at their normal size, whatever the user chose.
    PageZoom zoom(QDir::temp().filePath(QStringLiteral("korvani-probe-none.conf")));
    AppContext context(*data, messages, zoom);
    const qint64 tree = args[1].toLongLong();
    return args[0] == QLatin1String("document") && args.size() == 3
               ? document(data->db(), tree, args[2])
               : openSection(context, tree);
}
