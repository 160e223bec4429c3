#include "data_tree.h"
#include "main_window.h"
#include "practice_panel.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "statistics_window.h"
#include "study_fixture.h"
#include "study_page.h"
#include "study_stats.h"
#include "test_support.h"
#include "web_browser_view.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Whether each canvas of the page exists and has drawn pixels, as "id:yes" or "id:no".
const char kDrawn[] =
    "['scores','accuracy','days','coverage','recall'].map(function(id){var c=document."
    "getElementById(id);if(!c)return id+':none';var d=c.getContext('2d').getImageData(0,0,"
    "c.width,c.height).data;for(var i=3;i<d.length;i+=4)if(d[i])return id+':yes';return id+':no';"
    "}).join(' ')";

class Statistics : public ::testing::Test {
protected:
    Statistics() : context_(folder_.context(messages_)), main_(context_) { main_.show(); }

    QString text(WebBrowserView* view) {
        return view->evaluate(QStringLiteral("document.body.innerText")).toString();
    }

    ProgramFolder folder_{kStudyBank};
    RecordingPresenter messages_;
    AppContext context_;
    MainWindow main_;
};

TEST_F(Statistics, EveryChartIsDrawnAndAChapterClickedOpensItsPractice) {
    folder_.dm->db().exec(StudyHistory(QDate::currentDate()));
    main_.openStatistics();
    StatisticsWindow* window = main_.statisticsWindow();
    ASSERT_TRUE(window && window->isVisible());
    WebBrowserView* view = window->pageView;
    EXPECT_EQ(view->evaluate(QString::fromLatin1(kDrawn)).toString(),
              QStringLiteral("scores:yes accuracy:yes days:yes coverage:yes recall:yes"));
    EXPECT_TRUE(text(view).contains(QStringLiteral("未来 7 天需要复习：3 题")));

    // The weakest chapter comes first: 第三章 at 0 %, under the second subject, not the chapter
    // the practice panel opens on by itself. Its row answers a click though it has no bar.
    view->runScript(QStringLiteral(
        "(function(){var c=Chart.getChart('accuracy'),b=c.getDatasetMeta(0).data[0],"
        "r=c.canvas.getBoundingClientRect();c.canvas.dispatchEvent(new MouseEvent('click',"
        "{clientX:r.left+b.base+40,clientY:r.top+b.y,bubbles:true}));})()"));
    ASSERT_TRUE(waitFor([&] { return main_.practicePanel->isVisible(); }));
    const QTreeWidgetItem* chosen = main_.practicePanel->chapterTree->currentItem();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(DataTree::keyOf(chosen), 5);
    ASSERT_TRUE(main_.practicePanel->currentSection());
    EXPECT_EQ(main_.practicePanel->currentSection()->treeId, 12);
}

// Closed while its page loads, the window goes once the load is over, unless it is opened again
// before that.
TEST_F(Statistics, ACloseDuringTheLoadWaitsForItAndAReopeningCancelsIt) {
    main_.openStatistics();
    StatisticsWindow* window = main_.statisticsWindow();
    QTimer::singleShot(0, window, [window] { window->close(); });  // inside the next load
    window->refresh();
    QTest::qWait(200);
    EXPECT_FALSE(window->isVisible());

    main_.openStatistics();
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(0, &main_, [this] { main_.openStatistics(); });
    window->refresh();
    QTest::qWait(200);
    EXPECT_TRUE(window->isVisible());
}

// Nothing handed in and nothing answered: words instead of empty axes.
TEST_F(Statistics, AnEmptyRecordSaysSoInWords) {
    main_.openStatistics();
    WebBrowserView* view = main_.statisticsWindow()->pageView;
    const QString shown = text(view);
    for (const char* words : {"还没有交卷的模拟考试", "还没有答过题", "近 12 周还没有答题"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(words))) << words;
    EXPECT_EQ(view->evaluate(QString::fromLatin1(kDrawn)).toString(),
              QStringLiteral("scores:none accuracy:none days:none coverage:none recall:none"));
}

// Without the charting library the numbers stand in tables, under a line that says why.
TEST_F(Statistics, WithoutTheChartsTheNumbersStandInTables) {
    kv::Database& db = folder_.dm->db();
    db.exec(StudyHistory(QDate::currentDate()));
    WebBrowserView view;
    view.loadDocument(StudyStatsPage(GatherStudyStats(db, QDate::currentDate()), {}));
    EXPECT_EQ(view.evaluate(QStringLiteral(
                                "getComputedStyle(document.getElementById('unavailable')).display"))
                  .toString(),
              QStringLiteral("block"));
    EXPECT_EQ(view.evaluate(QStringLiteral("document.querySelectorAll('table').length")).toInt(),
              5);
    // Each table stands in its section: none runs over what follows.
    EXPECT_TRUE(view.evaluate(QStringLiteral("Array.prototype.every.call("
                                             "document.querySelectorAll('.chart'),function(d){"
                                             "return d.scrollHeight<=d.clientHeight;})"))
                    .toBool());
    const QString shown = text(&view);
    EXPECT_TRUE(shown.contains(QStringLiteral("第三章\t1\t0\t0%"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("61"))) << shown.toStdString();
}

// "导出" writes both files into the folder picked; a cancelled pick writes nothing.
TEST_F(Statistics, ExportWritesIntoTheFolderPicked) {
    folder_.dm->db().exec(StudyHistory(QDate::currentDate()));
    main_.openStatistics();
    StatisticsWindow* window = main_.statisticsWindow();
    QTemporaryDir out;
    QString picked;
    window->askFolder = [&] { return picked; };
    window->exportButton->click();
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    picked = out.path();
    window->exportButton->click();
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("答题记录.csv"))));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("考试记录.csv"))));
    EXPECT_TRUE(messages_.shown.last().startsWith(QStringLiteral("info: 已导出：")));
}

}  // namespace
