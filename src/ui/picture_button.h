#pragma once

#include <QLabel>
#include <QString>

#include <optional>

// The program's pictures live in the program folder's images/.
QString PicturePath(const QString& fileName);
// Loads a picture into a label; a missing file is logged and leaves the old picture.
bool LoadPicture(QLabel* label, const QString& fileName);

// Which picture a swapping button shows: control name + "_1" at rest (".jpg" for toolbar
// buttons, ".png" for title-bar buttons), "_2.jpg" under the mouse, "_3.jpg" pressed.
enum class PictureState { Rest, Hover, Pressed };
enum class PictureSet { Toolbar, TitleBar };
QString SwapPictureName(const QString& control, PictureState state, PictureSet set);

// A clickable picture with the hand cursor. With a picture set it swaps its picture on hover and
// press; the pressed picture stays until the mouse leaves.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    // A swapping button named after its control.
    PictureButton(const QString& control, PictureSet set, QWidget* parent);
    // A button with one picture; `shiftWhenPressed` moves it one pixel right and down while
    // the mouse button is down.
    PictureButton(QWidget* parent, const QString& picture, bool shiftWhenPressed = false);

    // The caption its picture carries, in words: for a screen reader, a tooltip (with the key, if
    // one does the same) and the keyboard, which reaches the button by Tab and presses it with
    // Space.
    void setCaption(const QString& caption, const QString& key = {});

Q_SIGNALS:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(PictureState state);

    bool pressed_ = false;
    QString control_;
    std::optional<PictureSet> set_;
    bool shift_ = false;
    bool keyboardFocus_ = false;  // reached by the keyboard: framed
};

// A picture stretched over its parent, behind the parent's other controls, also after a resize.
class BackgroundPicture : public QLabel {
public:
    BackgroundPicture(QWidget* parent, const QString& picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
