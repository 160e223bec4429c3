#include "web_browser_view.h"

#include "app_path.h"
#include "logging.h"
#include "page_zoom.h"
#include "question_keys.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

const QByteArray kScheme = "kvpage";
// Streamed to the engine, a large document is parsed and laid out piece by piece, which makes a
// page of thousands of questions show several times slower than the same bytes read at once. So
// a document's address serves this shell: it reads the bytes in one request and writes them into
// itself, where they are parsed in one go into the same tree. It takes the document's doctype,
// so that the page keeps its mode, and removes itself.
//
// A long page is read in two parts, so that its first questions are on screen while the rest is
// parsed: the first part ends in a script of ours that the parser waits for, which gives the
// engine the time to paint; that script then writes the rest in, where the parser goes on, and
// removes itself. The parts meet just before a question's box, so the tree is the one the whole
// document makes.
constexpr char kFirstQuery[] = "first";
constexpr char kRestScriptQuery[] = "rest";
constexpr char kRestQuery[] = "tail";
constexpr char kPaintedQuery[] = "painted";
// The script that reads the part `query` names in one request, writes it in where the parser is,
// and removes itself: the shell's for the first part, the first part's last for the rest.
QByteArray partWriter(const char* query) {
    return QByteArray("(function(s){try{var x=new XMLHttpRequest();x.open('GET',location.href+'?") +
           query +
           "',false);x.send();document.write(x.responseText);}finally{s.remove();}})"
           "(document.currentScript)";
}
// Its script is served once the first part has been painted (the page says so after a frame), or
// after a while for a page that is not on screen, where no frame comes.
constexpr char kPaintedNote[] =
    "<script>(function(s){requestAnimationFrame(function(){setTimeout(function(){"
    "var x=new XMLHttpRequest();x.open('GET',location.href+'?painted');x.send();},0);});"
    "s.remove();})(document.currentScript)</script>";
constexpr int kPaintWaitMs = 250;
// Questions in the first part: more than a window shows.
constexpr int kFirstBoxes = 10;

QByteArray shellOf(const QByteArray& html) {
    QByteArray shell;
    if (html.startsWith("<!DOCTYPE") || html.startsWith("<!doctype"))
        shell = html.left(html.indexOf('>') + 1);
    return shell + "<script>" + partWriter(kFirstQuery) + "</script>";
}

// Where the second part of a document starts: at the box after the first ones in its body; the
// document's end when it has no more boxes than those.
qsizetype restOf(const QByteArray& html) {
    static constexpr QByteArrayView box = "<div class=\"wk\"";
    qsizetype at = html.indexOf("<body");
    for (int n = 0; at >= 0 && n <= kFirstBoxes; ++n)
        at = html.indexOf(box, at + 1);
    return at < 0 ? html.size() : at;
}

// The pages raise their action links by calling window.location.href(url), which Chromium lacks.
// The served document calls this function instead: it takes the holders of every number the link
// names (the question's judgment, recorded answer and favourite label) with the link, as a
// fragment, so that the host never has to read them back from a page that may be gone by then.
// A link raised before the page has loaded (a question answered while the rest of a long page is
// still coming in) goes once it has: a navigation begun during the load would stop the load.
constexpr char kRaiseCall[] = "korvaniRaise(";
constexpr char kPageIdioms[] =
    "(function(){"
    "var holders=['result_','useranswer_','scbt_'],waiting=[];"
    "window.korvaniRaise=function(url){var held={};"
    "(String(url).match(/[0-9]+/g)||[]).forEach(function(n){holders.forEach(function(p){"
    "var e=document.getElementById(p+n);if(e)held[p+n]=e.getAttribute('value');});});"
    "var to=url+'#'+encodeURIComponent(JSON.stringify(held));"
    "if(document.readyState==='complete')window.location.assign(to);else waiting.push(to);};"
    "window.addEventListener('load',function(){waiting.splice(0).forEach(function(to){"
    "setTimeout(function(){window.location.assign(to);},0);});});"
    "if(!document.selection)document.selection={empty:function(){"
    "var s=window.getSelection();if(s)s.removeAllRanges();}};"
    // An arrow key on a focused option would move the choice to the next one and record it: only
    // a deliberate click or key changes an answer.
    "document.addEventListener('keydown',function(e){var t=e.target;"
    "if(e.key.indexOf('Arrow')===0&&t&&(t.tagName==='SELECT'||(t.tagName==='INPUT'&&"
    "(t.type==='radio'||t.type==='checkbox'))))e.preventDefault();},true);"
    // Peer connections reach the network without a URL request, past the request guard.
    "['RTCPeerConnection','webkitRTCPeerConnection','RTCDataChannel','RTCIceCandidate',"
    "'RTCSessionDescription','RTCRtpSender','RTCRtpReceiver','RTCRtpTransceiver',"
    "'RTCIceTransport','RTCDtlsTransport','RTCSctpTransport','RTCCertificate']"
    ".forEach(function(n){try{Object.defineProperty(window,n,{value:undefined,writable:false,"
    "configurable:false});}catch(e){}});"
    "})();";

