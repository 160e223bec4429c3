/*
 * Drives an ExamRoom through its login and candidate screens by clicking their buttons, then
 * checks the screens' visibility, window flags, texts, geometry and the messages the
 * RecordingPresenter records. The fixture enters the room and holds the login screen in a
 * QPointer, so a test can see when a screen has been freed. Closing a screen only schedules its
 * deletion, so each isNull check follows settle(). TearDown closes any login screen still open and
 * then checks that the room reports neither screen.
 */
#include "login_screens.h"
#include "exam_room.h"
#include "picture_button.h"
#include "program_folder.h"
#include "recording_presenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kExamTitle = QStringLiteral("卫生专业技术资格考试");

// Frees the screens closed so far, as the event loop would.
void settle() {
    // Passing DeferredDelete explicitly is what makes Qt run pending deleteLater calls here;
    // without it closed screens stay alive and every QPointer isNull check would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// All three must hold, so a hidden screen fails even when its flags and state are right.
bool borderlessAndMaximised(const QWidget* screen) {
    return screen->isVisible() && (screen->windowFlags() & Qt::FramelessWindowHint) &&
           (screen->windowState() & Qt::WindowMaximized);
}

// Every test starts at a login screen opened as the main window's exam button opens it.
class LoginScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT_TRUE in SetUp ends the test at once when entering the room opens no login screen.
        room.enter();
        login = room.loginScreen();
        ASSERT_TRUE(login);
    }
    void TearDown() override {
        // login is null here when the test has already freed the screen.
        if (login)
            login->close();
        settle();
        // After settling, the room must hand out no pointer to a freed screen.
        EXPECT_FALSE(room.loginScreen());
        EXPECT_FALSE(room.candidateScreen());
    }
    // "登录考场".
    CandidateScreen* logIn() {
        // click() emits clicked synchronously, so the candidate screen, if any, exists when the
        // room is asked for it.
        login->enterButton->click();
        return room.candidateScreen();
    }

    // Members are initialised in declaration order: app needs folder and messages, and room needs
    // app, so these lines must keep this order.
    ProgramFolder folder;
    RecordingPresenter messages;
    AppContext app = folder.context(messages);
    ExamRoom room{app};
    QPointer<ExamLoginScreen> login;
};
// Both suites share the fixture; the subclasses only give the tests two group names.
class ExamLogin : public LoginScreens {};
class ExamCandidate : public LoginScreens {};

