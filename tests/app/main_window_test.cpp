/*
 * Tests the main window, application-wide behaviour and the exam date window against a
 * ProgramFolder holding kBank's small question tree. Hooks such as netCheck, startUpdater and
 * openLink are replaced by lambdas, so no test reaches the network or opens a browser. Messages
 * are read from a RecordingPresenter, and its answers list replies to questions. Tests that need a
 * shown, active window wait for the window system through waitFor or qWaitForWindowActive.
 */
#include "main_window.h"
#include "app_path.h"
#include "picture_button.h"
#include "practice_panel.h"
#include "program_folder.h"
#include "recording_presenter.h"
#include "set_date_window.h"
#include "test_support.h"
#include "web_browser_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// A top node, a chapter and a single-choice node 10 holding three questions, which is where the
// status count of 3 comes from.
const char* const kBank = R"SQL(
insert into ICOM_QUESTION_TREE_TABLE values (1,-1,'top',0,10,1),(2,1,'chapter',0,10,1),(10,2,'single',1,10,1);
insert into ICOM_RADIO_LEVEL_TABLE (LEVEL_ID,TREE_ID,LEVEL_CODE) values (1,10,1),(2,10,2),(3,10,3);
)SQL";

TEST(MainWindow, FirstShowFillsCaptionCountAndCountdown) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    MainWindow window(app);
    window.show();
    EXPECT_EQ(window.titleLabel->text(), QStringLiteral("执业药师 · 测试科目"));
    EXPECT_EQ(app.subjectTitle, QStringLiteral("执业药师 · 测试科目"));
    // No update address is set here: no check, nothing leaves the machine.
    EXPECT_EQ(app.releaseFileUrl, QString());
    // The count of the three questions under node 10.
    EXPECT_EQ(window.statusPanels[0]->text(), QStringLiteral("正式版试题量：3"));
    EXPECT_EQ(window.daysToExam->text(), QStringLiteral("0"));
    EXPECT_EQ(window.currentFunction, QStringLiteral("99"));
    // The update check waits on a timer instead of running at show.
    EXPECT_TRUE(window.updateCheckDelay.isActive());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(MainWindow, OnePanelShowsAndTheHomePageIsNeverMaximised) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    MainWindow window(app);
    window.show();
    const auto visible = [&] {
        int n = 0;
        for (QWidget* p : window.panels())
            n += p->isVisible();
        return n;
    };
    EXPECT_EQ(visible(), 1);
    EXPECT_TRUE(window.homePanel->isVisible());

    // Emits the signal directly; maximising is refused while the home page shows.
    Q_EMIT window.button(QStringLiteral("imgMax"))->clicked();
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("info: 首页不允许最大化！")});
    EXPECT_FALSE(window.isMaximized());

    // The collection view stays empty, without a renderer, until a collection is shown.
    window.openPracticePanel();
    EXPECT_TRUE(window.collectionView->url().isEmpty());

    window.showPanel(window.collectionPanel);
    EXPECT_EQ(visible(), 1);
    EXPECT_TRUE(window.collectionPanel->isVisible());
    window.clearCollectionView();  // clears the collection view

    // Leaving: cancel keeps everything as it was.
    messages.answers = {2};
    Q_EMIT window.button(QStringLiteral("imgClose"))->clicked();
    EXPECT_EQ(messages.shown.last(), QStringLiteral("ask: 确定退出系统？"));
    EXPECT_TRUE(window.isVisible());
}

TEST(MainWindow, MinimiseTakesEveryWindowAwayAndRestoringOneBringsThemBackBehindIt) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    MainWindow window(app);
    window.show();
    QWidget other;
    other.show();
    window.activateWindow();
    // Activation is asynchronous, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
    Q_EMIT window.button(QStringLiteral("imgMin"))->clicked();
    EXPECT_TRUE(window.isMinimized());
    EXPECT_TRUE(other.isMinimized());
    // Restoring one window restores the main window too, but the restored window stays active, in
    // front.
    other.showNormal();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &other; }));
}

