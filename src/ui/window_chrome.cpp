/*
 * Builds the parts that borderless windows share: a four-panel status bar, the row of three
 * title-bar picture buttons, helpers that minimise, centre, bring forward or maximise a window,
 * and the numbered navigator buttons. Navigator buttons are QPushButtons that share one proxy
 * style. The style paints a face in the palette colour that SetNavigatorColour sets, and a number
 * that shrinks to fit. PaintNavigatorButton calls the same two painters, so painted buttons match
 * the widgets. The current frame is a dynamic property that the style reads at paint time, and the
 * flag is a child widget that is found again by its type.
 */
#include "window_chrome.h"

#include "picture_button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyleOption>
#include <QWindow>

#include <algorithm>

QList<QLabel*> MakeStatusPanels(QWidget* bar) {
    bar->setObjectName(QStringLiteral("Pnl_Bottom"));
    bar->setFixedHeight(33);
    // Lets the plain widget paint the background and top border that the #Pnl_Bottom style sheet
    // gives it.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#Pnl_Bottom { background: #EEF3F7; border-top: 1px solid #C9D6E2; }"
                       "QLabel { color: #33475B; font-size: 12px; padding: 0 8px; border-right: "
                       "1px solid #C9D6E2; }"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const struct {
        int width;
        const char* text;
        Qt::Alignment align;
    } panels[] = {{180, "正式版试题量：", Qt::AlignLeft},
                  {300, "题型最全、最新            市场口碑最好", Qt::AlignCenter},
                  {200, "Korvani-职称考试首选品牌", Qt::AlignLeft},
                  {50, "通关率第一的职考辅助软件", Qt::AlignCenter}};
    QList<QLabel*> labels;
    for (const auto& p : panels) {
        auto* label = new QLabel(QString::fromUtf8(p.text), bar);
        label->setAlignment(p.align | Qt::AlignVCenter);
        // Compares addresses to find the fourth and last entry. The first three keep 180 + 300 +
        // 200 = 680 pixels, and the last gets at least 50.
        const bool last = &p == &panels[3];
        // The last panel takes what is left of the bar.
        if (last)
            label->setMinimumWidth(p.width);
        else
            label->setFixedWidth(p.width);
        // Only the last panel has stretch 1, so any width the bar gains or loses goes to it alone.
        row->addWidget(label, last ? 1 : 0);
        labels.append(label);
    }
    return labels;
}

QWidget* MakeTitleButtons(QWidget* parent) {
    // 27 x 22 each, the close button flush with the right edge, the others 28 and 57 to its left.
    auto* buttons = new QWidget(parent);
    // 84 = 57 + 27. The buttons cover 0–26, 28–54 and 57–83, with gaps of one and two pixels.
    buttons->setFixedSize(84, 22);
    const struct {
        const char* name;
        int x;
        const char* caption;
    } placed[] = {{"imgMin", 0, "最小化"}, {"imgMax", 28, "最大化"}, {"imgClose", 57, "关闭"}};
    for (const auto& p : placed) {
        // With the TitleBar set, the button swaps between pictures named from the control, such as
        // imgMin_1.png at rest.
        auto* b = new PictureButton(QString::fromLatin1(p.name), PictureSet::TitleBar, buttons);
        b->setCaption(QString::fromUtf8(p.caption));
        b->setGeometry(p.x, 0, 27, 22);
    }
    return buttons;
}

namespace {

// Brings back together the windows that were minimised together, once one of them is restored.
class MinimisedTogether : public QObject {
public:
    // Created on the first call and parented to the application object, so one instance lasts
    // until that object is destroyed.
    static MinimisedTogether& instance() {
        static auto* together = new MinimisedTogether(qApp);
        return *together;
    }
    // Each call replaces the previous group. Windows that are already minimised or hidden stay out
    // of it, so they stay minimised when the group comes back.
    void minimise() {
        windows_.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isMinimized())
                windows_.append(w);
        for (QWidget* w : std::as_const(windows_)) {
            w->installEventFilter(this);
            // The filter is installed before minimising. The state change this causes is ignored,
            // because the window then reports itself minimised.
            w->showMinimized();
        }
    }

protected:
    // The group is taken out with std::exchange before anything is restored. A later state change
    // on any former member then finds windows_ empty and does nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* w = static_cast<QWidget*>(watched);
            if (!w->isMinimized() && windows_.contains(w)) {
                const auto others = std::exchange(windows_, {});
                for (QWidget* other : others)
                    if (other && other != w) {
                        other->removeEventFilter(this);
                        other->setWindowState(other->windowState() & ~Qt::WindowMinimized);
                    }
                w->removeEventFilter(this);
                // The others come back over it; the window the candidate restored stays in front.
                w->raise();
                w->activateWindow();
            }
        }
        // Returns the base result, so the state change still reaches the window itself.
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    // QPointer entries become null when their window is deleted, so the loop above never touches a
    // destroyed window.
    QList<QPointer<QWidget>> windows_;
};

}  // namespace

