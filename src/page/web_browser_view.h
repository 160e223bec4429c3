#pragma once

#include "browser_view.h"

#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

class PageZoom;
class QEventLoop;

// Call once before the QApplication exists: registers the scheme that serves generated pages and
// prepares the engine.
void PreparePageEngine();

// The browser view on Chromium. Documents are served through their own scheme (no size cap); the
// page idioms the markup uses (calling window.location.href, document.selection.empty, jumps to
// "#" + id) are made to work. A page never leaves its document: action links are reported and
// cancelled, in-page jumps scroll, every other navigation is refused, and the page may load
// pictures under the program folder and nothing else from disk or network.
//
// Every wait on the view (a load, a script's answer, a page action) ends: when it is answered,
// when another load replaces the document, or when the renderer goes away.
class WebBrowserView : public QWebEngineView, public BrowserView {
    Q_OBJECT
public:
    explicit WebBrowserView(QWidget* parent = nullptr);
    ~WebBrowserView() override;

    void loadDocument(QByteArray html) override;
    QString attribute(const QString& id, const QString& name) override;
    void setAttribute(const QString& id, const QString& name, const QString& value) override;
    void runScript(const QString& script) override;
    bool busy() const override { return loading_; }

    // Runs a script and waits for its value; invalid when the document went away first.
    QVariant evaluate(const QString& script);

    // True while a load or a script's answer is being waited for, or page actions the page raised
    // are still to run: the window holding the view must stay alive until idle() (see
    // CloseAfterWaits), so that an answer given just before a close still counts.
    bool waiting() const { return waits_ > 0 || !actions_.isEmpty(); }
    // Runs now the page actions raised so far, unless one is already running.
    void runPendingActions();
    // Shows the pages at the size chosen, now and whenever it changes.
    void followZoom(PageZoom& zoom);

Q_SIGNALS:
    void documentComplete();
    void idle();
    // A new document is being loaded: waits on the one it replaces end.
    void documentReplaced();

private:
    class Page;
    class Wait;
    friend class Page;
    // Inside the engine's navigation report: decides at once, and queues what follows.
    bool acceptNavigation(const QUrl& url, bool mainFrame);
    // Page actions run one at a time, in the order the page raised them.
    void runActions();
    // Announces idle() once nothing is waited for.
    void settle();
    void scrollTo(const QString& id);
    void endOnReplaceOrLoss(QEventLoop& loop);

    int viewId_;
    int sequence_ = 0;
    QUrl document_;
    QUrl base_;  // where the page's relative addresses, "#" + id among them, resolve
    bool loading_ = false;
    int waits_ = 0;
    QList<std::pair<QString, LinkValues>> actions_;
    LinkValues written_;  // values the window wrote on the current document
    bool acting_ = false;
};

// Keeps a window alive while a wait on its view runs: a close asked for meanwhile hides the
// window at once and is carried out when the view is idle, unless the window is shown again
// first; what the page still had to do is carried out first.
class CloseAfterWaits : public QObject {
public:
    CloseAfterWaits(QWidget* window, WebBrowserView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    WebBrowserView* view_;
    bool pending_ = false;
};