// Chromium's own ways out that no request shows: peer connections are confined to a proxy that is
// not there, and host names are never looked up (prefetching, preconnecting).
// The pages are Chinese: in the engine's Chinese locale, text without a language of its own takes
// the Simplified Chinese forms of the Han characters and punctuation (骨, 直, "："), not those of
// another language the fonts also carry.
constexpr char kEngineFlags[] =
    " --lang=zh-CN"
    " --webrtc-ip-handling-policy=disable_non_proxied_udp --force-webrtc-ip-handling-policy"
    " --proxy-server=http://127.0.0.1:9 --dns-prefetch-disable"
    " --host-resolver-rules=\"MAP * ~NOTFOUND\"";

// Bank markup comes from outside the program and a restored bank may hold anything: a page may
// load its own document and pictures under the program folder, and nothing else from disk or
// network.
class PageRequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        const auto type = info.resourceType();
        const bool ours = url.scheme() == QLatin1String(kScheme);
        const bool document = ours && type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
        // The shell of a document reads the document's bytes, and nothing else reads them.
        const QString query = url.query();
        const bool own = ours && info.firstPartyUrl() == url.adjusted(QUrl::RemoveQuery);
        const bool bytes =
            own && ((type == QWebEngineUrlRequestInfo::ResourceTypeXhr &&
                     (query == QLatin1String(kFirstQuery) || query == QLatin1String(kRestQuery) ||
                      query == QLatin1String(kPaintedQuery))) ||
                    (type == QWebEngineUrlRequestInfo::ResourceTypeScript &&
                     query == QLatin1String(kRestScriptQuery)));
        const bool picture = url.isLocalFile() &&
                             type == QWebEngineUrlRequestInfo::ResourceTypeImage &&
                             underProgramFolder(url.toLocalFile());
        if (!document && !bytes && !picture)
            info.block(true);
    }

private:
    // Resolved, so that neither ".." nor a symbolic link leads out of the folder.
    static bool underProgramFolder(const QString& path) {
        static const QString folder = QFileInfo(AppPath()).canonicalFilePath() + QLatin1Char('/');
        const QString file = QFileInfo(path).canonicalFilePath();
        return !file.isEmpty() && file.startsWith(folder);
    }
};

