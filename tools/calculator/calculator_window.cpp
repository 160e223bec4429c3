/*
 * Builds the calculator's fixed-size window: a screen frame holding the memory mark, the pending
 * expression and the display, above a grid of buttons laid out from kPlaces. Mouse clicks and
 * mapped keyboard keys both end in press, which forwards the key to the Calculator. refresh then
 * copies its display, expression and memory state into the labels. A keyboard key also holds the
 * matching button down through held_ until it is released. The style sheet finds widgets by the
 * object names and the kind property set in the constructor.
 */
#include "calculator_window.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

using Key = Calculator::Key;

// Pixel layout: the margins around and between the screen and the keys, a key's size, and the gap
// between keys on a 4 × 7 grid.
constexpr int kMargin = 10;
constexpr int kKeyWidth = 54;
constexpr int kKeyHeight = 38;
constexpr int kGap = 6;
constexpr int kColumns = 4;
constexpr int kRows = 7;
constexpr int kScreenHeight = 74;
constexpr int kLargestDigits = 30;  // pixel sizes of the display's font
constexpr int kSmallestDigits = 12;

// Where a key sits on the face, what its tip says and how it is coloured.
struct Place {
    Key key;
    int row;
    int column;
    // Cells are counted from the top left; a span above 1 makes the key cover the neighbouring
    // cells and the gaps between them.
    int rowSpan;
    int columnSpan;
    const char16_t* tip;
    // Matched by the kind selectors in kStyle, which set the button's text size and colour.
    const char* kind;
};

// Each Key appears exactly once, which the buttons_.at lookup in keyPressEvent relies on. = spans
// two rows and 0 spans two columns, so the grid has no hole. Digits have an empty tip.
constexpr Place kPlaces[] = {
    {Key::MemoryClear, 0, 0, 1, 1, u"清除存储", "memory"},
    {Key::MemoryRecall, 0, 1, 1, 1, u"读取存储", "memory"},
    {Key::MemoryAdd, 0, 2, 1, 1, u"加入存储", "memory"},
    {Key::MemorySubtract, 0, 3, 1, 1, u"从存储中减去", "memory"},
    {Key::Backspace, 1, 0, 1, 1, u"退格（Backspace）", "clear"},
    {Key::ClearEntry, 1, 1, 1, 1, u"清除输入（Delete）", "clear"},
    {Key::Clear, 1, 2, 1, 1, u"全部清除（Esc）", "clear"},
    {Key::Negate, 1, 3, 1, 1, u"正负号", "function"},
    {Key::SquareRoot, 2, 0, 1, 1, u"平方根", "function"},
    {Key::Percent, 2, 1, 1, 1, u"百分比（%）", "function"},
    {Key::Divide, 2, 2, 1, 1, u"除（/）", "operator"},
    {Key::Multiply, 2, 3, 1, 1, u"乘（*）", "operator"},
    {Key::Digit7, 3, 0, 1, 1, u"", "digit"},
    {Key::Digit8, 3, 1, 1, 1, u"", "digit"},
    {Key::Digit9, 3, 2, 1, 1, u"", "digit"},
    {Key::Subtract, 3, 3, 1, 1, u"减（-）", "operator"},
    {Key::Digit4, 4, 0, 1, 1, u"", "digit"},
    {Key::Digit5, 4, 1, 1, 1, u"", "digit"},
    {Key::Digit6, 4, 2, 1, 1, u"", "digit"},
    {Key::Add, 4, 3, 1, 1, u"加（+）", "operator"},
    {Key::Digit1, 5, 0, 1, 1, u"", "digit"},
    {Key::Digit2, 5, 1, 1, 1, u"", "digit"},
    {Key::Digit3, 5, 2, 1, 1, u"", "digit"},
    {Key::Equals, 5, 3, 2, 1, u"等于（Enter）", "equals"},
    {Key::Digit0, 6, 0, 1, 2, u"", "digit"},
    {Key::Point, 6, 2, 1, 1, u"小数点", "digit"},
};

// Raw UTF-16 so it can go to QString::fromUtf16. Rules pick the window, the screen and its labels
// by their object names, and the buttons by their kind property.
constexpr auto kStyle =
    uR"(
