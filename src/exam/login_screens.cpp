/*
 * Builds the two borderless screens on the way into the simulated exam and lays them out at show
 * time. Each constructor creates its controls at their designed tops with a left edge of 0, under
 * object names that the placement tables refer to. Each showEvent then moves those controls
 * sideways about the centre of the screen the window is on. The candidate screen is a child window
 * of the login screen. Its start button closes both screens before starting the exam and showing
 * the part messages.
 */
#include "login_screens.h"

#include "app_context.h"
#include "exam_room.h"
#include "messages.h"
#include "picture_button.h"
#include "window_chrome.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <span>
#include <vector>

namespace {

// Controls whose left edge is half the screen width plus `fromCentre`, set each time the screen
// shows.
struct Placement {
    // Added to half the screen width: on a 1920-pixel screen, -190 puts the control's left edge at
    // 770.
    int fromCentre;
    std::vector<const char*> controls;
};

// Edit1 and RzBitBtn1 share the offset 0, so the enter button lines up under the field. RzBitBtn2
// at 106 leaves 10 pixels after the 96-pixel enter button.
const Placement kLoginPlacement[] = {
    {-190, {"Label1"}}, {-380, {"Image2"}}, {-379, {"Image3"}}, {10, {"Image4"}},
    {-77, {"Label2"}},  {0, {"Edit1"}},     {0, {"RzBitBtn1"}}, {106, {"RzBitBtn2"}},
};

// The candidate's particulars, top to bottom.
const struct {
    const char* name;
    const char* caption;
} kParticulars[] = {
    {"Label1", "      姓名：测试考生"},         {"Label3", "      性别：男"},
    {"Label8", "准考证号：00000001"},           {"Label9", "报考专业：测试专业"},
    {"Label10", "报考级别：测试级别"},          {"Label11", "证件类型：身份证"},
    {"Label4", "证件编号：000000199001010001"}, {"Label2", "所在考场：XX大学考场"},
    {"Label5", "当前场次：测试场次"},           {"Label6", "所在教室：01教室"},
    {"Label7", "所在单位：测试单位"},
};
// The particulars stand at 172, 202, … and the eleventh at 172 + 10 × 30 = 472.
constexpr int kParticularsTop = 172;
constexpr int kParticularsPitch = 30;

// The names in the order of kParticulars, so that the placement moves every particular caption
// together. kParticulars is defined above kCandidatePlacement, which calls this during
// initialisation.
std::vector<const char*> particularNames() {
    std::vector<const char*> names;
    for (const auto& p : kParticulars)
        names.push_back(p.name);
    return names;
}

const Placement kCandidatePlacement[] = {
    {-86, particularNames()}, {-106, {"Image4"}},      {-328, {"Image2", "Image3", "Label12"}},
    {60, {"SpeedButton1"}},   {180, {"SpeedButton2"}},
};

const QString kExamTitle = QStringLiteral("卫生专业技术资格考试");

// Each control carries its own style: a screen's style would also reach the candidate screen,
// which is the login screen's child.
const QString kTitleStyle = QStringLiteral(
    "color: %1; font-size: %2px; font-weight: bold; font-family: 'Noto Sans CJK SC';");
const QString kTextStyle =
    QStringLiteral("color: #2A3642; font-size: %1px; font-family: 'Noto Sans CJK SC';");
// The particulars take their spaces from a Latin face, whose spaces line "姓名" and "性别" up
// under the four-character captions.
const QString kParticularStyle =
    QStringLiteral("color: #2A3642; font-size: 15px; font-family: Tahoma, 'Noto Sans CJK SC';");
const QString kPushStyle = QStringLiteral(
    "QPushButton { color: %1; border: 1px solid %2; border-radius: 4px; font-size: 15px; "
    "font-family: 'Noto Sans CJK SC'; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
    "stop:0 %3, stop:1 %4); }"
    "QPushButton:hover { border-color: #0B5B91; }"
    "QPushButton:pressed { background: %4; }");

// The width comes from the screen the widget is on, not from the widget. Every name in the table
// must be a direct child of `screen`, because the result of findChild is used without a check.
// Only x changes, and each control keeps its designed top.
void placeAcrossCentre(QWidget* screen, std::span<const Placement> table) {
    const int half = screen->screen()->geometry().width() / 2;
    for (const Placement& row : table)
        for (const char* name : row.controls) {
            auto* control =
                screen->findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
            control->move(half + row.fromCentre, control->y());
        }
}

// With WA_DeleteOnClose, close() also frees the screen.
void makeScreen(QWidget* screen, const char* name) {
    screen->setObjectName(QString::fromLatin1(name));
    screen->setWindowTitle(kExamTitle);
    screen->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    screen->setAttribute(Qt::WA_DeleteOnClose);
}

// A picture at its designed top and size; its left edge comes with the placement.
QLabel* picture(QWidget* screen, const char* name, const QString& file, int top, QSize size) {
    // The left edge stays 0 until placeAcrossCentre moves it.
    auto* label = new QLabel(screen);
    label->setObjectName(QString::fromLatin1(name));
    label->setScaledContents(true);
    LoadPicture(label, file);
    label->setGeometry(QRect(QPoint(0, top), size));
    return label;
}

// Image1 is in neither placement table, so the background is never moved sideways.
QLabel* stretchedBackground(QWidget* screen, const QString& file) {
    auto* label = new BackgroundPicture(screen, file);
    label->setObjectName(QStringLiteral("Image1"));
    return label;
}

// adjustSize runs after the text and style are set, so the label's size fits the styled text.
QLabel* caption(QWidget* screen, const char* name, const QString& text, int top,
                const QString& style) {
    auto* label = new QLabel(text, screen);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(style);
    label->move(0, top);
    label->adjustSize();
    return label;
}

}  // namespace

