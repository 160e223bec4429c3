#pragma once

#include "browser_view.h"

#include <QUrl>
#include <QVariant>
#include <QWebEngineView>

// Call once before the QApplication exists: registers the scheme that serves generated pages and
// prepares the engine.
void PreparePageEngine();

// The browser view on Chromium. Documents are served through their own scheme (no size cap), with
// local file access so that pictures under the base address load; the page idioms the markup uses
// (calling window.location.href, document.selection.empty) are made to work.
class WebBrowserView : public QWebEngineView, public BrowserView {
    Q_OBJECT
public:
    explicit WebBrowserView(QWidget* parent = nullptr);
    ~WebBrowserView() override;

    void loadDocument(const QByteArray& html) override;
    QString attribute(const QString& id, const QString& name) override;
    void setAttribute(const QString& id, const QString& name, const QString& value) override;
    void runScript(const QString& script) override;
    bool busy() const override { return loading_; }

    // Runs a script and waits for its value.
    QVariant evaluate(const QString& script);

Q_SIGNALS:
    void documentComplete();

private:
    class Page;
    friend class Page;
    // Inside the engine's navigation report: decides, and queues the host's action.
    bool acceptNavigation(const QUrl& url);

    int viewId_;
    int sequence_ = 0;
    QUrl document_;
    bool loading_ = false;
};
