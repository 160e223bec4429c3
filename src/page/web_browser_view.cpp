#include "web_browser_view.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

const QByteArray kScheme = "kvpage";

// Serves the current document of every view: kvpage://page/<view>/<sequence>.
class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    static PageSchemeHandler& instance() {
        static auto* handler = [] {
            auto* h = new PageSchemeHandler;
            QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kScheme, h);
            return h;
        }();
        return *handler;
    }

    void store(const QString& path, QByteArray html) {
        // Chromium has no location.href(...) call; the pages' links use it as a function.
        html.replace("window.location.href(", "window.location.assign(");
        documents_.insert(path.section(QLatin1Char('/'), 1, 1), {path, html});
    }
    void forget(int view) { documents_.remove(QString::number(view)); }

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QString path = job->requestUrl().path();
        const auto it = documents_.constFind(path.section(QLatin1Char('/'), 1, 1));
        if (it == documents_.constEnd() || it->first != path) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(it->second);
        job->reply("text/html", buffer);
    }

private:
    QHash<QString, std::pair<QString, QByteArray>> documents_;  // view -> (path, bytes)
};

QString jsString(const QString& s) {
    const QByteArray json = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

}  // namespace

void PreparePageEngine() {
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

class WebBrowserView::Page : public QWebEnginePage {
public:
    Page(WebBrowserView* view) : QWebEnginePage(view), view_(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return !isMainFrame || view_->acceptNavigation(url);
    }

private:
    WebBrowserView* view_;
};

WebBrowserView::WebBrowserView(QWidget* parent) : QWebEngineView(parent) {
    static int views = 0;
    viewId_ = ++views;
    auto* page = new Page(this);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);

    QWebEngineScript selection;
    selection.setName(QStringLiteral("document.selection"));
    selection.setInjectionPoint(QWebEngineScript::DocumentCreation);
    selection.setWorldId(QWebEngineScript::MainWorld);
    selection.setSourceCode(
        QStringLiteral("if (!document.selection) document.selection = { empty: function () {"
                       " var s = window.getSelection(); if (s) s.removeAllRanges(); } };"));
    page->scripts().insert(selection);
}

WebBrowserView::~WebBrowserView() {
    PageSchemeHandler::instance().forget(viewId_);
}

bool WebBrowserView::acceptNavigation(const QUrl& url) {
    if (url == document_)
        return true;  // our own load is never reported
    const NavigationHandler& handler = navigationHandler();
    const QString target = url.toString();
    if (!handler.cancels || !handler.cancels(target))
        return true;
    // Never act inside the report: the action reads the page, and waiting on the page from here
    // would dead-lock the engine.
    if (handler.act) {
        const auto act = handler.act;
        QMetaObject::invokeMethod(
            this, [act, target] { act(target); }, Qt::QueuedConnection);
    }
    return false;
}

void WebBrowserView::loadDocument(const QByteArray& html) {
    const QString path = QStringLiteral("/%1/%2").arg(viewId_).arg(++sequence_);
    document_ = QUrl(QString::fromLatin1(kScheme) + QStringLiteral("://page") + path);
    PageSchemeHandler::instance().store(path, html);

    loading_ = true;
    bool done = false;
    QEventLoop loop;
    const QUrl url = document_;
    const auto connection = connect(
        page(), &QWebEnginePage::loadingChanged, &loop, [&](const QWebEngineLoadingInfo& info) {
            if (info.url() == url && info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
                done = true;
                loop.quit();
            }
        });
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    page()->load(document_);
    if (!done)
        loop.exec();
    disconnect(connection);
    loading_ = false;
    Q_EMIT documentComplete();
}

QVariant WebBrowserView::evaluate(const QString& script) {
    QVariant result;
    bool done = false;
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    page()->runJavaScript(script, [&result, &done, guard](const QVariant& v) {
        if (!guard)
            return;
        result = v;
        done = true;
        guard->quit();
    });
    if (!done)
        loop.exec();
    return result;
}

QString WebBrowserView::attribute(const QString& id, const QString& name) {
    const QVariant v = evaluate(
        QStringLiteral(
            "(function(){var e=document.getElementById(%1);return e?e.getAttribute(%2):null;})()")
            .arg(jsString(id), jsString(name)));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

void WebBrowserView::setAttribute(const QString& id, const QString& name, const QString& value) {
    evaluate(QStringLiteral(
                 "(function(){var e=document.getElementById(%1);if(e)e.setAttribute(%2,%3);})()")
                 .arg(jsString(id), jsString(name), jsString(value)));
}

void WebBrowserView::runScript(const QString& script) {
    page()->runJavaScript(script);
}