// Files in the test program's folder, which stands for the program folder, removed afterwards.
struct ProgramFiles {
    // Full paths of the files written; the destructor removes them even when an expectation fails.
    QStringList written;
    void write(const char* name, const QByteArray& text) {
        written << AppPath() + QLatin1String(name);
        WriteFile(written.last(), text);
    }
    ~ProgramFiles() {
        for (const QString& f : written)
            QFile::remove(f);
    }
};

TEST(MainWindow, TheManualUpdateCheckSaysWhatItFindsAndStartsTheUpdater) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    MainWindow window(app);
    bool online = false;
    int started = 0;
    window.netCheck = [&] { return online; };
    window.startUpdater = [&] { ++started; };
    // A later published date than predate.ini's asks for the update and starts the updater once;
    // the same date reports the latest version; no tmp.ini reports that no information is
    // available; a missing address or network gives its own message and starts nothing.
    const struct {
        bool addressSet;
        bool online;
        const char* published;  // null: no tmp.ini
        const char* message;
        int started;
    } cases[] = {{false, true, "2014-06-21", "info: 未设置软件升级地址，无法检查更新", 0},
                 {true, false, "2014-06-21", "info: 请检查网络连接", 0},
                 {true, true, "2014-06-21", "info: 软件需要更新", 1},
                 {true, true, "2014-06-20", "info: 已经是最新版本", 0},
                 {true, true, nullptr, "info: 暂时无法获取最新版本信息，请稍后再试", 0}};
    for (const auto& c : cases) {
        // Made inside the loop, so each case's files are removed after it and the last case really
        // has no tmp.ini.
        ProgramFiles files;
        files.write("predate.ini", "[File1]\nDate=2014-06-20\n");
        if (c.published)
            files.write("tmp.ini", QByteArray("[File1]\nDate=") + c.published + "\n");
        app.releaseFileUrl = c.addressSet
                                 ? QStringLiteral("https://updates.example.com/k/yxzs/Predate.ini")
                                 : QString();
        online = c.online;
        started = 0;
        Q_EMIT window.button(QStringLiteral("Img_SoftUpdate"))->clicked();
        EXPECT_EQ(messages.shown.last(), QString::fromUtf8(c.message)) << c.message;
        EXPECT_EQ(started, c.started) << c.message;
    }
}

TEST(MainWindow, VendorLinksOpenWhatTheInstallationNamesAndNothingElse) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    ProgramFiles files;
    // Only the bank link is named in the installation's ini file, with an ampersand in its query
    // that must reach openLink intact.
    files.write("korvani.ini", "[links]\nonline_bank=https://bank.example.com/zs?a=1&b=2\n");
    MainWindow window(app);
    QList<QUrl> opened;
    window.openLink = [&](const QUrl& url) { opened << url; };
    auto* bank = window.findChild<PictureButton*>(QStringLiteral("on_line_problem"));
    auto* phone = window.findChild<PictureButton*>(QStringLiteral("Img_phone"));
    Q_EMIT bank->clicked();
    Q_EMIT phone->clicked();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://bank.example.com/zs?a=1&b=2"))});
    EXPECT_EQ(bank->cursor().shape(), Qt::PointingHandCursor);
    // The phone button names no link, so it opens nothing and keeps the arrow cursor.
    EXPECT_EQ(phone->cursor().shape(), Qt::ArrowCursor);
}

