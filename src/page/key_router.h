#pragma once

#include "question_keys.h"

#include <QObject>
#include <QPointer>

#include <functional>

struct AppContext;
class Messages;
class PageZoom;
class QWidget;
class WebBrowserView;

// Hands the keys of a window of questions to the window's actions: those pressed on its page,
// before the page sees them, and those the window's other widgets leave unused. A key the
// candidate types into one of the page's text fields stays the field's.
class KeyRouter : public QObject {
public:
    // Returns whether the command was carried out; a key whose command was not goes on as usual.
    using Handler = std::function<bool(const KeyCommand&)>;
    KeyRouter(QWidget* window, WebBrowserView* view, KeyWindow kind, Handler handler);

    // Whether the candidate is typing into a text field of the page.
    bool typingOnPage() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchPage();

    QWidget* window_;
    WebBrowserView* view_;
    KeyWindow kind_;
    Handler handler_;
    QPointer<QWidget> pageWidget_;  // the view's widget that takes the keyboard
};

// The keys every window of pages shares: the text size, and the list of the window's keys. Whether
// the command was one of them.
bool CarryOutCommonKey(const KeyCommand& command, KeyWindow window, PageZoom& zoom,
                       Messages& messages);

// The script that carries out a command on the page's current question as the candidate's click
// would; empty for a command that is not carried out on the page.
QString QuestionScriptFor(const KeyCommand& command);

// A window whose page takes no answers: the page at the user's size, with the keys that set it and
// the help.
void AddReadingKeys(QWidget* window, WebBrowserView* view, AppContext& app);
