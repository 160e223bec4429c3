#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

// What the program needs of a view that shows a generated page. The page talks back only by
// navigating; the host decides at once from the address whether to cancel a navigation, and its
// action for a cancelled one runs afterwards from the event loop, never inside the engine's report.
// The `value` attributes of the page's holders for the question a link names, as they stood when
// the page raised the link (element id -> value). The host decides from these, never from a read
// afterwards: the page may have been replaced by then, and an answer given must still count.
using LinkValues = QHash<QString, QString>;

class BrowserView {
public:
    virtual ~BrowserView() = default;

    // Replaces the document with `html` (UTF-8) and returns once the page can be read.
    virtual void loadDocument(QByteArray html) = 0;
    // The attribute of the element with this id; empty when there is no such element or attribute.
    virtual QString attribute(const QString& id, const QString& name) = 0;
    virtual void setAttribute(const QString& id, const QString& name, const QString& value) = 0;
    virtual void runScript(const QString& script) = 0;
    // True while the view is still loading a document.
    virtual bool busy() const = 0;

    // `cancels` says whether a navigation the page starts (links, scripts) is an action link;
    // `act` then runs for it with the values the page held, queued, one action at a time in the
    // order the page raised them. The view refuses every other navigation, and reports neither its
    // own document loads nor the page's jumps to "#" + id.
    struct NavigationHandler {
        std::function<bool(const QString& url)> cancels;
        std::function<void(const QString& url, const LinkValues& held)> act;
    };
    void setNavigationHandler(NavigationHandler handler) { handler_ = std::move(handler); }
    const NavigationHandler& navigationHandler() const { return handler_; }

private:
    NavigationHandler handler_;
};
