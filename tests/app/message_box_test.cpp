/*
 * Tests the modal message box end to end. `runBox` schedules an action to run shortly after `exec`
 * starts, and `key` and `clickPicture` send synthetic events straight to a widget. The checks
 * cover the result codes: 1 for OK, 2 for every other way out, and `kAlternative` for a third
 * answer. They also cover the fixed layout, wrapping and shrinking of long text, and turning CR
 * line breaks into LF. The last test wraps a throwing presenter in `Messages`, which logs each
 * failure to the daily log and turns failed confirmations into 2.
 */
#include "message_box.h"
#include "app_path.h"
#include "messages.h"
#include "picture_button.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace {

// Runs the box modally and does `act` to it once it shows; returns its result.
template <typename Act>
int runBox(MessageBox& box, Act act) {
    // The 50 ms delay lets `exec` start its event loop and show the box before `act` runs.
    // Parenting the timer to `box` drops the pending call if the box is destroyed first. `exec`
    // only returns once `act` has ended the box some way.
    QTimer::singleShot(50, &box, [&] { act(box); });
    return box.exec();
}

void key(QWidget& w, Qt::Key k) {
    // Only a press is sent, with no release, so each key check relies on the box acting on the
    // press alone.
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

void clickPicture(QWidget* picture) {
    // The point (5, 5) is in the picture's own coordinates, so it lands inside any picture at
    // least 6 pixels square. The global position is mapped from the same point so the two agree.
    const QPointF inside(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, inside, picture->mapToGlobal(inside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, picture->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Press is sent before release, as in a real click; the release carries no held buttons.
    QApplication::sendEvent(picture, &press);
    QApplication::sendEvent(picture, &release);
}

TEST(MessageBox, EnterGivesOkAndEveryOtherWayOutGivesTwo) {
    // Table-driven: each row pairs a way out of the box with the code `exec` must return, and the
    // row's name labels any failure.
    const struct {
        const char* name;
        MessageBox::Kind kind;
        void (*act)(MessageBox&);
        int result;
    } cases[] = {
        {"Enter in a confirmation", MessageBox::Confirmation,
         [](MessageBox& b) { key(b, Qt::Key_Return); }, 1},
        {"Enter in an information", MessageBox::Information,
         [](MessageBox& b) { key(b, Qt::Key_Enter); }, 1},
        {"OK picture", MessageBox::Confirmation,
         [](MessageBox& b) { clickPicture(b.findChild<QWidget*>(QStringLiteral("imgYes"))); }, 1},
        {"Cancel picture", MessageBox::Confirmation,
         [](MessageBox& b) { clickPicture(b.findChild<QWidget*>(QStringLiteral("imgCancel"))); },
         2},
        {"title-bar close", MessageBox::Confirmation,
         [](MessageBox& b) { clickPicture(b.childAt(460, 10)); }, 2},
        {"Escape", MessageBox::Confirmation, [](MessageBox& b) { key(b, Qt::Key_Escape); }, 2},
        {"closed by the system", MessageBox::Confirmation, [](MessageBox& b) { b.close(); }, 2},
    };
    for (const auto& c : cases) {
        // A fresh box per case, since each run ends its box.
        MessageBox box(c.kind, QStringLiteral("确定退出系统？"));
        EXPECT_EQ(runBox(box, c.act), c.result) << c.name;
    }
}

// A third answer beside OK and Cancel: its button gives 3, and Enter still OK.
TEST(MessageBox, TheThirdAnswerGivesThree) {
    const QString text = QStringLiteral("已答 3 题，未答 1 题，标记 0 题。确定交卷吗？");
    const QString other = QStringLiteral("转到第一道未答题");
    // The third argument adds the button named "alternative" beside OK and Cancel.
    MessageBox box(MessageBox::Confirmation, text, other);
    EXPECT_EQ(runBox(box,
                     [](MessageBox& b) {
                         b.findChild<QPushButton*>(QStringLiteral("alternative"))->click();
                     }),
              MessageBox::kAlternative);
    // Enter is OK's, also on the third answer's button.
    MessageBox entered(MessageBox::Confirmation, text, other);
    // Return is sent to the alternative button itself, yet the result is 1, so Enter means OK
    // whichever button has focus.
    EXPECT_EQ(runBox(entered,
                     [](MessageBox& b) {
                         key(*b.findChild<QPushButton*>(QStringLiteral("alternative")),
                             Qt::Key_Return);
                     }),
              1);
}

TEST(MessageBox, ShowsItsKindAndWrapsLongTexts) {
    // An information box with empty text shows one picture only. It sits where a confirmation puts
    // Cancel: 330 = 200 + 120 + 10.
    MessageBox info(MessageBox::Information, QString());
    EXPECT_EQ(info.windowTitle(), QStringLiteral("提示"));
    EXPECT_EQ(info.findChild<QLabel*>(QStringLiteral("lblText"))->text(), QString());
    EXPECT_EQ(info.findChild<QWidget*>(QStringLiteral("imgYes"))->geometry(),
              QRect(330, 222, 120, 35));
    EXPECT_EQ(info.findChild<QWidget*>(QStringLiteral("imgCancel")), nullptr);

    const QString longText = QStringLiteral("恢复失败，请重试!").repeated(12);
    MessageBox ask(MessageBox::Confirmation, longText);
    EXPECT_EQ(ask.windowTitle(), QStringLiteral("确认"));
    // The box keeps this size whatever the text length; only the label's contents change.
    EXPECT_EQ(ask.size(), QSize(477, 292));
    EXPECT_EQ(ask.findChild<QWidget*>(QStringLiteral("imgYes"))->geometry(),
              QRect(200, 222, 120, 35));
    EXPECT_EQ(ask.findChild<QWidget*>(QStringLiteral("imgCancel"))->geometry(),
              QRect(330, 222, 120, 35));
    const auto* text = ask.findChild<QLabel*>(QStringLiteral("lblText"));
    EXPECT_EQ(text->geometry(), QRect(97, 33, 375, 204));
    EXPECT_TRUE(text->wordWrap());
    // A height above two lines at width 375 proves the long text wraps rather than running off the
    // label.
    EXPECT_GT(text->heightForWidth(375), 2 * text->fontMetrics().height());

    // A text too long for the 19-pixel type still stands clear of the buttons.
    EXPECT_EQ(info.findChild<QLabel*>(QStringLiteral("lblText"))->font().pixelSize(), 19);
    // The long text gets a smaller pixel size than the 19 used for the empty info box. This brings
    // its wrapped height to 114 pixels or less.
    EXPECT_LT(text->font().pixelSize(), 19);
    EXPECT_LE(text->heightForWidth(375), 114);
    // So does the longest notice of the exam room.
    MessageBox cases(MessageBox::Information,
                     QStringLiteral("提示：进入此部分后不能修改上一部分已答题目；本部分在答题过程中"
                                    "不能回退。\r案例分析题：请从11个案例中任选8个案例作答。每个"
                                    "案例至少有3个提问，每个提问有6~12个备选答案，其中正确答案有1"
                                    "个或几个，每选择一个正确答案得1个得分点，每选择一个错误答案扣"
                                    "1个得分点，扣至本提问得分点为0！"));
    EXPECT_LE(cases.findChild<QLabel*>(QStringLiteral("lblText"))->heightForWidth(375), 114);

    // The notices break their lines with CR.
    MessageBox notice(MessageBox::Information, QStringLiteral("一\r二\r\n三\n四"));
    // CR, CRLF and LF each become exactly one LF; CRLF is not doubled into two breaks.
    EXPECT_EQ(notice.findChild<QLabel*>(QStringLiteral("lblText"))->text(),
              QStringLiteral("一\n二\n三\n四"));
}

// The three dialog calls throw; `plain` does nothing, so any output through it cannot fail.
class Failing : public MessagePresenter {
public:
    void info(const QString&) override { throw std::runtime_error("boom"); }
    int okCancel(const QString&) override { throw std::runtime_error("boom"); }
    int choose(const QString&, const QString&) override { throw std::runtime_error("boom"); }
    void plain(const QString&, const QString&) override {}
};

TEST(MessageBox, AFailingBoxIsLoggedAndAConfirmationCountsAsCancel) {
    // Log text layout: the error message in brackets, then the dialog name with its suffix in
    // quotes, then the exception type in brackets.
    EXPECT_EQ(MessageFailureLogText(QStringLiteral("InfoDlg"), QStringLiteral("boom"),
                                    QStringLiteral("std::runtime_error")),
              QStringLiteral(
                  "  ---->  [boom] \"InfoDlg调用错误\" ----> 错误单元： [std::runtime_error]"));

    // The path is built the same way as the logger's own: program folder, "log/", today's date,
    // "Log.txt". The folder is made first because the logger does not create it and throws without
    // it.
    const QString logFolder = AppPath() + QStringLiteral("log/");
    QDir().mkpath(logFolder);
    const QString logFile = logFolder +
                            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral("Log.txt");
    // Removing the file first means lines from earlier runs are not counted; only lines written
    // concurrently remain, and the filter deals with those.
    QFile::remove(logFile);
    Failing failing;
    Messages messages(failing);
    messages.info(QStringLiteral("x"));
    // `info` returns nothing and its throw does not escape, while `confirm` and `choose` report 2,
    // the same as Cancel.
    EXPECT_EQ(messages.confirm(QStringLiteral("y")), 2);
    EXPECT_EQ(messages.choose(QStringLiteral("z"), QStringLiteral("w")), 2);

    // Other programs of the test run may write to the same daily log meanwhile.
    const QStringList lines = QString::fromUtf8(ReadFile(logFile))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                  .filter(QStringLiteral("[boom]"));
    // One logged line for each of the three failed calls, in call order.
    ASSERT_EQ(lines.size(), 3);
    // The logger puts a stamp and two spaces before each message. The message's own two leading
    // spaces therefore make four, and `endsWith` skips the stamp.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(
        "    ---->  [boom] \"InfoDlg调用错误\" ----> 错误单元： [std::runtime_error]")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"OKCancelDlg调用错误\"")))
        << lines[1].toStdString();
}

}  // namespace