// Serves the current document of every view: kvpage://page/<view>/<sequence>.
class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    static PageSchemeHandler& instance() {
        static auto* handler = [] {
            auto* h = new PageSchemeHandler;
            QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
            profile->installUrlSchemeHandler(kScheme, h);
            profile->setUrlRequestInterceptor(new PageRequestGuard(h));
            return h;
        }();
        return *handler;
    }

    void store(const QString& path, QByteArray html) {
        html.replace("window.location.href(", kRaiseCall);
        const qsizetype rest = restOf(html);
        documents_.insert(path.section(QLatin1Char('/'), 1, 1),
                          {path, std::move(html), rest, {}, {}, {}});
    }
    void forget(int view) { documents_.remove(QString::number(view)); }
    // Whether the document at `path` was loaded without its second part: the bank's markup may
    // open a comment or a text field just before the parts meet, which takes in the script that
    // brings the rest. It is then served whole from here on.
    bool servedShort(const QString& path) {
        Document* d = documentAt(path);
        if (!d || d->restRead || d->rest == d->bytes.size())
            return false;
        d->rest = d->bytes.size();
        return true;
    }

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        const QString path = url.path();
        Document* const d = documentAt(path);
        if (!d) {
            qCDebug(lcPage) << "no such document:" << url;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray& html = d->bytes;
        const QString query = url.query();
        // Each reply holds its bytes (shared with the document's, or a part copied out): the
        // document goes once the load is over, and an engine that starts the navigation again (a
        // busy machine, a new renderer) reads them a second time.
        if (query == QLatin1String(kFirstQuery)) {
            QByteArray first = html.left(d->rest);
            if (d->rest < html.size())
                first +=
                    kPaintedNote + ("<script src=\"" + url.adjusted(QUrl::RemoveQuery).toEncoded() +
                                    '?' + kRestScriptQuery + "\"></script>");
            reply(job, first, "text/html;charset=utf-8");
        } else if (query == QLatin1String(kRestScriptQuery)) {
            d->heldRest = job;
            if (d->painted)
                release(path);
            else
                QTimer::singleShot(kPaintWaitMs, job, [this, path] { release(path); });
        } else if (query == QLatin1String(kPaintedQuery)) {
            reply(job, {}, "text/plain");
            release(path);
        } else if (query == QLatin1String(kRestQuery)) {
            d->restRead = true;
            reply(job, html.sliced(d->rest), "text/html;charset=utf-8");
        } else {
            reply(job, shellOf(html), "text/html");
        }
    }

private:
    struct Document {
        QString path;
        QByteArray bytes;
        qsizetype rest;  // where its second part starts
        bool painted = false;
        bool restRead = false;
        QPointer<QWebEngineUrlRequestJob> heldRest;  // the script of the second part, held
    };

    // The current document of the view that `path` names, if `path` is still that document.
    Document* documentAt(const QString& path) {
        const auto it = documents_.find(path.section(QLatin1Char('/'), 1, 1));
        return it == documents_.end() || it->path != path ? nullptr : &*it;
    }

    static void reply(QWebEngineUrlRequestJob* job, const QByteArray& data, const char* type) {
        auto* buffer = new QBuffer(job);
        buffer->setData(data);
        job->reply(type, buffer);
    }

    // Serves the held script of the document at `path`, if it is still that view's document.
    void release(const QString& path) {
        Document* d = documentAt(path);
        if (!d)
            return;
        d->painted = true;
        if (QWebEngineUrlRequestJob* job = std::exchange(d->heldRest, nullptr))
            reply(job, partWriter(kRestQuery), "text/javascript");
    }
    QHash<QString, Document> documents_;  // by view
};

QString jsString(const QString& s) {
    const QByteArray json = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// What the page sent with a link: a JSON object of element ids and values; anything else is none.
LinkValues heldValues(const QString& fragment) {
    LinkValues held;
    const QJsonObject object = QJsonDocument::fromJson(fragment.toUtf8()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it->isString())
            held.insert(it.key(), it->toString());
    return held;
}

}  // namespace

void PreparePageEngine() {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + kEngineFlags);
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
        return view_->acceptNavigation(url, isMainFrame);
    }

private:
    WebBrowserView* view_;
};

// Counts a wait on the view; the last one to end announces that the view is idle.
class WebBrowserView::Wait {
public:
    explicit Wait(WebBrowserView* view) : view_(view) { ++view_->waits_; }
    ~Wait() {
        if (!view_)
            return;
        --view_->waits_;
        view_->settle();
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

private:
    QPointer<WebBrowserView> view_;
};

WebBrowserView::WebBrowserView(QWidget* parent) : QWebEngineView(parent) {
    static int views = 0;
    viewId_ = ++views;
    auto* page = new Page(this);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);

