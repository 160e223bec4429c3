/*
 * Routes key presses in windows of questions to the window's commands. KeyRouter filters the
 * window, the view and the page's focus-proxy widget, turns each key into a KeyCommand through
 * CommandForKey, and hands it to the window's handler; the event is consumed only when the handler
 * reports the command carried out. CarryOutCommonKey serves the keys every page window shares, and
 * QuestionScriptFor turns a question command into page script. AddReadingKeys wires both for a
 * window that takes no answers.
 */
#include "key_router.h"

#include "app_context.h"
#include "messages.h"
#include "page_zoom.h"
#include "web_browser_view.h"

#include <QChildEvent>
#include <QKeyEvent>

KeyRouter::KeyRouter(QWidget* window, WebBrowserView* view, KeyWindow kind, Handler handler)
    : QObject(window), window_(window), view_(view), kind_(kind), handler_(std::move(handler)) {
    window->installEventFilter(this);
    // The engine makes the widget that takes the page's keys once the page is first shown.
    view->installEventFilter(this);
    // The proxy may already exist when the router is made; otherwise the view's events below pick
    // it up later.
    watchPage();
}

void KeyRouter::watchPage() {
    QWidget* proxy = view_->focusProxy();
    // Nothing to do when the view has no proxy yet or it is already watched; the QPointer clears
    // itself if the proxy is destroyed, so a new proxy is watched again.
    if (!proxy || proxy == pageWidget_)
        return;
    pageWidget_ = proxy;
    proxy->installEventFilter(this);
}

bool KeyRouter::typingOnPage() const {
    // The engine turns input methods on exactly while an editable field has the keyboard.
    return pageWidget_ && pageWidget_->testAttribute(Qt::WA_InputMethodEnabled);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        // The widget is added before it becomes the view's focus proxy.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &KeyRouter::watchPage, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // On the page the key comes here first; from the window's other widgets, when they left it.
    if (watched == pageWidget_ && typingOnPage())
        return false;
    // Keys from the window's other widgets arrive here only when they propagate up to the window
    // unused.
    if (watched != pageWidget_ && watched != window_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyCommand command = CommandForKey(kind_, key->key(), key->modifiers());
    // A key with no command, or one the handler declines, goes on to its target as usual.
    if (command.action == KeyAction::None || !handler_(command))
        return false;
    key->accept();
    return true;
}

bool CarryOutCommonKey(const KeyCommand& command, KeyWindow window, PageZoom& zoom,
                       Messages& messages) {
    switch (command.action) {
        case KeyAction::ZoomIn:
            zoom.zoomIn();
            return true;
        case KeyAction::ZoomOut:
            zoom.zoomOut();
            return true;
        case KeyAction::ZoomReset:
            zoom.reset();
            return true;
        case KeyAction::Help:
            messages.info(KeysHelpText(window));
            return true;
        default:
            return false;
    }
}

QString QuestionScriptFor(const KeyCommand& command) {
    switch (command.action) {
        case KeyAction::Choose:
            // The letter goes into the script as one Latin-1 character: letter 'B' gives
            // "korvaniQuestions.choose('B')".
            return QStringLiteral("korvaniQuestions.choose('%1')").arg(QLatin1Char(command.letter));
        case KeyAction::ShowAnswer:
            return QStringLiteral("korvaniQuestions.press('display_answer_')");
        case KeyAction::Check:
            return QStringLiteral("korvaniQuestions.press('display_answer_','显示答案')");
        case KeyAction::Favourite:
            return QStringLiteral("korvaniQuestions.press('scbt_')");
        case KeyAction::Note:
            return QStringLiteral("korvaniQuestions.press('notes_')");
        default:
            return {};
    }
}

void AddReadingKeys(QWidget* window, WebBrowserView* view, AppContext& app) {
    view->followZoom(app.zoom);
    // The router is owned by the window; the handler keeps `app` by reference, so the AppContext
    // must outlive the window.
    new KeyRouter(window, view, KeyWindow::Reading, [&app](const KeyCommand& command) {
        return CarryOutCommonKey(command, KeyWindow::Reading, app.zoom, app.messages);
    });
}
