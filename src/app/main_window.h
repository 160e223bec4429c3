#pragma once

#include "collection_tree.h"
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

class DataTree;
class QLabel;
class QTreeWidgetItem;
class PictureButton;
class PracticePanel;
class SyllabusPanel;
class WebBrowserView;

// Program folder, update file address, subject title and the section last opened, as the windows
// of the program share them.
extern QString sExePath;
extern QString sChkURL;
extern QString kemu;
extern QString first_Row1;

// The working window: its own title bar, a toolbar of picture buttons, four working panels of
// which exactly one shows, and a status bar. main_function_type says which panel (and which
// collection) is current: "99" home, "9" practice, "1" to "4" a collection.
class TFrm_Main : public QWidget {
    Q_OBJECT
public:
    TFrm_Main();

    QString main_function_type;
    // The action links of wb2's pages; they keep the question whose notes or feedback window
    // was opened last (Error_Problem_Id).
    PageActions& pageActions() { return *wb2Actions_; }

    QList<QWidget*> panels() const;  // the four working panels
    void hideAllPanel();
    // Clears the collection view so that no page of an earlier collection stays visible.
    void initPanel();
    // Hides every working panel, then shows this one filling the work area.
    void showPanel(QWidget* panel);

    QWidget* rzpnlMain_Home;
    SyllabusPanel* rzpnlKaoSDG;
    PracticePanel* rzpnlKaoSProblem;
    QWidget* rzpnlCommon;
    DataTree* dxDBTreeView3;  // the open collection's chapters and sections
    WebBrowserView* wb2;
    QLabel* Label1;
    QLabel* lbl_showDate;
    QList<QLabel*> StatusBar1;  // the four panels of the status bar
    QTimer Timer2;              // the update check, a second after the window first shows

    PictureButton* button(const QString& name) const;
    // Chapter practice (the toolbar's question bank and the home page's start button).
    void Img_KaoSTKClick();
    // The syllabus; the navigation code stays as it was.
    void Img_KaoSTGClick();
    // The collections: favourites, notes, the wrong-answer book, and the search results once
    // the search window closes.
    void Img_MySCClick();
    void img_study_notesClick();
    void Img_ErrorProblemClick();
    void Img_ProblemSearchClick();
    // The simulated exam: the login screen; an exam under way comes to the front instead, since a
    // new paper would replace the one it is answering.
    void ImgPeopleMachineClick();
    // A section of the open collection: its collected questions as a page in wb2.
    void dxDBTreeView3Click(QTreeWidgetItem* node);
    // A section double-clicked in the practice panel opens in a practice window of its own.
    void openPractice(const SectionRow& section);
    // What question pages of this program open: the notes window and the feedback window.
    static PageHooks pageHooks();
    void setCountdown(const QString& text);
    // Counts the bank's questions for the status bar; the first show counts if nobody has.
    void countQuestions();

    // The update check, a second after the first show: a download off the GUI thread, silent on
    // every failure.
    void Timer2Timer();
    // 软件升级: the manual check, on the release file the automatic check left.
    void Img_SoftUpdateClick();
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
    void imgMaxClick();
    void imgCloseClick();
    void Img_HomePageClick();

    QWidget* rzpnlTop;
    QWidget* Pnl_Bottom;
    QWidget* work_;
    QLabel* Image13_;
    bool shown_ = false;
    std::optional<qint64> questionCount_;
    const ProgramConfig config_;  // korvani.ini, read once
    QList<CollectionNode> collection_;
    // The section whose page wb2 shows: the page's actions file their questions under it.
    std::pair<int, qint64> pageSection_{0, 0};
    std::unique_ptr<PageActions> wb2Actions_;
};

extern QPointer<TFrm_Main> Frm_Main;