    QWebEngineScript idioms;
    idioms.setName(QStringLiteral("page idioms"));
    idioms.setInjectionPoint(QWebEngineScript::DocumentCreation);
    idioms.setWorldId(QWebEngineScript::MainWorld);
    idioms.setRunsOnSubFrames(true);
    idioms.setSourceCode(QString::fromLatin1(kPageIdioms));
    page->scripts().insert(idioms);
    QWebEngineScript questions;
    questions.setName(QStringLiteral("question keys"));
    questions.setInjectionPoint(QWebEngineScript::DocumentCreation);
    questions.setWorldId(QWebEngineScript::MainWorld);
    questions.setSourceCode(QString::fromLatin1(kQuestionScript));
    page->scripts().insert(questions);
}

WebBrowserView::~WebBrowserView() {
    PageSchemeHandler::instance().forget(viewId_);
}

bool WebBrowserView::acceptNavigation(const QUrl& url, bool mainFrame) {
    if (!mainFrame)
        return false;  // the pages hold no frames of their own
    if (url == document_)
        return true;  // our own load is never reported
    // "#" + id resolves against the base address, which is not the document's: it is a jump
    // within the page, never a navigation.
    if (url.hasFragment() &&
        url.adjusted(QUrl::RemoveFragment) == base_.adjusted(QUrl::RemoveFragment)) {
        const QString id = url.fragment(QUrl::FullyDecoded);
        QMetaObject::invokeMethod(
            this, [this, id] { scrollTo(id); }, Qt::QueuedConnection);
        return false;
    }
    const NavigationHandler& handler = navigationHandler();
    const QString target = url.adjusted(QUrl::RemoveFragment).toString();
    // Never act inside the report: an action may wait on the page, which would dead-lock the
    // engine from here.
    if (handler.cancels && handler.cancels(target)) {
        qCDebug(lcPage) << "page action:" << target;
        actions_.append({target, heldValues(url.fragment(QUrl::FullyDecoded))});
        QMetaObject::invokeMethod(this, &WebBrowserView::runActions, Qt::QueuedConnection);
    } else {
        qCDebug(lcPage) << "navigation refused:" << url;
    }
    return false;  // a page never leaves its document
}

void WebBrowserView::runActions() {
    if (acting_ || actions_.isEmpty())
        return;
    auto [url, held] = actions_.takeFirst();
    // What the window itself wrote on the page since is newer than what the page sent: two
    // quick clicks on a favourite button both send the label the first one is about to change.
    for (auto it = held.begin(); it != held.end(); ++it)
        if (const auto own = written_.constFind(it.key()); own != written_.cend())
            it.value() = *own;
    const QPointer<WebBrowserView> self(this);
    acting_ = true;
    {
        Wait wait(this);
        if (const auto& act = navigationHandler().act)
            act(url, held);
        if (!self)
            return;
        acting_ = false;
    }
    if (!actions_.isEmpty())
        QMetaObject::invokeMethod(this, &WebBrowserView::runActions, Qt::QueuedConnection);
}

void WebBrowserView::runPendingActions() {
    const QPointer<WebBrowserView> self(this);
    while (self && !acting_ && !actions_.isEmpty())
        runActions();
}

void WebBrowserView::settle() {
    if (!waiting())
        Q_EMIT idle();
}

void WebBrowserView::scrollTo(const QString& id) {
    // As the browser scrolls to a fragment: the element with that id, else the anchor of that
    // name; none leaves the page where it is.
    page()->runJavaScript(
        QStringLiteral("(function(){var e=document.getElementById(%1)||"
                       "document.getElementsByName(%1)[0];if(e)e.scrollIntoView();})()")
            .arg(jsString(id)));
}

