/*
 * Builds the program's fixed-size message dialog from picture labels and buttons placed at set
 * pixel positions. It shrinks the message font until the text fits above the buttons. The window
 * fades in on show and fades out before closing. Every way of finishing goes through done, which
 * starts the fade once and only then hands the result to QDialog. WidgetMessagePresenter shows the
 * dialog with a modal exec and maps its result onto 1, 2 or 3.
 */
#include "message_box.h"

#include "picture_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int kFadeMs = 300;
// The strip of the buttons begins 192 pixels down the box; a text centred in its 204 pixels from
// 33 down stays above that strip up to this height.
constexpr int kTextRoom = 114;

struct KindLook {
    const char* title;
    const char* icon;     // the title bar's small picture
    const char* picture;  // the large picture
};

KindLook lookOf(MessageBox::Kind kind) {
    return kind == MessageBox::Information ? KindLook{"提示", "MInfo.ico", "MInfo.png"}
                                           : KindLook{"确认", "MQuestion.ico", "MQuestion.png"};
}

}  // namespace

MessageBox::MessageBox(Kind kind, const QString& text, const QString& alternative) : message(text) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(477, 292);
    setModal(true);
    const KindLook look = lookOf(kind);
    setWindowTitle(QString::fromUtf8(look.title));

    new BackgroundPicture(this, QStringLiteral("msgbox_bg.png"));
    setStyleSheet(QStringLiteral("TFrmMessageBox { background: white; }"));

    auto* logo = new QLabel(this);
    logo->setGeometry(6, 0, 33, 33);
    logo->setAlignment(Qt::AlignCenter);
    auto* picture = new QLabel(this);
    picture->setGeometry(19, 93, 64, 64);
    picture->setScaledContents(true);
    // As the box always did: when the small picture fails, the large one is not tried.
    if (LoadPicture(logo, QString::fromLatin1(look.icon)))
        LoadPicture(picture, QString::fromLatin1(look.picture));

    auto* caption = new QLabel(windowTitle(), this);
    caption->setGeometry(45, 0, 300, 33);
    caption->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14px;"));

    auto* imgClose = new PictureButton(this, QStringLiteral("msg_close.png"), true);
    imgClose->setCaption(QStringLiteral("关闭"));
    imgClose->setGeometry(449, 0, 28, 33);
    connect(imgClose, &PictureButton::clicked, this, [this] { done(2); });

    // Texts break their lines with CR, CR LF or LF; the label knows only LF.
    QString shown = message;
    // CR LF is replaced first: turning each lone CR into LF first would make every CR LF into two
    // line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* textLabel = new QLabel(shown, this);
    textLabel->setObjectName(QStringLiteral("lblText"));
    textLabel->setGeometry(97, 33, 375, 204);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLabel->setStyleSheet(QStringLiteral("color: black;"));
    // 19-pixel type, smaller for a text too long to stand clear of the buttons below it.
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK SC")});
    // Sizes are tried from 19 down to 12 pixels, stopping at the first whose wrapped height in the
    // label's 375-pixel width fits kTextRoom. A text too long even at 12 pixels stays at 12.
    for (int px = 19; px >= 12; --px) {
        font.setPixelSize(px);
        textLabel->setFont(font);
        if (textLabel->heightForWidth(textLabel->width()) <= kTextRoom)
            break;
    }

    auto* okButton = new PictureButton(this, QStringLiteral("msg_ok.png"), true);
    okButton->setObjectName(QStringLiteral("imgYes"));
    okButton->setCaption(QStringLiteral("确定"), QStringLiteral("Enter"));
    // okResult is read when the button is clicked, not now, so a caller that changes it after
    // construction changes what OK gives.
    connect(okButton, &PictureButton::clicked, this, [this] { done(okResult); });
    // Information has OK alone in the right-hand place. A confirmation moves OK left to make room
    // for Cancel, and only a confirmation can get the alternative button.
    if (kind == Information) {
        okButton->setGeometry(330, 222, 120, 35);
    } else {
        okButton->setGeometry(200, 222, 120, 35);
        auto* cancelButton = new PictureButton(this, QStringLiteral("msg_cancel.png"), true);
        cancelButton->setObjectName(QStringLiteral("imgCancel"));
        cancelButton->setCaption(QStringLiteral("取消"), QStringLiteral("Esc"));
        cancelButton->setGeometry(330, 222, 120, 35);
        connect(cancelButton, &PictureButton::clicked, this, [this] { done(2); });
        if (!alternative.isEmpty()) {
            auto* other = new QPushButton(alternative, this);
            other->setObjectName(QStringLiteral("alternative"));
            other->setGeometry(12, 222, 180, 35);
            other->setCursor(Qt::PointingHandCursor);
            // Enter stays OK's, also while the keyboard is on this button.
            other->setAutoDefault(false);
            other->setStyleSheet(QStringLiteral(
                "QPushButton { border: none; background: transparent; color: #0C73B5; "
                "font-size: 14px; text-decoration: underline; } "
                "QPushButton:focus { font-weight: bold; }"));
            connect(other, &QPushButton::clicked, this, [this] { done(kAlternative); });
        }
    }
}

void MessageBox::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The box is centred on the primary screen's full area, whichever screen its parent is on.
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    setWindowOpacity(0.0);
    // Opacity starts at 0, and the animation raises it to 1 over 300 ms. The animation is a child
    // of the box and deletes itself when it stops.
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    QDialog::showEvent(event);
}

void MessageBox::done(int result) {
    // closing_ turns repeated calls, such as a second click during the fade, into no-ops. The
    // first result wins and reaches QDialog::done only when the fade ends.
    if (closing_)
        return;
    closing_ = true;
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, [this, result] { QDialog::done(result); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
    // Return and keypad Enter both give the OK result wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        done(okResult);
    else
        QDialog::keyPressEvent(event);  // Escape rejects, which gives 2
}

// A left press in the top 33 pixels hands the drag to the window system, and the press still goes
// on to QDialog.
void MessageBox::mousePressEvent(QMouseEvent* event) {
    // The title bar drags the box.
    if (event->button() == Qt::LeftButton && event->position().y() < 33 && windowHandle())
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(event);
}

void WidgetMessagePresenter::info(const QString& text) {
    MessageBox box(MessageBox::Information, text);
    box.exec();
}

int WidgetMessagePresenter::okCancel(const QString& text) {
    MessageBox box(MessageBox::Confirmation, text);
    // Any result other than 1, including the 2 given by Escape or the close button, is reported as
    // 2.
    return box.exec() == 1 ? 1 : 2;
}

int WidgetMessagePresenter::choose(const QString& text, const QString& alternative) {
    MessageBox box(MessageBox::Confirmation, text, alternative);
    const int result = box.exec();
    // Only 1 and 3 pass through unchanged; anything else becomes 2.
    return result == 1 || result == MessageBox::kAlternative ? result : 2;
}

void WidgetMessagePresenter::plain(const QString& text, const QString& caption) {
    QMessageBox::information(
        nullptr, caption.isEmpty() ? QApplication::applicationDisplayName() : caption, text);
}
