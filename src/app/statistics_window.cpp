/*
 * Statistics window: a web view above an export button and a close button. The chart script is
 * read once, in the constructor. refresh gathers today's stats and loads a page built from them
 * and the script. Links on the page that map to a non-zero chapter are taken over and emitted as
 * chapterChosen. exportRecords gets a folder from askFolder, writes the CSV files there and
 * reports the written paths or the error text.
 */
#include "statistics_window.h"

#include "app_context.h"
#include "bank_connection.h"
#include "database.h"
#include "key_router.h"
#include "logging.h"
#include "messages.h"
#include "study_page.h"
#include "study_stats.h"
#include "web_browser_view.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

StatisticsWindow::StatisticsWindow(AppContext& app) : app_(app) {
    setWindowTitle(QStringLiteral("学习统计"));
    resize(1000, 720);
    pageView = new WebBrowserView(this);
    AddReadingKeys(this, pageView, app);
    // The first function picks the links to take over, those that ChapterOfLink maps to a non-zero
    // chapter; the second emits that chapter.
    pageView->setNavigationHandler({[](const QString& url) { return ChapterOfLink(url) != 0; },
                                    [this](const QString& url, const LinkValues&) {
                                        Q_EMIT chapterChosen(ChapterOfLink(url));
                                    }});
    exportButton = new QPushButton(QStringLiteral("导出"), this);
    exportButton->setToolTip(QStringLiteral("把答题记录和考试记录导出为 CSV 文件"));
    connect(exportButton, &QPushButton::clicked, this, &StatisticsWindow::exportRecords);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window as the close button does.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(exportButton);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(pageView, 1);
    bar->setContentsMargins(8, 0, 8, 0);
    layout->addLayout(bar);
    new CloseAfterWaits(this, pageView);

    // Read once: the window is made once and shown again and again.
    QFile chart(ChartScriptPath());
    // If the file cannot be read, chartScript_ stays empty and refresh still builds the page with
    // it.
    if (chart.open(QIODevice::ReadOnly))
        chartScript_ = chart.readAll();
    else
        qCWarning(lcApp) << "charts unavailable:" << chart.fileName() << chart.errorString();

    // A public std::function; by default it shows a folder dialog that starts at the home folder
    // and returns empty when the choice is cancelled.
    askFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("导出到文件夹"),
                                                 QDir::homePath());
    };
}

void StatisticsWindow::refresh() {
    StudyStats stats;
    try {
        // On a database error the message is shown and the page keeps what it showed before.
        stats = GatherStudyStats(app_.bank.db(), QDate::currentDate());
    } catch (const kv::DbError& e) {
        app_.messages.info(e.message());
        return;
    }
    pageView->loadDocument(StudyStatsPage(stats, chartScript_));
}

void StatisticsWindow::exportRecords() {
    // A cancelled choice writes nothing and says nothing.
    const QString folder = askFolder();
    if (folder.isEmpty())
        return;
    try {
        const QStringList written = ExportStudyCsv(app_.bank.db(), folder);
        app_.messages.info(QStringLiteral("已导出：\n%1").arg(written.join(QLatin1Char('\n'))));
    } catch (const std::exception& e) {
        app_.messages.info(QString::fromUtf8(e.what()));
    }
}
