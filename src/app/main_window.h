#pragma once

#include "page_actions.h"
#include "section_list.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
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
    QString Error_Problem_Id;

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
    // A section double-clicked in the practice panel opens in a practice window of its own.
    void openPractice(const SectionRow& section);
    // What question pages of this program open: the notes window (and the feedback window).
    static PageHooks pageHooks();
    void setCountdown(const QString& text);

Q_SIGNALS:
    void updateCheckDue();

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
    void imgMaxClick();
    void imgCloseClick();
    void Img_HomePageClick();

    QWidget* rzpnlTop;
    QWidget* Pnl_Bottom;
    QWidget* work_;
    QLabel* Image13_;
    bool shown_ = false;
};

extern QPointer<TFrm_Main> Frm_Main;