void MinimiseApplication() {
    MinimisedTogether::instance().minimise();
}

void CentreOnScreen(QWidget* window, ScreenArea area) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect space =
            area == ScreenArea::Whole ? screen->geometry() : screen->availableGeometry();
        // The two centres are made to coincide. For example, an available area of 1920×1040 has
        // centre (959,519) and an 800×600 window has centre (399,299), so the window moves to
        // (560,220).
        window->move(space.center() - window->rect().center());
    }
}

void BringForward(QWidget* window) {
    // Only the minimised bit is cleared, so a window that was maximised comes back maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void ToggleMaximised(QWidget* window, QLabel* maximiseButton) {
    // The button's picture follows the new state: max2.png after maximising and max1.png after
    // restoring. A missing file leaves the old picture.
    if (window->isMaximized()) {
        window->showNormal();
        LoadPicture(maximiseButton, QStringLiteral("max1.png"));
    } else {
        window->showMaximized();
        LoadPicture(maximiseButton, QStringLiteral("max2.png"));
    }
}

namespace {

class NavigatorArea : public QWidget {
public:
    NavigatorArea(const QColor& top, const QColor& bottom) : top_(top), bottom_(bottom) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // The gradient is rebuilt from the current height on each paint, so it still spans the
        // whole area after a resize.
        QLinearGradient background(0, 0, 0, height());
        background.setColorAt(0, top_);
        background.setColorAt(1, bottom_);
        QPainter(this).fillRect(rect(), background);
    }

private:
    QColor top_, bottom_;
};

// SetNavigatorCurrent writes this dynamic property, and NavigatorButtonStyle reads it each time it
// paints the face.
constexpr char kCurrentProperty[] = "navigatorCurrent";

QColor NavigatorFace(NavigatorColour colour) {
    switch (colour) {
        case NavigatorColour::Green:
            return kNavigatorGreen;
        case NavigatorColour::Red:
            return kNavigatorRed;
        case NavigatorColour::Face:
            break;
    }
    // A default-constructed QPalette is the application palette, so Face takes the application's
    // button colour at the moment the colour is set.
    return QPalette().color(QPalette::Button);  // the application's plain button face
}

void PaintNavigatorFace(QPainter& painter, const QRect& rect, const QColor& face, bool current) {
    painter.fillRect(rect, face);
    // The two-pixel pen is drawn on a rectangle inset by one pixel, which keeps the thick frame
    // inside the face.
    if (current) {
        painter.setPen(QPen(QColor(0x1F, 0x3B, 0x57), 2));
        painter.drawRect(rect.adjusted(1, 1, -1, -1));
        return;
    }
    painter.setPen(QColor(0x8F, 0xA9, 0xBF));
    // A one-pixel drawRect covers one pixel more than its rectangle, so the -1 keeps the right and
    // bottom lines inside the face.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void PaintNavigatorNumber(QPainter& painter, const QRect& rect, const QString& number,
                          const QColor& colour) {
    // Smaller where it is wider than the face: four digits and more on 27 pixels.
    QFont font = painter.font();
    // Shrinks in half-point steps while the text is wider than the rectangle less two pixels,
    // stopping at 6 points. A font sized in pixels reports -1 here, so it is never shrunk.
    while (QFontMetrics(font).horizontalAdvance(number) > rect.width() - 2 && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, number);
}

// A flat face in the button's palette colour inside a thin border, a thick one for the current.
class NavigatorButtonStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Only the button panel is replaced. Every other primitive, such as a focus frame, goes to
        // the base style.
        if (element != PE_PanelButtonCommand) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        PaintNavigatorFace(*painter, option->rect, option->palette.button().color(),
                           widget && widget->property(kCurrentProperty).toBool());
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        // Only text labels are drawn here, with the palette's ButtonText colour. Any other
        // control, or a label whose option is not a button option, goes to the base style.
        if (element != CE_PushButtonLabel || !button) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        PaintNavigatorNumber(*painter, option->rect, button->text,
                             option->palette.buttonText().color());
    }
};