#calculator { background: #e3e7ed; }
#screen { background: #f4f8ee; border: 1px solid #7b8796; border-radius: 4px; }
#screen QLabel { background: transparent; color: #1a232e; }
#expression, #memoryMark { color: #5a6574; font-size: 13px; }
QPushButton {
    border: 1px solid #98a4b2; border-radius: 4px; font-size: 18px; color: #163f86;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #e2e7ee);
}
QPushButton:hover { border-color: #4f86c9; }
QPushButton:pressed { background: #c6d3e3; }
QPushButton[kind="memory"] { font-size: 14px; color: #a3261d; }
QPushButton[kind="function"] { color: #26303c; }
QPushButton[kind="clear"] { font-size: 16px; color: #a3261d; }
QPushButton[kind="operator"] { font-size: 20px; color: #a3261d; }
QPushButton[kind="equals"] {
    font-size: 22px; color: #ffffff; border-color: #295c9d;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5b97dc, stop:1 #2f6bb5);
}
QPushButton[kind="equals"]:pressed { background: #285d9e; }
)";

// Qt::Key_0 to Qt::Key_9 are consecutive codes, so the offset from Key_0 picks the digit key.
// Period and comma both type the point; Enter, Return and = all give Equals. Any other key gives
// nothing.
std::optional<Key> KeyOf(const QKeyEvent& event) {
    const int k = event.key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + k - Qt::Key_0);
    switch (k) {
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return Key::Point;
        case Qt::Key_Plus:
            return Key::Add;
        case Qt::Key_Minus:
            return Key::Subtract;
        case Qt::Key_Asterisk:
            return Key::Multiply;
        case Qt::Key_Slash:
            return Key::Divide;
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Equal:
            return Key::Equals;
        case Qt::Key_Percent:
            return Key::Percent;
        case Qt::Key_Backspace:
            return Key::Backspace;
        case Qt::Key_Delete:
            return Key::ClearEntry;
        case Qt::Key_Escape:
            return Key::Clear;
        default:
            return std::nullopt;
    }
}

}  // namespace

CalculatorWindow::CalculatorWindow() {
    setObjectName(QStringLiteral("calculator"));
    setWindowTitle(QStringLiteral("计算器"));
    // Above the exam window, which would otherwise hide it at the first click on a question.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    // There are three vertical margins: above the screen, between it and the keys, and below. With
    // these constants the window is 20 + 216 + 18 = 254 wide and 30 + 74 + 266 + 36 = 406 high.
    setFixedSize(2 * kMargin + kColumns * kKeyWidth + (kColumns - 1) * kGap,
                 3 * kMargin + kScreenHeight + kRows * kKeyHeight + (kRows - 1) * kGap);
    setStyleSheet(QString::fromUtf16(kStyle));

    auto* screen = new QFrame(this);
    screen->setObjectName(QStringLiteral("screen"));
    // The screen is 234 wide. Inside it the M mark sits top left, the expression fills the rest of
    // that 20-pixel row right-aligned, and the display takes the 46 pixels below.
    screen->setGeometry(kMargin, kMargin, width() - 2 * kMargin, kScreenHeight);
    memoryMark_ = new QLabel(screen);
    memoryMark_->setObjectName(QStringLiteral("memoryMark"));
    memoryMark_->setGeometry(8, 4, 20, 20);
    expression_ = new QLabel(screen);
    expression_->setObjectName(QStringLiteral("expression"));
    expression_->setGeometry(28, 4, screen->width() - 36, 20);
    expression_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_ = new QLabel(screen);
    display_->setObjectName(QStringLiteral("display"));
    display_->setGeometry(8, 24, screen->width() - 16, kScreenHeight - 28);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Keys start below the screen and the second margin, at 94.
    const int keysTop = 2 * kMargin + kScreenHeight;
    for (const Place& place : kPlaces) {
        auto* button = new QPushButton(KeyCaption(place.key), this);
        // A key at column c and row r starts at 10 + 60c across and 94 + 44r down. The 0 key spans
        // two columns, giving 2 × 54 + 6 = 114 wide, and = is 82 high.
        button->setGeometry(kMargin + place.column * (kKeyWidth + kGap),
                            keysTop + place.row * (kKeyHeight + kGap),
                            place.columnSpan * kKeyWidth + (place.columnSpan - 1) * kGap,
                            place.rowSpan * kKeyHeight + (place.rowSpan - 1) * kGap);
        button->setToolTip(QString::fromUtf16(place.tip));
        button->setProperty("kind", QString::fromLatin1(place.kind));
        // The window takes every key press, so Enter never clicks a focused button.
        button->setFocusPolicy(Qt::NoFocus);
        // The key is captured by value, so each button sends its own key through the same press as
        // the keyboard.
        connect(button, &QPushButton::clicked, this, [this, key = place.key] { press(key); });
        // Lets keyPressEvent find the button that a keyboard key should hold down.
        buttons_[place.key] = button;
    }
    // The window itself must take focus to receive key events, since no button can.
    setFocusPolicy(Qt::StrongFocus);
    // Shows the starting 0, with no expression and no M mark.
    refresh();
}

// Unmapped keys go to QWidget's handler unchanged. For a mapped key, the previously held button is
// released first, so at most one shows down. An auto-repeated press sends the calculator key
// again.
void CalculatorWindow::keyPressEvent(QKeyEvent* event) {
    const auto key = KeyOf(*event);
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The key shows pressed while it is held, as a click would.
    if (held_)
        held_->setDown(false);
    held_ = buttons_.at(*key);
    held_->setDown(true);
    press(*key);
}

void CalculatorWindow::keyReleaseEvent(QKeyEvent* event) {
    // Any release ends it: a key typed with Shift may be reported released under another name.
    if (held_ && !event->isAutoRepeat()) {
        held_->setDown(false);
        held_ = nullptr;
    }
    QWidget::keyReleaseEvent(event);
}

// Every click and mapped key passes here, so the labels are refreshed after each key the
// calculator gets.
void CalculatorWindow::press(Key key) {
    calculator_.press(key);
    refresh();
}

void CalculatorWindow::refresh() {
    const QString text = calculator_.display();
    // The largest size at which the whole number fits.
    QFont font = display_->font();
    // Shrinks one pixel at a time from 30 until the text fits the display's width. It stops at 12
    // even when a long text still does not fit.
    for (int size = kLargestDigits;; --size) {
        font.setPixelSize(size);
        if (size == kSmallestDigits ||
            QFontMetrics(font).horizontalAdvance(text) <= display_->width())
            break;
    }
    display_->setFont(font);
    display_->setText(text);
    expression_->setText(calculator_.expression());
    // The mark shows while memory holds a non-zero number, so M− bringing memory back to zero
    // hides it too.
    memoryMark_->setText(calculator_.hasMemory() ? QStringLiteral("M") : QString());
}
