#include "picture_button.h"

#include "app_path.h"
#include "process_log.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace {

// Whether the candidate's last press was a key rather than a mouse button. Qt also says a Tab
// reached a widget when focus leaves a panel that hides (a click on 首页 hides the list that had
// it), which is no keyboard use at all.
class LastPress : public QObject {
public:
    static bool wasKey() {
        static LastPress* const watcher = [] {
            auto* w = new LastPress(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return watcher->key_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            key_ = true;
        else if (event->type() == QEvent::MouseButtonPress)
            key_ = false;
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    bool key_ = false;
};

}  // namespace

QString PicturePath(const QString& fileName) {
    return AppPath() + QStringLiteral("images/") + fileName;
}

bool LoadPicture(QLabel* label, const QString& fileName) {
    const QPixmap picture(PicturePath(fileName));
    if (picture.isNull()) {
        ProcessLogQuietly(AppPath(), QStringLiteral("Load images/%1 failed!").arg(fileName));
        return false;
    }
    label->setPixmap(picture);
    return true;
}

QString SwapPictureName(const QString& control, PictureState state, PictureSet set) {
    switch (state) {
        case PictureState::Hover:
            return control + QStringLiteral("_2.jpg");
        case PictureState::Pressed:
            return control + QStringLiteral("_3.jpg");
        case PictureState::Rest:
            break;
    }
    return control +
           (set == PictureSet::Toolbar ? QStringLiteral("_1.jpg") : QStringLiteral("_1.png"));
}

PictureButton::PictureButton(const QString& control, PictureSet set, QWidget* parent)
    : QLabel(parent), control_(control), set_(set) {
    setObjectName(control);
    setCursor(Qt::PointingHandCursor);
    setScaledContents(true);
    show(PictureState::Rest);
}

PictureButton::PictureButton(QWidget* parent, const QString& picture, bool shiftWhenPressed)
    : QLabel(parent), shift_(shiftWhenPressed) {
    setCursor(Qt::PointingHandCursor);
    setScaledContents(true);
    LoadPicture(this, picture);
}

void PictureButton::setCaption(const QString& caption, const QString& key) {
    LastPress::wasKey();  // watching from now on, before the first key
    setAccessibleName(caption);
    setToolTip(key.isEmpty() ? caption : QStringLiteral("%1（%2）").arg(caption, key));
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    // Enter stays the dialog's: a message box takes it as OK wherever the keyboard is.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        Q_EMIT clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    // Only the keyboard's own way here is shown: a window that opens with the focus on its first
    // button shows no frame on it.
    keyboardFocus_ =
        (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) &&
        LastPress::wasKey();
    update();
    QLabel::focusInEvent(event);
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    keyboardFocus_ = false;
    update();
    QLabel::focusOutEvent(event);
}

void PictureButton::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!keyboardFocus_ || !hasFocus())
        return;
    QPainter p(this);
    p.setPen(QPen(QColor(0xF5, 0x7C, 0x00), 2, Qt::DotLine));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void PictureButton::show(PictureState state) {
    if (set_)
        LoadPicture(this, SwapPictureName(control_, state, *set_));
}

void PictureButton::enterEvent(QEnterEvent* event) {
    show(PictureState::Hover);
    QLabel::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    show(PictureState::Rest);
    QLabel::leaveEvent(event);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    if (set_)
        show(PictureState::Pressed);
    if (shift_)
        move(pos() + QPoint(1, 1));
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a press here, as on any button.
    if (!std::exchange(pressed_, false))
        return;
    if (shift_)
        move(pos() - QPoint(1, 1));
    event->accept();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

BackgroundPicture::BackgroundPicture(QWidget* parent, const QString& picture) : QLabel(parent) {
    setScaledContents(true);
    LoadPicture(this, picture);
    lower();
    resize(parent->size());
    parent->installEventFilter(this);
}

bool BackgroundPicture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        resize(parentWidget()->size());
    return QLabel::eventFilter(watched, event);
}