void WebBrowserView::loadDocument(QByteArray html) {
    const int mine = ++sequence_;
    const QString path = QStringLiteral("/%1/%2").arg(viewId_).arg(mine);
    const QUrl url(QString::fromLatin1(kScheme) + QStringLiteral("://page") + path);
    document_ = url;
    base_ = url;
    written_.clear();
    qCDebug(lcPage) << "loading" << url << html.size() << "bytes";
    PageSchemeHandler::instance().store(path, std::move(html));
    Q_EMIT documentReplaced();

    const QPointer<WebBrowserView> self(this);
    Wait wait(this);
    loading_ = true;
    bool loaded = false;
    do {
        bool done = false;
        loaded = false;
        QEventLoop loop;
        connect(page(), &QWebEnginePage::loadingChanged, &loop,
                [&](const QWebEngineLoadingInfo& info) {
                    if (info.url() == url &&
                        info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
                        done = true;
                        loaded = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
                        loop.quit();
                    }
                });
        endOnReplaceOrLoss(loop);
        page()->load(url);
        if (!done)
            loop.exec();
        if (!self || sequence_ != mine)
            return;
    } while (loaded && PageSchemeHandler::instance().servedShort(path));
    // Loaded: nothing reads the bytes from here on. A load reported stopped may be one the engine
    // goes on with (a navigation the page raised meanwhile was refused): its shell may still ask
    // for them, until the next document takes their place.
    if (loaded)
        PageSchemeHandler::instance().forget(viewId_);
    const QVariant base = evaluate(QStringLiteral("document.baseURI"));
    if (!self || sequence_ != mine)
        return;
    if (base.isValid())
        base_ = QUrl(base.toString());
    loading_ = false;
    Q_EMIT documentComplete();
}

void WebBrowserView::endOnReplaceOrLoss(QEventLoop& loop) {
    // A later load replaces the document waited on, and a renderer that is gone answers nothing.
    connect(this, &WebBrowserView::documentReplaced, &loop, &QEventLoop::quit);
    connect(page(), &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
}

QVariant WebBrowserView::evaluate(const QString& script) {
    QVariant result;
    bool done = false;
    const int document = sequence_;
    const QPointer<WebBrowserView> self(this);
    Wait wait(this);
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    endOnReplaceOrLoss(loop);
    page()->runJavaScript(script, [&result, &done, guard](const QVariant& v) {
        if (!guard)
            return;
        result = v;
        done = true;
        guard->quit();
    });
    if (!done)
        loop.exec();
    if (!self || sequence_ != document)
        return {};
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
    // Nothing to wait for: the page runs its scripts in order, so a later read sees the write.
    if (name == QLatin1String("value"))
        written_.insert(id, value);
    runScript(QStringLiteral(
                  "(function(){var e=document.getElementById(%1);if(e)e.setAttribute(%2,%3);})()")
                  .arg(jsString(id), jsString(name), jsString(value)));
}

void WebBrowserView::followZoom(PageZoom& zoom) {
    setZoomFactor(zoom.factor());
    connect(&zoom, &PageZoom::changed, this, &QWebEngineView::setZoomFactor);
    // The engine may take a new document back to its own size.
    connect(this, &QWebEngineView::loadFinished, this, [this, zoom = QPointer<PageZoom>(&zoom)] {
        if (zoom && !qFuzzyCompare(zoomFactor(), zoom->factor()))
            setZoomFactor(zoom->factor());
    });
}

void WebBrowserView::runScript(const QString& script) {
    page()->runJavaScript(script);
}

CloseAfterWaits::CloseAfterWaits(QWidget* window, WebBrowserView* view)
    : QObject(window), window_(window), view_(view) {
    window->installEventFilter(this);
    connect(view, &WebBrowserView::idle, this, [this] {
        if (!pending_)
            return;
        pending_ = false;
        // Out of the code that waited, which still works on the window.
        QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
    });
}

bool CloseAfterWaits::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show)
        pending_ = false;  // opened again before the close was carried out: it stays open
    if (watched != window_ || event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    if (!view_->waiting())
        return QObject::eventFilter(watched, event);
    event->ignore();
    window_->hide();
    pending_ = true;
    return true;
}