QStyle* NavigatorStyle() {
    // One style is shared by every navigator button. setStyle does not take ownership, so the
    // application object owns it, and the QPointer makes a new one if that object has deleted it.
    static QPointer<NavigatorButtonStyle> style;
    if (!style) {
        style = new NavigatorButtonStyle;
        style->setParent(qApp);
    }
    return style;
}

// The flag's corner: an orange triangle in the top right of the button, deaf to the mouse so that
// the button under it still takes the click.
class FlagCorner : public QWidget {
public:
    explicit FlagCorner(QWidget* button) : QWidget(button) {
        setObjectName(QStringLiteral("flagCorner"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Sized from the button at creation and not after a resize. On a 27×22 button, side = 22/2
        // − 1 = 10 at x = 27 − 10 − 1 = 16, which leaves one pixel clear at the top and right.
        const int side = std::min(button->width(), button->height()) / 2 - 1;
        setGeometry(button->width() - side - 1, 1, side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kFlagOrange);
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(width(), 0), QPoint(width(), height())}));
    }
};

}  // namespace

QWidget* MakeNavigatorArea(const QColor& top, const QColor& bottom) {
    return new NavigatorArea(top, bottom);
}

QPushButton* MakeNavigatorButton(const QString& caption, QWidget* area) {
    auto* button = new QPushButton(caption, area);
    // The style is set on the button alone, so its child widgets, such as the flag corner, keep
    // the application style.
    button->setStyle(NavigatorStyle());
    // With NoFocus, clicking a navigator button leaves keyboard focus where it was, and Tab skips
    // these buttons.
    button->setFocusPolicy(Qt::NoFocus);
    SetNavigatorColour(button, NavigatorColour::Face);
    return button;
}

void SetNavigatorColour(QWidget* button, NavigatorColour colour) {
    // Starts from the application palette, so any palette set on the button earlier is replaced,
    // not merged.
    QPalette palette;
    palette.setColor(QPalette::Button, NavigatorFace(colour));
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
}

void PaintNavigatorButton(QPainter& painter, const QRect& rect, NavigatorColour colour,
                          bool current, const QString& number) {
    PaintNavigatorFace(painter, rect, NavigatorFace(colour), current);
    // The number where a button's style puts its label.
    QStyleOptionButton option;
    option.rect = rect;
    // Asks for the contents rectangle with no widget. The number therefore sits where the style
    // places a button label, while the current frame comes from the argument, not from the
    // property.
    PaintNavigatorNumber(
        painter, NavigatorStyle()->subElementRect(QStyle::SE_PushButtonContents, &option, nullptr),
        number, Qt::black);
}

void SetNavigatorFlag(QWidget* button, bool flagged) {
    // An empty name matches any name. Only direct children are searched, so a FlagCorner that
    // belongs to a nested widget is not counted.
    QWidget* corner = button->findChild<FlagCorner*>(QString(), Qt::FindDirectChildrenOnly);
    if (!corner && flagged)
        corner = new FlagCorner(button);
    // Unflagging hides the corner instead of deleting it, so flagging again reuses the same child.
    if (corner)
        corner->setVisible(flagged);
}

void SetNavigatorCurrent(QWidget* button, bool current) {
    // An unchanged state returns early and causes no repaint.
    if (button->property(kCurrentProperty).toBool() == current)
        return;
    button->setProperty(kCurrentProperty, current);
    button->update();
}

bool HasNavigatorFlag(const QWidget* button) {
    const QWidget* corner = button->findChild<FlagCorner*>(QString(), Qt::FindDirectChildrenOnly);
    // Uses isHidden rather than isVisible, so a flag still counts while the button itself is not
    // shown.
    return corner && !corner->isHidden();
}

void LayOutTreeBeside(QWidget* panel, QWidget* tree, QWidget* view) {
    auto* splitter = new QSplitter(panel);
    splitter->addWidget(tree);
    splitter->addWidget(view);
    // The tree starts 256 wide and the view 777. With stretch factor 1 on the view only, the view
    // takes any change in width while the tree keeps its own.
    splitter->setSizes({256, 777});
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

// Parented to the window, so the dragger is deleted along with it.
WindowDragger::WindowDragger(QWidget* window) : QObject(window), window_(window) {}

void WindowDragger::watch(QWidget* handle) {
    handle->installEventFilter(this);
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
    // A left press starts the system's window move and is consumed. Other buttons, and presses
    // that come before the window has a native handle, pass through to the watched widget.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && window_->windowHandle()) {
        window_->windowHandle()->startSystemMove();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