ExamLoginScreen::ExamLoginScreen(ExamRoom& room) : room_(room) {
    makeScreen(this, "Frm_PeopleMachineLogin");
    background = stretchedBackground(this, QStringLiteral("login_bg.jpg"));
    panel = picture(this, "Image2", QStringLiteral("login_panel.png"), 110, QSize(771, 338));
    seatNumber = picture(this, "Image3", QStringLiteral("login_seat.png"), 472, QSize(380, 200));
    dataBadge = picture(this, "Image4", QStringLiteral("login_badge.png"), 472, QSize(380, 200));
    title = caption(this, "Label1", kExamTitle, 137, kTitleStyle.arg(u"#0B5B91").arg(32));
    ticketLabel = caption(this, "Label2", QStringLiteral("准考证号："), 279, kTextStyle.arg(15));
    // As high as the field, so that the two read as one line.
    ticketLabel->setFixedHeight(38);

    // The field's box is drawn on the panel behind it.
    ticketEdit = new QLineEdit(QStringLiteral("00000000001"), this);
    // The field is given the label's top 279 and height 38, so the two share one line.
    ticketEdit->setObjectName(QStringLiteral("Edit1"));
    ticketEdit->setFrame(false);
    ticketEdit->setStyleSheet(QStringLiteral("background: transparent; ") + kTextStyle.arg(17));
    ticketEdit->setTextMargins(10, 0, 10, 0);
    ticketEdit->setGeometry(0, 279, 202, 38);

    // `button` is a reference to the member pointer, so the assignment in the loop below sets
    // enterButton and leaveButton themselves.
    const struct {
        QPushButton*& button;
        const char* name;
        const char* text;
        QString style;
        void (ExamLoginScreen::*click)();
    } buttons[] = {
        {enterButton, "RzBitBtn1", "登录考场",
         kPushStyle.arg(u"white", u"#0F7FC4", u"#34BBF6", u"#1590D7"), &ExamLoginScreen::enterRoom},
        {leaveButton, "RzBitBtn2", "退出考场",
         kPushStyle.arg(u"#2A3642", u"#C3CDD7", u"#FFFFFF", u"#E6ECF1"),
         &ExamLoginScreen::leaveRoom},
    };
    for (const auto& b : buttons) {
        b.button = new QPushButton(QString::fromUtf8(b.text), this);
        b.button->setObjectName(QString::fromLatin1(b.name));
        b.button->setStyleSheet(b.style);
        // Both buttons start at the same place, and the placement gives each its own left edge.
        b.button->setGeometry(0, 341, 96, 38);
        b.button->setCursor(Qt::PointingHandCursor);
        connect(b.button, &QPushButton::clicked, this, b.click);
    }
}

