#pragma once

#include "collection_tree.h"
#include "exam_room.h"
#include "page_actions.h"
#include "program_config.h"
#include "section_list.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct AppContext;
class BackupWindow;
class DataTree;
class PracticeWindow;
class RestoreWindow;
class SearchWindow;
class StatisticsWindow;
class SetDateWindow;
class QLabel;
class QTreeWidgetItem;
class PictureButton;
class PracticePanel;
class SyllabusPanel;
class WebBrowserView;

// The working window: its own title bar, a toolbar of picture buttons, four working panels of
// which exactly one shows, and a status bar. currentFunction says which panel (and which
// collection) is current: "99" home, "9" practice, "1" to "4" a collection.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& app);
    ~MainWindow() override;

    QString currentFunction;
    QList<QWidget*> panels() const;  // the four working panels
    void hideAllPanels();
    // Clears the collection view so that no page of an earlier collection stays visible.
    void clearCollectionView();
    // Hides every working panel, then shows this one filling the work area.
    void showPanel(QWidget* panel);

    QWidget* homePanel;
    SyllabusPanel* syllabusPanel;
    PracticePanel* practicePanel;
    QWidget* collectionPanel;
    DataTree* collectionTree;  // the open collection's chapters and sections
    WebBrowserView* collectionView;
    QLabel* titleLabel;
    QLabel* daysToExam;
    // "今日复习": the questions the review plan brings back today.
    QLabel* todayReview;
    QLabel* statisticsLink;

    QList<QLabel*> statusPanels;  // the four panels of the status bar
    QTimer updateCheckDelay;      // the update check, a second after the window first shows

    PictureButton* button(const QString& name) const;
    // Chapter practice (the toolbar's question bank and the home page's start button).
    void openPracticePanel();
    // The practice panel with this chapter chosen (the first one when there is no such chapter).
    void openChapter(std::optional<qint64> chapter);
    // The syllabus.
    void openSyllabus();
    // The collections: favourites, notes, the wrong-answer book, and the search results once
    // the search window closes.
    void openFavourites();
    void openNoteCollection();
    void openWrongAnswers();
    // The questions due today, in the collection browser; or when the next review falls.
    void openTodayReview();
    // "学习统计": the progress page, its numbers gathered anew; a chapter clicked there opens its
    // practice.
    void openStatistics();
    StatisticsWindow* statisticsWindow() const { return statistics_.get(); }
    void refreshTodayReview();
    // On a page of the wrong-answer book: each question's next review, or 已掌握.
    void showReviewNotes();
    void openSearch();
    // The simulated exam: the login screen; an exam under way comes to the front instead, since a
    // new paper would replace the one it is answering.
    void openExam();
    // A section of the open collection: its collected questions as a page in collectionView.
    void openCollectionSection(QTreeWidgetItem* node);
    // A section double-clicked in the practice panel opens in a practice window of its own.
    void openPractice(const SectionRow& section);
    // What question pages of this program open: the notes window and the feedback window.
    static PageHooks pageHooks(AppContext& app);
    // The practice window opened last, while it is open.
    PracticeWindow* practiceWindow() const;
    ExamRoom& examRoom() { return examRoom_; }
    SearchWindow& searchWindow() { return *search_; }
    void setCountdown(const QString& text);
    // Counts the bank's questions for the status bar; the first show counts if nobody has.
    void countQuestions();

    // The update check, a second after the first show: a download off the GUI thread, silent on
    // every failure.
    void runUpdateCheck();
    // 软件升级: the manual check, on the release file the automatic check left.
    void checkForUpdateNow();
    // What the checks and links reach outside the program; tests put recorders in.
    std::function<bool()> netCheck;
    std::function<void()> startUpdater;
    std::function<void(const QUrl&)> openLink;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeTitleBar();
    QWidget* makeToolbar();
    QWidget* makeHomePanel();
    QWidget* makeStatusBar();
    void firstShow();
    // Shows the tree of collection kind `functionType`; an empty one is disabled and, for most
    // kinds, says so.
    void loadCollectionTree(int functionType);
    void toggleMaximised();
    void confirmQuit();
    void openHome();

    AppContext& app_;
    QWidget* titleBar_;
    QWidget* bottomBar_;
    QWidget* work_;
    QLabel* daysUnit_;
    bool shown_ = false;
    std::optional<qint64> questionCount_;
    const ProgramConfig config_;  // korvani.ini, read once
    QList<CollectionNode> collection_;
    // The section whose page collectionView shows: the page's actions file their questions under
    // it.
    std::pair<int, qint64> pageSection_{0, 0};
    std::unique_ptr<PageActions> collectionActions_;
    ExamRoom examRoom_;
    QPointer<PracticeWindow> lastPractice_;
    std::unique_ptr<BackupWindow> backup_;
    std::unique_ptr<RestoreWindow> restore_;
    std::unique_ptr<SearchWindow> search_;
    std::unique_ptr<SetDateWindow> setDate_;
    std::unique_ptr<StatisticsWindow> statistics_;  // made at its first opening
};