// Every picture button says in words what its picture says, is reached by Tab and pressed with
// Space; the pictures that only decorate are not.
TEST(MainWindow, PictureButtonsAreNamedAndReachedByTheKeyboard) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    MainWindow window(app);
    window.show();
    const struct {
        const char* name;
        const char* caption;
    } named[] = {{"Img_HomePage", "首页"},        {"ImgPeopleMachine", "人机对话"},
                 {"Img_SoftUpdate", "软件升级"},  {"imgClose", "关闭"},
                 {"img_study_notes", "学习笔记"}, {"Img_Mnks", "开始学习"}};
    for (const auto& n : named) {
        auto* b = window.findChild<PictureButton*>(QLatin1String(n.name));
        ASSERT_TRUE(b) << n.name;
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(n.caption));
        EXPECT_TRUE(b->toolTip().startsWith(QString::fromUtf8(n.caption))) << n.name;
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << n.name;
    }
    // Pictures that only decorate take no focus.
    for (const char* decoration : {"imgImg_WenZi", "Image13", "Image7"}) {
        auto* b = window.findChild<PictureButton*>(QLatin1String(decoration));
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << decoration;
    }
    auto* notes = window.findChild<PictureButton*>(QStringLiteral("img_study_notes"));
    int clicks = 0;
    QObject::connect(notes, &PictureButton::clicked, [&] { ++clicks; });
    // Space gives one click; the Return press adds none, leaving the count at 1.
    QTest::keyClick(notes, Qt::Key_Space);
    QTest::keyClick(notes, Qt::Key_Return);  // Enter stays the window's
    EXPECT_EQ(clicks, 1);
}

// Shows the window with the keyboard in it, as the candidate's click on it does.
bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // False if activation does not come in time; callers assert on it.
    return QTest::qWaitForWindowActive(&window);
}

// The keyboard's frame shows on a picture button reached by Tab, not on the one the focus falls to
// when a click hides the panel that had it.
TEST(MainWindow, OnlyTheKeyboardFramesAPictureButton) {
    ProgramFolder folder(kBank);
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    MainWindow window(app);
    ASSERT_TRUE(ShowActive(window));
    // True only if the focused widget is a picture button whose image holds a pixel of the frame's
    // orange.
    const auto framed = [] {
        auto* b = qobject_cast<PictureButton*>(QApplication::focusWidget());
        if (!b)
            return false;
        const QImage picture = b->grab().toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == QColor(0xF5, 0x7C, 0x00))
                    return true;
        return false;
    };
    window.openPracticePanel();
    // Mouse focus inside the practice panel; clicking Home hides that panel, so focus moves by
    // itself to a button, which must stay unframed, while Tab then frames one.
    window.practicePanel->sectionGrid->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("Img_HomePage")),
                      Qt::LeftButton);
    ASSERT_FALSE(window.practicePanel->isVisible());
    EXPECT_FALSE(framed());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(framed());
}

