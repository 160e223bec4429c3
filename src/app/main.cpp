// Korvani: practise a pharmacy qualification question bank.

#include "app_path.h"
#include "application.h"
#include "data_windows.h"
#include "dm_sqlite.h"
#include "feedback_send.h"
#include "first_paint.h"
#include "main_window.h"
#include "message_box.h"
#include "search_window.h"
#include "set_date_window.h"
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
    WidgetMessagePresenter messages;
    SetMessagePresenter(&messages);

    // The windows and the data module, in the order the program has always made them. The
    // splash is on the screen before the rest is made, and its five seconds run from its making.
    TfrmSplash splash;
    frmSplash = &splash;
    TraceStartup("splash-made");
    TraceFirstPaint(&splash, "splash-painted");
    splash.showPainted();
    TFrm_Main mainWindow;
    Frm_Main = &mainWindow;
    TraceStartup("main-made");
    TraceFirstPaint(&mainWindow, "main-painted");
    splash.setMainWindow(&mainWindow);

    std::unique_ptr<TDm_Sqlite> data;
    try {
        data = std::make_unique<TDm_Sqlite>(AppPath());
    } catch (const kv::DbError& e) {
        // Nothing works without the bank: say which file and why, as long as the candidate needs
        // to read it, and end.
        splash.Timer1.stop();
        splash.hide();
        InfoDlg(e.message());
        return 1;
    }
    Dm_Sqlite = data.get();

    TFrm_data_bak backup;
    TFrm_data_huiF restore;
    TFrm_Problem_Search search;
    TFrm_SetDate setDate;
    Frm_data_bak = &backup;
    Frm_data_huiF = &restore;
    Frm_Problem_Search = &search;
    Frm_SetDate = &setDate;
    QObject::connect(&setDate, &TFrm_SetDate::countdownChanged, &mainWindow,
                     &TFrm_Main::setCountdown);

    // Counted now, while the splash shows, so that the main window comes at the splash's end.
    mainWindow.countQuestions();
    const int result = KorvaniApplication::exec();
    Dm_Sqlite = nullptr;
    return result;
}
