#pragma once

#include <QByteArray>
#include <QWidget>

#include <functional>

struct AppContext;
class QPushButton;
class WebBrowserView;

// 学习统计: the candidate's progress on one page (scores, chapters, days, review ahead), and the
// export of the answer log and exam history as CSV files. Made once and reused; the numbers are
// gathered anew at every opening.
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWindow(AppContext& app);

    WebBrowserView* pageView;
    QPushButton* exportButton;

    // Gathers the numbers and shows the page.
    void refresh();
    // "导出": asks for a folder and writes the CSV files into it.
    void exportRecords();
    // The folder the candidate picks; empty when the choice was cancelled.
    std::function<QString()> askFolder;

Q_SIGNALS:
    // A chapter clicked on the page: the candidate wants to practise it.
    void chapterChosen(qint64 chapterId);

private:
    AppContext& app_;
    QByteArray chartScript_;  // the charting library; empty where it is missing
};