TEST_F(ExamLogin, OpensBorderlessAndMaximisedWithItsFixedTexts) {
    EXPECT_TRUE(borderlessAndMaximised(login));
    EXPECT_FALSE(login->isModal());
    EXPECT_EQ(login->title->text(), kExamTitle);
    EXPECT_EQ(login->title->font().pixelSize(), 32);
    EXPECT_EQ(login->ticketLabel->text(), QStringLiteral("准考证号："));
    EXPECT_EQ(login->ticketEdit->text(), QStringLiteral("00000000001"));
    EXPECT_FALSE(login->ticketEdit->hasFrame());
    EXPECT_EQ(login->enterButton->text(), QStringLiteral("登录考场"));
    EXPECT_EQ(login->leaveButton->text(), QStringLiteral("退出考场"));
    EXPECT_EQ(login->panel->size(), QSize(771, 338));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Each row gives a direct child's x as an offset from half the primary screen width. On a
// 1920-pixel screen half is 960, so the login screen's Image2 must sit at 580 and its Edit1 at
// 960.
TEST_F(ExamLogin, AndCandidateScreenPlaceTheirControlsAcrossHalfTheScreenWidth) {
    const struct {
        bool candidate;
        const char* control;
        int fromCentre;
    } placement[] = {
        {false, "Label1", -190},     {false, "Image2", -380},   {false, "Image3", -379},
        {false, "Image4", 10},       {false, "Label2", -77},    {false, "Edit1", 0},
        {false, "RzBitBtn1", 0},     {false, "RzBitBtn2", 106}, {true, "Label1", -86},
        {true, "Label3", -86},       {true, "Label8", -86},     {true, "Label9", -86},
        {true, "Label10", -86},      {true, "Label11", -86},    {true, "Label4", -86},
        {true, "Label2", -86},       {true, "Label5", -86},     {true, "Label6", -86},
        {true, "Label7", -86},       {true, "Image4", -106},    {true, "Image2", -328},
        {true, "Image3", -328},      {true, "Label12", -328},   {true, "SpeedButton1", 60},
        {true, "SpeedButton2", 180},
    };
    // Both screens are checked, so the candidate screen must be opened first.
    const QWidget* candidate = logIn();
    ASSERT_TRUE(candidate);
    // Integer division rounds odd widths down, e.g. 1365 gives 682.
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    for (const auto& p : placement) {
        const QWidget* screen = p.candidate ? candidate : login.data();
        // Controls are found by object name among direct children only, so moving one inside
        // another widget fails the lookup.
        const auto* control =
            screen->findChild<QWidget*>(QString::fromLatin1(p.control), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(control) << p.control;
        EXPECT_EQ(control->x(), half + p.fromCentre) << p.control;
    }
}

TEST_F(ExamLogin, LeavingTheRoomClosesTheLoginScreen) {
    login->leaveButton->click();
    // close() hides the screen at once; freeing it waits for settle().
    EXPECT_FALSE(login->isVisible());
    settle();
    EXPECT_TRUE(login.isNull());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The second ticket mixes letters, spaces and digits, yet the eleven texts stay the same, so none
// of them depends on what is typed.
TEST_F(ExamCandidate, ShowsTheSameFixedParticularsWhateverTheTicket) {
    const std::pair<const char*, QString> particulars[] = {
        {"Label1", QStringLiteral("      姓名：测试考生")},
        {"Label3", QStringLiteral("      性别：男")},
        {"Label8", QStringLiteral("准考证号：00000001")},
        {"Label9", QStringLiteral("报考专业：测试专业")},
        {"Label10", QStringLiteral("报考级别：测试级别")},
        {"Label11", QStringLiteral("证件类型：身份证")},
        {"Label4", QStringLiteral("证件编号：000000199001010001")},
        {"Label2", QStringLiteral("所在考场：XX大学考场")},
        {"Label5", QStringLiteral("当前场次：测试场次")},
        {"Label6", QStringLiteral("所在教室：01教室")},
        {"Label7", QStringLiteral("所在单位：测试单位")},
    };
    for (const QString& ticket : {QStringLiteral("00000000001"), QStringLiteral("随便 写 42")}) {
        login->ticketEdit->setText(ticket);
        QPointer<CandidateScreen> candidate = logIn();
        ASSERT_TRUE(candidate);
        EXPECT_TRUE(borderlessAndMaximised(candidate));
        EXPECT_EQ(candidate->windowModality(), Qt::ApplicationModal);
        // The candidate screen is a child of the login screen, which is why closing the login
        // screen later frees it as well.
        EXPECT_EQ(candidate->parentWidget(), login.data());
        EXPECT_EQ(candidate->title->text(), kExamTitle);
        // ASSERT stops the test before the loop indexes eleven labels that may not exist.
        ASSERT_EQ(candidate->particulars.size(), 11);
        // Starting at -1 lets a first label at y 0 pass the strictly increasing check.
        int above = -1;
        for (int i = 0; i < 11; ++i) {
            const QLabel* label = candidate->particulars[i];
            EXPECT_EQ(label->objectName(), QString::fromLatin1(particulars[i].first));
            EXPECT_EQ(label->text(), particulars[i].second);
            // Strictly rising y ties the order of the particulars vector to the on-screen order.
            EXPECT_GT(label->y(), above) << "top to bottom";
            above = label->y();
        }
        for (const PictureButton* b : {candidate->reloginButton, candidate->startButton}) {
            EXPECT_EQ(b->size(), QSize(115, 51));
            EXPECT_GT(b->y(), above) << "below the particulars";
        }
        // Each pass frees its candidate screen before the next login, so the second pass checks a
        // newly built screen.
        candidate->close();
        settle();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ExamCandidate, LoggingInAgainReturnsToTheLoginScreen) {
    QPointer<CandidateScreen> candidate = logIn();
    // Emitting clicked directly runs the button's connected handlers without simulating a mouse
    // press.
    Q_EMIT candidate->reloginButton->clicked();
    EXPECT_FALSE(candidate->isVisible());
    EXPECT_TRUE(login->isVisible());
    settle();
    EXPECT_TRUE(candidate.isNull());

    // Closing the login screen while a candidate screen is open frees both.
    candidate = logIn();
    ASSERT_TRUE(candidate);
    // One close frees both screens, because the candidate screen is the login screen's child.
    login->close();
    settle();
    EXPECT_TRUE(candidate.isNull());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ExamCandidate, StartingTheExamClosesBothScreensThenShowsTheTwoMessagesInOrder) {
    QPointer<CandidateScreen> candidate = logIn();
    ASSERT_TRUE(candidate);
    // Unless replaced, the start button starts the room's own exam.
    EXPECT_FALSE(candidate->startExam);

    int started = 0;
    // The lambda runs at the moment the exam starts, so its checks prove both screens are already
    // hidden and no message has been shown yet.
    candidate->startExam = [&] {
        ++started;
        EXPECT_FALSE(login->isVisible());
        EXPECT_FALSE(candidate->isVisible());
        EXPECT_TRUE(messages.shown.isEmpty());
        return true;
    };
    Q_EMIT candidate->startButton->clicked();
    // Exactly one call: the click must not start the exam twice.
    EXPECT_EQ(started, 1);
    // Both info messages arrive after startExam returns, in this order; "\r" separates the four
    // part names inside the first.
    EXPECT_EQ(messages.shown,
              QStringList({QStringLiteral("info: 第一部分 单选题\r第二部分 共用备选答案\r第三部分 "
                                          "共用题干单选题\r第四部分 案例分析题"),
                           QStringLiteral("info: 单选题：（每题1个得分点）：以下每道考题有五个备选"
                                          "答案，请选择一个最佳答案")}));
    // The screens are only hidden until the deferred deletions run.
    settle();
    EXPECT_TRUE(login.isNull());
    EXPECT_TRUE(candidate.isNull());
}

}  // namespace
