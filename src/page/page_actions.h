#pragma once

#include "action_link.h"
#include "browser_view.h"

#include <QString>

#include <functional>

struct AppContext;
namespace kv {
class Database;
}

// The question a note or an error report is about, with the section it was shown from.
struct QuestionContext {
    qint64 questionId = 0;
    int sectionKind = 0;
    qint64 treeId = 0;
};

// What a host window does for the page's action links, beyond the database work done here.
struct PageHooks {
    std::function<void(const QuestionContext&)> openNotes;            // modal; returns when closed
    std::function<void(const QuestionContext&)> openFeedback;         // modal; returns when closed
    std::function<void(int number, const QString& result)> recolour;  // practice answers
};

// Handles the action links of one page view: favourites, notes, error reports and (in the
// practice window) answers. The section the page shows is the host's own, given as the kind and
// tree id of its questions.
class PageActions {
public:
    PageActions(AppContext& app, LinkHost host, BrowserView* view,
                std::function<std::pair<int, qint64>()> section, PageHooks hooks);

    // Installs the handler on the view: action links are cancelled and acted upon afterwards.
    void attach();
    // Acts on a link with the values the page held when it raised it.
    void act(const QString& url, const LinkValues& held);

    // The question whose notes or report window was opened last.
    QString lastQuestionId;

private:
    void toggleFavourite(kv::Database& db, const QString& id, const LinkValues& held,
                         const QuestionContext& context);

    AppContext& app_;
    LinkHost host_;
    BrowserView* view_;
    std::function<std::pair<int, qint64>()> section_;
    PageHooks hooks_;
};