// The placement runs on every show, before the base handler, so the controls are where they belong
// when the screen appears.
void ExamLoginScreen::showEvent(QShowEvent* event) {
    placeAcrossCentre(this, kLoginPlacement);
    QWidget::showEvent(event);
}

void ExamLoginScreen::enterRoom() {
    room_.openCandidateScreen();
}

void ExamLoginScreen::leaveRoom() {
    close();
}

// As the login screen's child but with Qt::Window, it is its own window, and it is also freed when
// the login screen is freed.
CandidateScreen::CandidateScreen(ExamRoom& room, ExamLoginScreen* loginScreen)
    : QWidget(loginScreen), room_(room) {
    makeScreen(this, "Frm_PeopleMachineType");
    setWindowModality(Qt::ApplicationModal);
    background = stretchedBackground(this, QStringLiteral("candidate_bg.jpg"));
    seatNumber = picture(this, "Image2", QStringLiteral("seat_monitor.png"), 110, QSize(205, 170));
    instructions = picture(this, "Image3", QStringLiteral("exam_guide.png"), 295, QSize(205, 295));
    photoPanel =
        picture(this, "Image4", QStringLiteral("candidate_panel.png"), 110, QSize(420, 480));
    title = caption(this, "Label12", kExamTitle, 62, kTitleStyle.arg(u"white").arg(20));
    int top = kParticularsTop;
    for (const auto& p : kParticulars) {
        particulars << caption(this, p.name, QString::fromUtf8(p.caption), top, kParticularStyle);
        top += kParticularsPitch;
    }

    reloginButton = new PictureButton(this, QStringLiteral("relogin.png"), true);
    reloginButton->setCaption(QStringLiteral("重新登录"));
    startButton = new PictureButton(this, QStringLiteral("start_exam.png"), true);
    startButton->setCaption(QStringLiteral("开始考试"));
    const struct {
        PictureButton* button;
        const char* name;
        void (CandidateScreen::*click)();
    } buttons[] = {{reloginButton, "SpeedButton1", &CandidateScreen::relogin},
                   {startButton, "SpeedButton2", &CandidateScreen::start}};
    for (const auto& b : buttons) {
        b.button->setObjectName(QString::fromLatin1(b.name));
        // Both picture buttons share top 525 and size 115 × 51, and the placement sets them 120
        // pixels apart.
        b.button->setGeometry(0, 525, 115, 51);
        connect(b.button, &PictureButton::clicked, this, b.click);
    }
}

void CandidateScreen::showEvent(QShowEvent* event) {
    placeAcrossCentre(this, kCandidatePlacement);
    QWidget::showEvent(event);
}

void CandidateScreen::relogin() {
    close();
}

void CandidateScreen::start() {
    // The screens are freed once control is back in the event loop, which may happen inside
    // the exam start; nothing of this screen is used after closing it.
    const std::function<bool()> start = startExam;
    ExamRoom& room = room_;
    // loginScreen() may return null, and then only this screen closes.
    if (ExamLoginScreen* login = room.loginScreen())
        login->close();
    close();
    // A set startExam takes the place of room.startExam(). A false result skips both messages.
    if (!(start ? start() : room.startExam()))
        return;  // the exam under way came forward
    // The overview of the four parts shows first and the rule of part 1 after it; "\r" separates
    // the part names.
    room.app().messages.info(
        QStringLiteral("第一部分 单选题\r第二部分 共用备选答案\r第三部分 共用题干单选题\r第四部分 "
                       "案例分析题"));
    room.app().messages.info(QStringLiteral(
        "单选题：（每题1个得分点）：以下每道考题有五个备选答案，请选择一个最佳答案"));
}
