#pragma once

#include "navigator.h"
#include "page_actions.h"
#include "question_keys.h"
#include "section_list.h"

#include <QList>
#include <QWidget>
#include <memory>

struct AppContext;
class NavigatorGrid;
class QLabel;
class QScrollArea;
class WebBrowserView;

// A section's questions as one page, with the navigator that colours each question as it is
// answered. The window keeps the section it was opened for: every later action (answers,
// favourites, notes) works on that section, whatever the section list shows meanwhile.
class PracticeWindow : public QWidget {
    Q_OBJECT
public:
    PracticeWindow(AppContext& app, const SectionRow& section, const QString& statusText,
                   PageHooks hooks);

    const SectionRow section;
    QLabel* titleLabel;
    WebBrowserView* pageView;
    QScrollArea* navigatorScroll;
    QLabel* doneCount;
    QLabel* openCount;
    QLabel* totalCount;
    QList<QLabel*> statusPanels;

    NavigatorGrid* navigatorGrid;
    const NavigatorState& navigator() const { return navigator_; }
    PageActions& actions() { return *actions_; }

    // A navigator button: the page scrolls to that question.
    void jumpTo(int n);
    // The question the keys act on, framed on the navigator (0: none yet).
    int markedQuestion() const { return marked_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadSection();
    void buildNavigator(int count);
    void recolour(int n, const QString& result);
    void toggleMaximised();
    bool carryOut(const KeyCommand& command);
    void markQuestion(int n);

    QWidget* navigatorArea_;
    NavigatorState navigator_;
    std::unique_ptr<PageActions> actions_;
    AppContext& app_;
    bool shown_ = false;
    int marked_ = 0;
};