// The second click of a fast double click on a screen that closes under the mouse reaches the
// window beneath as a double click: it is no click there.
TEST(Application, TakesNoDoubleClickBegunOnAnotherWindow) {
    PictureButton picture(nullptr, QStringLiteral("msg_ok.png"));
    QPushButton button;
    int clicks = 0;
    QObject::connect(&picture, &PictureButton::clicked, [&] { ++clicks; });
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    // Never shown; it receives the press and release of the first click.
    QWidget closing;  // the screen whose button took the first click
    for (QWidget* target : {static_cast<QWidget*>(&picture), static_cast<QWidget*>(&button)}) {
        SCOPED_TRACE(target->metaObject()->className());
        target->resize(40, 20);
        clicks = 0;
        const auto send = [&](QWidget* to, QEvent::Type type) {
            // The release carries no held buttons, since the button is up by then.
            QMouseEvent e(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
            QApplication::sendEvent(to, &e);
        };
        send(&closing, QEvent::MouseButtonPress);
        send(&closing, QEvent::MouseButtonRelease);
        // A double click with no press of its own on the target, as when the screen under the
        // mouse closed after the first click; it must give no click.
        send(target, QEvent::MouseButtonDblClick);
        send(target, QEvent::MouseButtonRelease);
        EXPECT_EQ(clicks, 0);
        // A double click begun here is two clicks, as ever.
        send(target, QEvent::MouseButtonPress);
        send(target, QEvent::MouseButtonRelease);
        send(target, QEvent::MouseButtonDblClick);
        send(target, QEvent::MouseButtonRelease);
        // Press and release, then double click and release, each count as one click.
        EXPECT_EQ(clicks, 2);
    }
}

// The windows' Han characters take their Simplified Chinese forms, whatever the system's locale.
TEST(Application, HanCharactersTakeTheirSimplifiedChineseForms) {
    const QString text = QStringLiteral("骨直角次写述：");
    const auto drawn = [&](const QFont& font) {
        QLabel label(text);
        label.setFont(font);
        label.setStyleSheet(QStringLiteral("background: white; color: black;"));
        label.resize(400, 60);
        return label.grab().toImage();
    };
    QFont simplified = QApplication::font();
    // The application's family first, then a CJK family's Simplified or Japanese variant as the
    // fallback for Han characters.
    simplified.setFamilies({QApplication::font().family(), QStringLiteral("Noto Sans CJK SC")});
    QFont japanese = QApplication::font();
    japanese.setFamilies({QApplication::font().family(), QStringLiteral("Noto Sans CJK JP")});
    ASSERT_NE(drawn(simplified), drawn(japanese));  // the fonts differ here
    // The default font must draw the text as the Simplified variant does.
    EXPECT_EQ(drawn(QApplication::font()), drawn(simplified));
}

TEST(Application, TheToolkitSpeaksChinese) {
    // The toolkit's Chinese translations are loaded; pressOk in the data window tests depends on
    // the OK caption.
    EXPECT_EQ(QLocale().name().toStdString(), "zh_CN");
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"),
              QStringLiteral("文件名称(&N)："));
}

// Typing and spinning leave the day alone; F4 opens the calendar, where the arrow keys and Enter
// choose a day without a mouse.
TEST(SetDate, TheCalendarOpensFromTheKeyboardAndTypingIsRefused) {
    ProgramFolder folder;
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    SetDateWindow window(app);
    ASSERT_TRUE(ShowActive(window));
    const QDate today = QDate::currentDate();
    // Neither the Up key nor typed digits may change the date.
    window.examDay->setFocus();
    QTest::keyClick(window.examDay, Qt::Key_Up);
    QTest::keyClicks(window.examDay, QStringLiteral("2030"));
    EXPECT_EQ(window.examDay->date(), today);

    // F4 opens the calendar popup and focus moves into it; Right then Return picks the next day
    // and closes it.
    QTest::keyClick(window.examDay, Qt::Key_F4);
    QCalendarWidget* calendar = window.examDay->calendarWidget();
    ASSERT_TRUE(waitFor([&] { return calendar->isVisible(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window.examDay->date(), today.addDays(1));
    EXPECT_TRUE(waitFor([&] { return !calendar->isVisible(); }));
}

// A date eleven days ahead gives the countdown text "10"; confirming twice still stores a single
// row, with id 1.
TEST(SetDate, ConfirmStoresOneRowAndUpdatesTheCountdown) {
    ProgramFolder folder;
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    SetDateWindow window(app);
    QString countdown;
    QObject::connect(&window, &SetDateWindow::countdownChanged,
                     [&](const QString& t) { countdown = t; });

    window.show();
    EXPECT_EQ(window.examDay->date(), QDate::currentDate());
    window.examDay->setDate(QDate::currentDate().addDays(11));
    window.confirm();
    window.show();
    window.confirm();
    EXPECT_EQ(countdown, QStringLiteral("10"));
    EXPECT_EQ(messages.shown.last(), QStringLiteral("plain: 考试时间设定成功！！！"));
    EXPECT_EQ(folder.dm->db().scalar(QStringLiteral("select count(*) from TBL_SETDATE")).toInt(),
              1);
    EXPECT_EQ(folder.dm->db().scalar(QStringLiteral("select id from TBL_SETDATE")).toInt(), 1);
    window.show();
    // Showing the window again reads the stored date back.
    EXPECT_EQ(window.examDay->date(), QDate::currentDate().addDays(11));
}

}  // namespace
