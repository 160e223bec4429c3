// Korvani: practise a pharmacy qualification question bank.

#include "app_context.h"
#include "app_path.h"
#include "application.h"
#include "bank_connection.h"
#include "feedback_send.h"
#include "first_paint.h"
#include "main_window.h"
#include "message_box.h"
#include "messages.h"
#include "page_zoom.h"
#include "single_instance.h"
#include "splash.h"
#include "web_browser_view.h"

#include <memory>

int main(int argc, char* argv[]) {
    // A copy started to send one feedback report does only that.
    if (argc == 2 && qstrcmp(argv[1], kFeedbackSenderArgument) == 0)
        return RunFeedbackSender();
    // A second copy ends at once, without a word.
    if (!IsOneInstance())
        return 0;

    PreparePageEngine();
    KorvaniApplication app(argc, argv);
    WidgetMessagePresenter presenter;
    Messages messages(presenter);
    app.setMessages(&messages);

    // The splash is on the screen before the rest is made, and its five seconds run from its
    // making.
    Splash splash;
    TraceStartup("splash-made");
    TraceFirstPaint(&splash, "splash-painted");
    splash.showPainted();

    std::unique_ptr<BankConnection> bank;
    try {
        bank = std::make_unique<BankConnection>(AppPath());
    } catch (const kv::DbError& e) {
        // Nothing works without the bank: say which file and why, as long as the candidate needs
        // to read it, and end.
        splash.splashTime.stop();
        splash.hide();
        messages.info(e.message());
        return 1;
    }
    PageZoom zoom(PageZoom::userSettingsFile());
    AppContext context{*bank, messages, zoom};

    MainWindow mainWindow(context);
    TraceStartup("main-made");
    TraceFirstPaint(&mainWindow, "main-painted");
    splash.setMainWindow(&mainWindow);

    // Counted now, while the splash shows, so that the main window comes at the splash's end.
    mainWindow.countQuestions();
    const int result = KorvaniApplication::exec();
    app.setMessages(nullptr);  // the messages go before the application does
    return result;
}
