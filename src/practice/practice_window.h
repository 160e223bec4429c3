#pragma once

#include "navigator.h"
#include "page_actions.h"
#include "section_list.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class WebBrowserView;

// A section's questions as one page, with the navigator that colours each question as it is
// answered. The window keeps the section it was opened for: every later action (answers,
// favourites, notes) works on that section, whatever the section list shows meanwhile.
class TFrm_Problem : public QWidget {
    Q_OBJECT
public:
    TFrm_Problem(const SectionRow& section, const QString& statusText, PageHooks hooks);

    const SectionRow section;
    QLabel* Lbl_Title;
    WebBrowserView* wb1;
    QScrollArea* ScrollBox1;
    QLabel* Lbl_Result;
    QLabel* Lbl_Not_Result;
    QLabel* LblTotal;
    QList<QLabel*> StatusBar1;

    QPushButton* navigatorButton(int n) const;
    const NavigatorState& navigator() const { return navigator_; }
    PageActions& actions() { return *actions_; }

    // A navigator button: the page scrolls to that question.
    void BtnOnclick(int n);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void generalPanel(int count);
    void recolour(int n, const QString& result);
    void imgMaxClick();

    QWidget* navigatorArea_;
    QList<QPushButton*> buttons_;  // button n at n - 1, named "Dy_panel" + n
    NavigatorState navigator_;
    std::unique_ptr<PageActions> actions_;
    bool shown_ = false;
};

// The practice window opened last.
extern QPointer<TFrm_Problem> Frm_Problem;
